// Day numbers, their civil dates and the one rule for reading date texts.
#include "importer/core/dates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "importer/core/operation_error.h"

namespace kit {
namespace {

// Checks the conversions between a day number, a civil date and a DD/MM/YYYY text against each
// other and against fixed values. Day 0 is 30 December 1899, and earlier days are negative. A
// table of known days anchors the numbering, a calendar counted by the test itself covers the
// years 1 to 9999, and days beyond them must still convert back and forth as civil dates. The
// later tests cover the functions that can refuse: two answer with an empty optional, and
// TextToDate throws.
struct DayCase {
  std::int32_t day;
  int year, month, day_of_month;
  const char* text;
};

TEST(DayNumbers, KnownDaysMatchTheirCivilDates) {
  // Days 60 and 61 are neighbours because 1900 has no leap day: 1 January is day 2, so 1 February
  // is day 33 and 28 February day 60.
  const std::vector<DayCase> cases = {
      {0, 1899, 12, 30, "30/12/1899"},     {-1, 1899, 12, 29, "29/12/1899"},
      {2, 1900, 1, 1, "01/01/1900"},       {60, 1900, 2, 28, "28/02/1900"},
      {61, 1900, 3, 1, "01/03/1900"},      {18264, 1950, 1, 1, "01/01/1950"},
      {36525, 1999, 12, 31, "31/12/1999"}, {36585, 2000, 2, 29, "29/02/2000"},
      {-693593, 1, 1, 1, "01/01/0001"},    {2958465, 9999, 12, 31, "31/12/9999"},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.text);
    const CivilDate civil = CivilFromDate(Date{c.day});
    EXPECT_EQ(civil.year, c.year);
    EXPECT_EQ(civil.month, c.month);
    EXPECT_EQ(civil.day, c.day_of_month);
    EXPECT_EQ(DateFromCivil(c.year, c.month, c.day_of_month), Date{c.day});
    EXPECT_EQ(FormatDate(Date{c.day}), c.text);
  }
  EXPECT_EQ(kSubstituteDate, DateFromCivil(1950, 1, 1));
}

// Counts the calendar forward day by day from 1 January 1 to 31 December 9999
// and checks every day number both ways, and the text of every 37th day.
TEST(DayNumbers, EveryDayOfTheYears1To9999ConvertsBothWays) {
  auto leap = [](int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); };
  const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The day number is set once and then only counted up, so a single day skipped or doubled by the
  // conversions shifts all later comparisons.
  std::int32_t day = kFirstFourDigitYearDate.day;
  for (int y = 1; y <= 9999; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= month_days[m - 1] + (m == 2 && leap(y)); ++d, ++day) {
        const CivilDate c = CivilFromDate(Date{day});
        // One condition with FAIL, which leaves the test at the first wrong day; separate
        // expectations could print a failure for each of some 3.65 million days.
        if (c.year != y || c.month != m || c.day != d || DateFromCivil(y, m, d) != Date{day} ||
            !HasFourDigitYear(Date{day}))
          FAIL() << "day " << day << " is not " << d << "/" << m << "/" << y;
        if (day % 37 == 0 && ParseDateText(FormatDate(Date{day})) != Date{day})
          FAIL() << "text of day " << day;
      }
  // The loop steps once past 31 December 9999, so the count ends at 2958466.
  EXPECT_EQ(day, kLastFourDigitYearDate.day + 1);
}

TEST(DayNumbers, DaysFarOutsideTheYears1To9999StayDefined) {
  // The two middle values are the days just before 1 January 1 and just after 31 December 9999;
  // the outer two are the limits of the 32-bit day number.
  for (std::int32_t day : {std::numeric_limits<std::int32_t>::min(), -693594, 2958466,
                           std::numeric_limits<std::int32_t>::max()}) {
    const CivilDate c = CivilFromDate(Date{day});
    EXPECT_TRUE(c.year < 1 || c.year > 9999) << day;
    EXPECT_FALSE(HasFourDigitYear(Date{day})) << day;
    EXPECT_EQ(DateFromCivil(c.year, c.month, c.day), Date{day});
    // Whatever text FormatDate gives such a day, it must not read back as a date.
    EXPECT_FALSE(ParseDateText(FormatDate(Date{day}))) << FormatDate(Date{day});
  }
}

TEST(CheckedDateFromCivil, EveryMonthEndsOnItsLastDayAndLeapDaysFollowTheGregorianRule) {
  // The last day of every month of the years 1 to 9999 is a date, the day
  // after it is none, and the day number after it is the 1st of the next month.
  for (int year = 1; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // No month is shorter than 28 days, so the search starts there and stops before the first
      // day refused: in February 1900 the 29th is refused and last stays 28.
      int last = 28;
      while (CheckedDateFromCivil(year, month, last + 1)) ++last;
      const std::optional<Date> end = CheckedDateFromCivil(year, month, last);
      ASSERT_TRUE(end) << year << '-' << month;
      // The end of the month is confirmed through the day number, not the month lengths: an end
      // found too early would be followed by a day other than the 1st. For December 9999 this
      // reaches into the year 10000, which CivilFromDate still converts.
      const CivilDate next = CivilFromDate(Date{end->day + 1});
      ASSERT_EQ(next.day, 1) << year << '-' << month << " ends on " << last;
      // The remainder turns December into January: 12 % 12 + 1 is 1.
      ASSERT_EQ(next.month, month % 12 + 1) << year << '-' << month;
    }
  }
  struct Case {
    int year, month, day;
    bool real;
  };
  const std::vector<Case> cases = {
      {2000, 2, 29, true}, {1900, 2, 29, false}, {2024, 2, 29, true},  {2023, 2, 29, false},
      {1600, 2, 29, true}, {2100, 2, 29, false}, {1999, 4, 31, false}, {1999, 12, 31, true},
      {1999, 0, 1, false}, {1999, 13, 1, false}, {1999, 1, 0, false},  {1999, 1, -1, false},
      {0, 1, 1, false},    {1, 1, 1, true},      {9999, 12, 31, true}, {10000, 1, 1, false},
      {-1, 1, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckedDateFromCivil(c.year, c.month, c.day).has_value(), c.real)
        << c.year << '-' << c.month << '-' << c.day;
    // For a real date the checked conversion must give the same day number as the unchecked one.
    if (c.real) {
      EXPECT_EQ(CheckedDateFromCivil(c.year, c.month, c.day),
                DateFromCivil(c.year, c.month, c.day));
    }
  }
}

TEST(ParseDateText, ReadsDayMonthAndAFourDigitYear) {
  struct Case {
    std::string text;
    std::optional<Date> date;
  };
  // Blanks may stand before a number but not after it, and a tab is no blank. The last text is
  // built with its length, 11, to keep the NUL at its end; built from the literal alone it would
  // stop at the NUL and be the valid 01/01/1999.
  const std::vector<Case> cases = {
      {" 5/03/1998", DateFromCivil(1998, 3, 5)},
      {"15/03/1998", DateFromCivil(1998, 3, 15)},
      {" 1/ 3/ 1999", DateFromCivil(1999, 3, 1)},  // blanks before each number
      {"29/02/2000", DateFromCivil(2000, 2, 29)},
      {"01/01/1900", DateFromCivil(1900, 1, 1)},
      {"01/01/0001", Date{-693593}},
      {"31/12/9999", Date{2958465}},
      {"31/02/1998", std::nullopt},
      {"29/02/1900", std::nullopt},
      {"31/04/1998", std::nullopt},
      {"00/01/1999", std::nullopt},
      {"01/00/1999", std::nullopt},
      {"01/13/1999", std::nullopt},
      {"01/01/0000", std::nullopt},
      // A year of two or three digits has no century of its own.
      {"1/3/99", std::nullopt},
      {"12/34/19", std::nullopt},
      {"10/1/19", std::nullopt},
      {"01/01/199", std::nullopt},
      {"01/01/01999", std::nullopt},
      {"001/01/1999", std::nullopt},
      {"01/01/1999x", std::nullopt},
      {"01/01/1999 ", std::nullopt},
      {"01/01/1999/", std::nullopt},
      {"1 /3/1999", std::nullopt},
      {"\t1/03/1999", std::nullopt},
      {"-1/03/1999", std::nullopt},
      {"+1/03/1999", std::nullopt},
      {"1.3.1999", std::nullopt},
      {"1-3-1999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"/03/1998", std::nullopt},
      {"15//1998", std::nullopt},
      {"15/03/", std::nullopt},
      {"15/03", std::nullopt},
      {"//19", std::nullopt},
      {std::string("01/01/1999\0", 11), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDateText(c.text), c.date) << '"' << c.text << '"';
}

TEST(TextToDate, ThrowsTheDateConversionErrorNamingTheText) {
  EXPECT_EQ(TextToDate("01/05/1999"), DateFromCivil(1999, 5, 1));
  try {
    TextToDate("31/02/1998");
    // Reached only if nothing was thrown. The try block is there because the message itself is
    // compared, which EXPECT_THROW can't do.
    FAIL() << "no error";
  } catch (const DateConversionError& e) {
    EXPECT_STREQ(e.what(), "'31/02/1998' is not a valid date");
  }
  EXPECT_THROW(TextToDate(""), DateConversionError);
}

}  // namespace
}  // namespace kit
