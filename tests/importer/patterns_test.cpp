// Delivery patterns into Week and Month, and DDMMYY numbers into dates, in the
// strict variant (articles, settlements) and the lenient one (subscriptions).
#include "importer/core/patterns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "importer/core/dates.h"
#include "importer/core/operation_error.h"

namespace kit {
namespace {

// Pins down how a delivery pattern becomes Week and Month and how a DDMMYY number becomes a date,
// in both variants. Tables of cases fix the exact results and error texts; runs over random or
// evenly spaced input then test rules that must hold for any value. The last two tests compare the
// direct date readers with the longer way through a date text, so that the two can't drift apart.
constexpr auto kStrict = PatternVariant::kStrict;
constexpr auto kLenient = PatternVariant::kLenient;
// Any number would do; it is the "12" that opens the expected translation lines.
constexpr std::int64_t kIdNo = 12;

using Text = std::optional<std::string>;

// For week and month, none means the pattern leaves the field alone, while "" means it gives an
// empty value. "W0" gives the first and "D0000000" the second, so the two must not be mixed up.
struct PatternCase {
  std::string pattern;
  PatternVariant variant;
  Text week, month, line;
};

// Lets GoogleTest name a failing case by its pattern and variant.
std::ostream& operator<<(std::ostream& os, const PatternCase& c) {
  return os << '\'' << c.pattern << "' " << (c.variant == kStrict ? "strict" : "lenient");
}

class PatternTranslationTable : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternTranslationTable, GivesWeekMonthAndTranslationLine) {
  const PatternCase& c = GetParam();
  const PatternTranslation t = TranslatePattern(c.pattern, c.variant, kIdNo);
  EXPECT_EQ(t.week, c.week);
  EXPECT_EQ(t.month, c.month);
  // Turns the optional translation into an optional line, so a line that is missing and one that
  // is not wanted both fail the comparison.
  EXPECT_EQ(t.translation ? std::optional(LineOf(*t.translation)) : std::nullopt, c.line);
}

const std::nullopt_t none = std::nullopt;

// Both variants give the same for these.
std::vector<PatternCase> Both(std::string pattern, Text week, Text month) {
  // Expects no translation line from either variant, so a pattern that gives one in the lenient
  // variant needs its own entry in the table.
  return {{pattern, kStrict, week, month, none}, {pattern, kLenient, week, month, none}};
}

std::vector<PatternCase> PatternCases() {
  // In a D pattern each place stands for a weekday. Strict counts only a 1, lenient any digit but
  // 0, and lenient adds a line when it counted something other than 1. So 1111120 is 12345 in
  // strict; in lenient it is 123456 with a line, because of the 2 in place six.
  std::vector<PatternCase> cases = {
      {"D9999999", kLenient, "1234567", none,
       "12  9999999 vertaald tot 1234567 eventueel aanpassen"},
      {"D9999999", kStrict, "", none, none},
      {"D1111120", kLenient, "123456", none, "12  1111120 vertaald tot 123456 eventueel aanpassen"},
      {"D1111120", kStrict, "12345", none, none},
      {"D1111110", kLenient, "123456", none, none},
      // Places 3 to 7 are missing and count as "0".
      {"D12", kLenient, "12", none, "12  12 vertaald tot 12 eventueel aanpassen"},
      {"D12", kStrict, "1", none, none},
      // Only the first seven digits mark days; the line quotes all of them.
      {"D11111112", kLenient, "1234567", none, none},
      {"D00000003", kLenient, "", none, none},
      {"D1 0-1 0.1", kLenient, "135", none, none},
      {"P7 310298", kLenient, "31/02/1998", "7", none},  // met by the check later
      // The first place is passed over when blank; the number ends at a blank.
      {"P  3 17", kLenient, none, "3", none},
      {"P   3", kLenient, none, "", none},
  };
  auto add = [&](std::vector<PatternCase> more) {
    cases.insert(cases.end(), more.begin(), more.end());
  };
  add(Both("D0000000", "", none));
  add(Both("D", "", none));
  add(Both("D1010101", "1357", none));
  // The form's letter must be a capital in the first place; a small d or a blank before it makes
  // the pattern unknown, and both fields are left alone.
  add(Both("d1111111", none, none));
  add(Both(" D1111111", none, none));
  add(Both("X", none, none));
  add(Both("", none, none));
  add(Both("W5", "5", none));
  add(Both("W 7", "7", none));
  // A W pattern names one day only, so the 2 is dropped.
  add(Both("W12", "1", none));
  add(Both("W0", none, none));  // no weekday: Week is left alone
  add(Both("W9", none, none));
  add(Both("W", none, none));
  add(Both("M 1 15", none, "1 15"));
  // Just one blank after the M is dropped; a second one stays in Month.
  add(Both("M  3 17", none, " 3 17"));
  add(Both("Mx1\xb9 2", none, "1 2"));
  add(Both("M", none, ""));
  // P gives a number for Month and then a date for Week. The date needs exactly six digits, blanks
  // between them not counted: with five or seven, as in the two cases that follow, Week is left
  // alone and Month is still filled.
  add(Both("P 7 150698", "15/06/1998", "7"));
  add(Both("P7 15069", none, "7"));
  add(Both("P7 1506981", none, "7"));
  add(Both("P14 010399", "01/03/1999", "14"));
  add(Both("P14 01 03 99", "01/03/1999", "14"));
  add(Both("P14", none, "14"));
  add(Both("P 010399", none, "010399"));
  add(Both("P", none, ""));
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternTranslationTable, testing::ValuesIn(PatternCases()));

// Strict turns the date of a P pattern into a real date and so fails on 31 February, where lenient
// hands the same text on as it is.
TEST(PartPattern, ConvertsThePDateAndFailsOnAnInvalidOne) {
  // An article's Week holds the converted date in the form dd/mm/yyyy.
  EXPECT_EQ(TranslatePattern("P1 050399", kStrict, kIdNo).week, "05/03/1999");
  // Caught by hand because the text matters: the article import shows it to the user as its
  // message.
  try {
    TranslatePattern("P7 310298", kStrict, kIdNo);
    FAIL() << "no error";
  } catch (const DateConversionError& e) {
    EXPECT_STREQ(e.what(), "'31/02/1998' is not a valid date");
  }
  EXPECT_THROW(TranslatePattern("P1 000199", kStrict, kIdNo), DateConversionError);
}

// Strict cuts the number's digits into two, two and two and puts 19 before the last pair, whatever
// the length; five digits first get a leading zero. So 1234 becomes 12/34/19 and fails, and
// 2147483647 becomes 21/47/1948. Lenient gives no date unless there are five or six digits. Zero
// and negative numbers mean no date in both.
TEST(DateFromDdmmyy, ReadsDayMonthAndYearIn1900s) {
  struct Case {
    std::int32_t number;
    PatternVariant variant;
    // Empty both for a number that means no date and for one that fails; the error field tells the
    // two apart.
    std::optional<Date> date;
    const char* error;  // the text of the date-conversion error, if any
  };
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  const std::vector<Case> cases = {
      {0, kStrict, none, nullptr},
      {0, kLenient, none, nullptr},
      {-5, kStrict, none, nullptr},
      {-5, kLenient, none, nullptr},
      {min, kStrict, none, nullptr},
      {10599, kStrict, DateFromCivil(1999, 5, 1), nullptr},
      {10599, kLenient, DateFromCivil(1999, 5, 1), nullptr},
      {150398, kLenient, DateFromCivil(1998, 3, 15), nullptr},
      {10100, kLenient, DateFromCivil(1900, 1, 1), nullptr},  // 00 is 1900
      {3101999, kLenient, none, nullptr},
      {3101999, kStrict, DateFromCivil(1999, 1, 31), nullptr},  // its first six digits
      {310299, kStrict, none, "'31/02/1999' is not a valid date"},
      {310299, kLenient, none, "'31/02/1999' is not a valid date"},
      {1234, kStrict, none, "'12/34/19' is not a valid date"},
      {1234, kLenient, none, nullptr},
      // Short numbers leave a year of two digits, which is no date.
      {101, kStrict, none, "'10/1/19' is not a valid date"},
      {1, kStrict, none, "'1//19' is not a valid date"},
      {max, kStrict, none, "'21/47/1948' is not a valid date"},
      {max, kLenient, none, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << (c.variant == kStrict ? " strict" : " lenient"));
    try {
      EXPECT_EQ(DateFromDdmmyy(c.number, c.variant), c.date);
      // Reached only when nothing was thrown, so a case that expects an error fails here.
      EXPECT_EQ(c.error, nullptr) << "no error";
    } catch (const DateConversionError& e) {
      ASSERT_NE(c.error, nullptr) << e.what();
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// Any bytes of any length, and patterns that start with each form's letter:
// the translation gives a defined result or, for a strict P date, the
// date-conversion error; a D or W Week holds rising weekday digits only.
TEST(PatternTranslation, AnyBytesGiveADefinedResult) {
  // The fixed seed gives the same patterns on every run, so a failure can be repeated.
  std::mt19937 random(19990501);
  std::vector<std::string> patterns = {"", std::string(1, '\0'), std::string(300, 'P'),
                                       "P" + std::string(300, ' ') + "1"};
  for (int b = 0; b < 256; ++b) patterns.emplace_back(1, static_cast<char>(b));
  for (int i = 0; i < 4000; ++i) {
    std::string text(random() % 40, '\0');
    // Half of the characters are blanks or digits; purely random bytes would seldom form a day
    // list or a date.
    for (char& c : text)
      c = random() % 2 ? " 0123456789"[random() % 11] : static_cast<char>(random() % 256);
    // Four in five patterns get a form's letter. As 4 and 5 share no factor, all four letters turn
    // up equally often; the fifth pattern keeps its random start.
    if (!text.empty() && i % 5 != 0) text[0] = "DWMP"[i % 4];
    patterns.push_back(std::move(text));
  }
  for (const std::string& pattern : patterns) {
    for (PatternVariant variant : {kStrict, kLenient}) {
      SCOPED_TRACE(testing::PrintToString(pattern));
      try {
        const PatternTranslation t = TranslatePattern(pattern, variant, -7);
        // A P pattern is left out, because its Week holds a date and not weekdays.
        if (t.week && !pattern.empty() && (pattern[0] == 'D' || pattern[0] == 'W')) {
          for (std::size_t i = 0; i < t.week->size(); ++i) {
            ASSERT_TRUE((*t.week)[i] >= '1' && (*t.week)[i] <= '7');
            if (i > 0) {
              // Strictly rising, so no weekday can appear twice.
              ASSERT_LT((*t.week)[i - 1], (*t.week)[i]);
            }
          }
        }
        if (t.translation) {
          // The line opens with the IdNo and two blanks, for a negative number too.
          ASSERT_EQ(LineOf(*t.translation).rfind("-7  ", 0), 0u);
        }
      } catch (const DateConversionError&) {
        // Only a strict P pattern may throw; lenient has to return a result for any bytes.
        ASSERT_EQ(variant, kStrict);
        ASSERT_EQ(pattern[0], 'P');
      }
    }
  }
}

// The year is always built on 19, so a date outside 1900 to 1999 would mean the digits were cut
// wrongly. The date-conversion error is an allowed outcome here; any other exception fails the
// test.
TEST(DateFromDdmmyy, AnyNumberGivesNoDateADateOrTheError) {
  std::mt19937 random(310199);
  for (int i = 0; i < 20000; ++i) {
    // Mostly numbers of five or six digits, the shape real dates have.
    const std::int32_t number =
        i % 2 ? static_cast<std::int32_t>(random()) : static_cast<std::int32_t>(random() % 1000000);
    for (PatternVariant variant : {kStrict, kLenient}) {
      try {
        if (auto date = DateFromDdmmyy(number, variant)) {
          const CivilDate c = CivilFromDate(*date);
          ASSERT_TRUE(c.year >= 1900 && c.year <= 1999) << number;
        }
      } catch (const DateConversionError&) {
      }
    }
  }
}

// The reading that skips the text gives what reading the text gives, for
// every length of number and in both variants.
TEST(ReadDdmmyyNumber, ReadsAsTheNumbersTextReads) {
  // Values on both sides of each change in length, and dates at the calendar's edges: 29 February
  // in 1900, which had none, and in 1996, which had one, and 31 April.
  std::vector<std::int32_t> numbers = {std::numeric_limits<std::int32_t>::min(),
                                       -1,
                                       0,
                                       1,
                                       9999,
                                       10000,
                                       10101,
                                       99999,
                                       100000,
                                       290200,
                                       290296,
                                       310499,
                                       311299,
                                       320199,
                                       1000000,
                                       1231999,
                                       std::numeric_limits<std::int32_t>::max()};
  // Steps of 7 run through every pair of last digits, and the range goes on into numbers of seven
  // digits.
  for (std::int32_t n = -3; n < 1200000; n += 7) numbers.push_back(n);
  for (std::int32_t number : numbers) {
    for (PatternVariant variant : {kStrict, kLenient}) {
      const std::optional<std::string> text = DdmmyyNumberText(number, variant);
      const DdmmyyReading reading = ReadDdmmyyNumber(number, variant);
      // has_text separates a number that means no date from one whose text is not a valid date;
      // the date is empty in both, so comparing it alone would not show the difference.
      ASSERT_EQ(reading.has_text, text.has_value()) << number;
      ASSERT_EQ(reading.date, text ? ParseDateText(*text) : std::nullopt) << number;
    }
  }
}

TEST(ReadDdmmyyText, ReadsAsItsTextReads) {
  std::vector<std::string> texts = {"",       "1",      "12345",  "0101 9", "01019",     "3112991",
                                    "x10199", "290200", "290296", "000000", "9999999999"};
  for (int n = 0; n < 1000000; n += 13) {
    // Adding 1000000 and dropping the first digit keeps the leading zeros: 13 becomes "000013".
    std::string six = std::to_string(1000000 + n).substr(1);
    texts.push_back(six);
    // The same digits with two more behind them, to cover texts longer than a date.
    texts.push_back(six + "77");
  }
  for (const std::string& text : texts)
    ASSERT_EQ(ReadDdmmyyText(text), ParseDateText(DdmmyyDateText(text))) << text;
}

}  // namespace
}  // namespace kit
