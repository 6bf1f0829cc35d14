#include "importer/core/field_value.h"

#include <cmath>
#include <string_view>

namespace kit {

namespace {

// The rank of a value's kind: Null first, then numbers and dates (compared by
// value with each other), then texts.
int KindRank(const FieldValue& v) {
  if (IsNull(v)) return 0;
  if (std::holds_alternative<std::string>(v)) return 2;
  return 1;
}

// A whole number against a real, exactly: converting the whole number to a
// real may round it, so an equal pair is compared again as whole numbers.
std::partial_ordering CompareWholeWithReal(std::int64_t i, double d) {
  if (std::isnan(d)) return std::partial_ordering::unordered;
  const double rounded = static_cast<double>(i);
  if (rounded != d) return rounded <=> d;  // rounding keeps the order
  // d is now a whole number within [-2^63, 2^63].
  if (d >= 9223372036854775808.0) return std::partial_ordering::less;
  return i <=> static_cast<std::int64_t>(d);
}

std::partial_ordering CompareNumbers(const FieldValue& a, const FieldValue& b) {
  auto whole = [](const FieldValue& v, std::int64_t& out) {
    if (auto* i = std::get_if<std::int64_t>(&v)) {
      out = *i;
      return true;
    }
    if (auto* d = std::get_if<Date>(&v)) {
      out = d->day;
      return true;
    }
    return false;
  };
  std::int64_t ia = 0, ib = 0;
  const bool a_whole = whole(a, ia), b_whole = whole(b, ib);
  if (a_whole && b_whole) return ia <=> ib;
  if (a_whole) return CompareWholeWithReal(ia, std::get<double>(b));
  if (b_whole) return 0 <=> CompareWholeWithReal(ib, std::get<double>(a));
  return std::get<double>(a) <=> std::get<double>(b);
}

}  // namespace

std::partial_ordering CompareValues(const FieldValue& a, const FieldValue& b) {
  const int rank_a = KindRank(a), rank_b = KindRank(b);
  if (rank_a != rank_b) return rank_a <=> rank_b;
  switch (rank_a) {
    case 0:
      return std::partial_ordering::equivalent;
    case 1:
      return CompareNumbers(a, b);
    default: {
      // char_traits<char> compares as unsigned bytes.
      const int c = std::string_view(std::get<std::string>(a)).compare(std::get<std::string>(b));
      return c <=> 0;
    }
  }
}

}  // namespace kit
