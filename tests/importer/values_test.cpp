// The value conversion helpers and the ordering of field values.
#include "importer/core/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "importer/core/field_value.h"

namespace kit {
namespace {

using namespace std::string_literals;

// A NaN equals nothing, itself included, so it serves here as input and not as an expected value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// The width is a minimum: 12345 in width 4 keeps its five digits, and a width of 0 or -1 adds no
// blanks. Zero gives an empty text at width 4, not a padded one. Width 1000 ends at 254 blanks and
// the digit, 255 characters in all.
TEST(NumToText, RightAlignsAndLeavesZeroEmpty) {
  struct Case {
    std::int32_t n;
    int width;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0, 4, ""},          {7, 4, "   7"},
      {12345, 4, "12345"}, {-3, 0, "-3"},
      {-3, 4, "  -3"},     {kMinInt, 4, "-2147483648"},
      {5, -1, "5"},        {1, 1000, std::string(254, ' ') + "1"},  // texts stop at 255
  };
  for (const Case& c : cases) EXPECT_EQ(NumToText(c.n, c.width), c.text) << c.n << " " << c.width;
}

// Characters outside the set vanish without leaving a gap, so "12-34 56.7" becomes one run of
// seven digits.
TEST(KeepChars, KeepsMembersInTheirOrder) {
  EXPECT_EQ(KeepChars("", DigitChars), "");
  EXPECT_EQ(KeepChars("12-34 56.7", DigitChars), "1234567");
  EXPECT_EQ(KeepChars(" 1 2-", DigitBlankChars), " 1 2");
  EXPECT_EQ(KeepChars("a-1.5e", NumberChars), "-1.5");
  // Bytes above 127 are members of no set (a signed char must not index
  // below the table), NUL neither.
  const std::string mixed = {'\xb9', '1', '\xff', '\x80', '\0', '2'};
  EXPECT_EQ(KeepChars(mixed, DigitChars), "12");
  // With all members set, the byte above 127 survives. So it is the sets that leave such bytes
  // out, not KeepChars.
  EXPECT_EQ(KeepChars("ab\xb9", CharSet().set()), "ab\xb9");
}

// Bytes have to be compared as unsigned: \xe9 is negative in a signed char and would otherwise
// count as a code below 32. The blank inside "a b" stays.
TEST(TrimControlAndBlanks, TrimsCodesUpTo32OnBothEndsOnly) {
  // The NUL is added as a character of its own to a std::string, because a plain C string would
  // end there.
  EXPECT_EQ(TrimControlAndBlanks("\t\r\n "s + '\0' + "a b\x1f "), "a b");
  EXPECT_EQ(TrimControlAndBlanks(" \xe9 "), "\xe9");
  EXPECT_EQ(TrimControlAndBlanks("\x7f"), "\x7f");
  EXPECT_EQ(TrimControlAndBlanks("   "), "");
}

TEST(TextToByte, ReadsSmallWholeNumbersAndGivesZeroOtherwise) {
  struct Case {
    std::string text;
    int byte;
  };
  // Blanks, letters and other strange characters drop out before reading, so "1 2" gives 12 and
  // "a7" gives 7, while a point or a misplaced minus spoils the number. Above 255 the result is 0,
  // but a negative number keeps its low eight bits: -257 is 0xFFFFFEFF, which gives 255, and -256
  // gives 0.
  const std::vector<Case> cases = {
      {" 12 ", 12},
      {"300", 0},
      {"1.5", 0},
      {"", 0},
      {"1 2", 12},
      {"-1", 255},
      {"255", 255},
      {"256", 0},
      {"-256", 0},
      {"-257", 255},
      {"\t7\r\n", 7},
      {"1-2", 0},
      {"-", 0},
      {"--1", 0},
      {"a7", 7},
      {"+5", 5},
      {"\xff"
       "12",
       12},
      {"99999999999", 0},  // outside 32 bits
      {"-2147483648", 0},
      {"-2147483647", 1},
      {"0000000000000000000042", 42},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToByte(c.text), c.byte) << '"' << c.text << '"';
}

TEST(TextToReal, ReadsPointDecimalsAndGivesZeroOtherwise) {
  struct Case {
    std::string text;
    double real;
  };
  // The comma and the letter e are dropped, not understood: "12,50" reads as 1250 and "1e5" as 15.
  // A second point, or a minus behind the digits, makes the whole text 0. The 300 nines round to
  // the same double as 1e300, so the exact comparison holds.
  const std::vector<Case> cases = {
      {"12,50", 1250.0},
      {"3.5", 3.5},
      {"1.2.3", 0.0},
      {"", 0.0},
      {"-.5", -0.5},
      {" 5. ", 5.0},
      {".", 0.0},
      {"-", 0.0},
      {"5-", 0.0},
      {"1e5", 15.0},
      {"\x01-2.25\x1f", -2.25},
      {std::string(300, '9'), 1e300},
      {std::string(400, '9'), 0.0},  // does not fit a double
  };
  for (const Case& c : cases) EXPECT_EQ(TextToReal(c.text), c.real) << '"' << c.text << '"';
}

// After conversion a null can no longer be told from a real zero or an empty text; code that needs
// the difference must look at the value first.
TEST(ValueConversions, NullGivesZeroOrTheEmptyText) {
  EXPECT_EQ(ValueToDay(Null{}), 0);
  EXPECT_EQ(ValueToInt(Null{}), 0);
  EXPECT_EQ(ValueToReal(Null{}), 0.0);
  EXPECT_EQ(ValueToText(Null{}), "");
}

TEST(ValueToInt, RoundsHalvesToEvenAndGivesZeroWhenOutOfRange) {
  struct Case {
    FieldValue value;
    std::int32_t n;
  };
  // Rounding comes before the range check: 2147483647.4 rounds down to the largest int and fits,
  // 2147483647.5 rounds to the even 2147483648 and gives 0. A text must be a whole number in full,
  // apart from blanks around it, so "2.5" gives 0 where the real 2.5 gives 2.
  const std::vector<Case> cases = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {2.6, 3},
      {-0.4, 0},
      {std::int64_t{5}, 5},
      {Date{18264}, 18264},
      {-2147483648.0, kMinInt},
      {2147483647.4, kMaxInt},
      {2147483647.5, 0},
      {3e9, 0},
      {kNaN, 0},
      {-kInf, 0},
      {std::int64_t{1} << 40, 0},
      {std::int64_t{kMinInt}, kMinInt},
      {"42"s, 42},
      {" -7 "s, -7},
      {"4x"s, 0},
      {"2.5"s, 0},
      {"99999999999"s, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueToInt(c.value), c.n) << "value " << ValueToText(c.value);
}

TEST(ValueToDay, CutsTowardZero) {
  struct Case {
    FieldValue value;
    std::int32_t day;
  };
  // The fraction is cut before the range check, so -2147483648.9 still gives the smallest int. A
  // text with a fraction is accepted here and cut as well, unlike in ValueToInt.
  const std::vector<Case> cases = {
      {3.9, 3},  {-3.9, -3}, {Date{36525}, 36525},     {std::int64_t{7}, 7},       {"3.9"s, 3},
      {kNaN, 0}, {1e20, 0},  {-2147483648.9, kMinInt}, {std::int64_t{1} << 40, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueToDay(c.value), c.day) << "value " << ValueToText(c.value);
}

TEST(ValueToReal, GivesTheNumberOfEachKind) {
  EXPECT_EQ(ValueToReal(std::int64_t{-12}), -12.0);
  EXPECT_EQ(ValueToReal(Date{18264}), 18264.0);
  EXPECT_EQ(ValueToReal(0.25), 0.25);
  EXPECT_EQ(ValueToReal(" 2.5 "s), 2.5);
  // Texts are read more strictly than by TextToReal: the exponent counts, and a comma gives 0
  // instead of dropping out.
  EXPECT_EQ(ValueToReal("1e3"s), 1000.0);
  EXPECT_EQ(ValueToReal("2,5"s), 0.0);
  // Common number readers accept "inf"; here it must give 0, as must a number too large for a
  // double, so that a text cannot yield an infinite value.
  EXPECT_EQ(ValueToReal("inf"s), 0.0);
  EXPECT_EQ(ValueToReal("1e999"s), 0.0);
}

TEST(ValueToText, GivesTextsUnchangedAndOtherKindsInTheirUsualForm) {
  // High bytes, a NUL and a trailing blank in one text: a conversion that trimmed it or stopped at
  // the NUL would change it.
  const std::string bytes = "\xe9t\xe9 "s + '\0' + "x ";
  EXPECT_EQ(ValueToText(bytes), bytes);
  EXPECT_EQ(ValueToText(std::int64_t{-12}), "-12");
  EXPECT_EQ(ValueToText(2.5), "2.5");
  EXPECT_EQ(ValueToText(0.1), "0.1");
  EXPECT_EQ(ValueToText(123456789.0), "123456789");
  EXPECT_EQ(ValueToText(0.1 + 0.2), "0.30000000000000004");  // reads back the same
  EXPECT_EQ(ValueToText(1e300), "1e+300");
  // Day 18264 is 1 January 1950, which puts day 0 at 30 December 1899.
  EXPECT_EQ(ValueToText(Date{18264}), "01/01/1950");
}

// Kinds are ranked first: null before all else, a text after any number, so "0" is greater than 5.
// Dates and numbers share one scale, where Date 5 equals the integer 5 and lies below 5.5. A NaN
// has no place on it and gives unordered.
TEST(CompareValues, NullFirstThenNumbersAndDatesByValueThenTexts) {
  using std::partial_ordering;
  struct Case {
    FieldValue a, b;
    partial_ordering order;
  };
  // From 2^53 on, neighbouring doubles are 2 apart, so turning two_53 + 1 into a double would make
  // both sides equal. The largest int64 would likewise round up to 2^63 and seem equal to it.
  const std::int64_t two_53 = std::int64_t{1} << 53;
  const std::vector<Case> cases = {
      {Null{}, Null{}, partial_ordering::equivalent},
      {Null{}, Date{-700000}, partial_ordering::less},
      {Null{}, ""s, partial_ordering::less},
      {std::int64_t{0}, Null{}, partial_ordering::greater},
      {Date{5}, Date{6}, partial_ordering::less},
      {Date{5}, std::int64_t{5}, partial_ordering::equivalent},
      {Date{5}, 5.5, partial_ordering::less},
      {2.5, std::int64_t{2}, partial_ordering::greater},
      // 2^53 + 1 has no double of its own; the comparison stays exact.
      {two_53 + 1, static_cast<double>(two_53), partial_ordering::greater},
      {static_cast<double>(two_53), two_53 + 1, partial_ordering::less},
      {std::numeric_limits<std::int64_t>::max(), 9223372036854775808.0, partial_ordering::less},
      {kNaN, 1.0, partial_ordering::unordered},
      {kNaN, std::int64_t{1}, partial_ordering::unordered},
      {"0"s, std::int64_t{5}, partial_ordering::greater},
      {1e300, "0"s, partial_ordering::less},
      {"abc"s, "abd"s, partial_ordering::less},
      {"ab"s, "abc"s, partial_ordering::less},
      {"\xe9"s, "z"s, partial_ordering::greater},  // bytes compare unsigned
      {"x"s, "x"s, partial_ordering::equivalent},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareValues(c.a, c.b), c.order)
        << ValueToText(c.a) << " against " << ValueToText(c.b);
}

// Any bytes of any length: every helper gives a defined result.
std::vector<std::string> ByteStrings() {
  // The edge cases chosen by hand. The NUL is built with a count, since the literal "\0" would
  // give an empty string.
  std::vector<std::string> texts = {"",
                                    "-",
                                    ".",
                                    "-.",
                                    " ",
                                    std::string(1, '\0'),
                                    "\xff",
                                    "\x80",
                                    std::string(255, '9'),
                                    std::string(1000, '-')};
  // One text for each of the 256 byte values, NUL included.
  for (int b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (int i = 0; i < 3000; ++i) {
    std::string text(random() % 300, '\0');
    // Half of them mostly from the characters the readers look at.
    const bool number_like = i % 2 == 0;
    // In a number-like text about three in four characters come from the 13 listed ones; the index
    // runs from 0 to 12 and so misses the literal's closing NUL. Purely random bytes would seldom
    // get far into the number readers.
    for (char& c : text)
      c = number_like && random() % 4 != 0 ? " -.0123456789"[random() % 13]
                                           : static_cast<char>(random() % 256);
    texts.push_back(std::move(text));
  }
  return texts;
}

// Checks rules that hold for whatever text comes in, instead of expected values: 10 chosen texts,
// 256 single bytes and 3000 random ones. TextToByte, ValueToInt and ValueToDay are merely called,
// to show that they return.
TEST(ValueHelpers, AnyBytesGiveADefinedResult) {
  for (const std::string& text : ByteStrings()) {
    SCOPED_TRACE(testing::PrintToString(text));
    for (const CharSet* set : {&DigitChars, &NumberChars, &DigitBlankChars}) {
      const std::string kept = KeepChars(text, *set);
      // Without the cast, a negative char would become an index far outside the set.
      for (char c : kept) ASSERT_TRUE(set->test(static_cast<unsigned char>(c)));
      ASSERT_LE(kept.size(), text.size());
    }
    const std::string trimmed = TrimControlAndBlanks(text);
    // A text of nothing but blanks and control codes trims to nothing, and front() and back() need
    // at least one character.
    if (!trimmed.empty()) {
      ASSERT_GT(static_cast<unsigned char>(trimmed.front()), 32);
      ASSERT_GT(static_cast<unsigned char>(trimmed.back()), 32);
    }
    (void)TextToByte(text);
    ASSERT_TRUE(std::isfinite(TextToReal(text)));
    ASSERT_TRUE(std::isfinite(ValueToReal(text)));
    (void)ValueToInt(text);
    (void)ValueToDay(text);
    ASSERT_EQ(ValueToText(text), text);
  }
  // Includes the infinities and the smallest double above zero, which must still get some text.
  for (double r : {kNaN, kInf, -kInf, 1e308, -1e-308, 4.9e-324})
    EXPECT_FALSE(ValueToText(r).empty()) << ValueToInt(r) << ValueToDay(r);
}

}  // namespace
}  // namespace kit
