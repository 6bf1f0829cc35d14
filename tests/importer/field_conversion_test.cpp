// How a real is rounded into a whole-number field and cut into a date field.
#include "importer/core/field_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "importer/core/operation_error.h"
#include "importer/core/values.h"

namespace kit {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ConvertForField, RoundsARealToTheNearestWholeNumberAndAHalfToTheEvenOne) {
  struct Case {
    double real;
    std::int64_t whole;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999, 2},
      {2.6, 3},
      {-2.6, -3},
      {-0.4, 0},
      {2147483647.5, 2147483648},              // past 32 bits: the field is 64 bits wide
      {2251799813685249.5, 2251799813685250},  // a half among the largest with halves
      {-2251799813685249.5, -2251799813685250},
      {9.1e18, 9100000000000000000},
      {-9.1e18, -9100000000000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.real);
    EXPECT_EQ(ConvertForField(c.real, ColumnKind::kInteger, "IdNo"), FieldValue(c.whole));
  }
}

TEST(ConvertForField, RefusesARealTooLargeForAWholeNumber) {
  for (double real : {9.2e18, -9.2e18, 1e300, kInf, -kInf, std::nan("")}) {
    SCOPED_TRACE(real);
    EXPECT_THROW(ConvertForField(real, ColumnKind::kInteger, "IdNo"), TableError);
  }
}

// A date field keeps the day a real falls in, toward day 0; it never rounds.
TEST(ConvertForField, CutsARealToItsDayInADateField) {
  struct Case {
    double real;
    std::int32_t day;
  } cases[] = {
      {3.5, 3},
      {3.9, 3},
      {2.5, 2},
      {-3.5, -3},
      {-3.9, -3},
      {-0.9, 0},
      {2958465.99, 2958465},  // 31 December 9999
      {-693593.99, -693593},  // 1 January of year 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.real);
    EXPECT_EQ(ConvertForField(c.real, ColumnKind::kDate, "From"), FieldValue(Date{c.day}));
  }
  EXPECT_THROW(ConvertForField(2958466.0, ColumnKind::kDate, "From"), TableError);
  EXPECT_THROW(ConvertForField(-693594.0, ColumnKind::kDate, "From"), TableError);
}

// Only a real is rounded: a real field keeps it, a text is no whole number.
TEST(ConvertForField, RoundsNothingButARealIntoAWholeNumberField) {
  EXPECT_EQ(ConvertForField(2.5, ColumnKind::kReal, "Price"), FieldValue(2.5));
  EXPECT_EQ(ConvertForField(-2.5, ColumnKind::kReal, "Price"), FieldValue(-2.5));
  EXPECT_THROW(ConvertForField(std::string("2.5"), ColumnKind::kInteger, "IdNo"), TableError);
}

// The shortcut past the conversion is taken exactly where the conversion
// would give the value back unchanged.
TEST(ConvertForField, AValueOfItsFieldsKindIsKeptAsItIsAndOnlyThen) {
  const std::vector<FieldValue> values = {
      Null{},           std::int64_t{7},          2.5,
      Date{36525},      std::string("Krant"),     std::string(""),
      std::string("7"), std::string("31/12/1999")};
  for (ColumnKind kind :
       {ColumnKind::kInteger, ColumnKind::kReal, ColumnKind::kDate, ColumnKind::kText}) {
    for (const FieldValue& value : values) {
      SCOPED_TRACE(static_cast<int>(kind));
      SCOPED_TRACE(ValueToText(value));
      if (!HasKindOfField(value, kind)) continue;
      EXPECT_EQ(ConvertForField(value, kind, "Field"), value);
    }
  }
  EXPECT_FALSE(HasKindOfField(std::string(""), ColumnKind::kText));  // an empty text becomes Null
  EXPECT_FALSE(HasKindOfField(std::int64_t{7}, ColumnKind::kReal));
  EXPECT_FALSE(HasKindOfField(std::string("7"), ColumnKind::kInteger));
}

}  // namespace
}  // namespace kit
