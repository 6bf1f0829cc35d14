// The value of one field of a table row: Null, or a whole number, real
// number, date or text.
//
// Texts are byte strings: each byte is one character of the legacy character
// set, never converted. An empty text is stored as Null, and every reader
// takes Null as the empty text.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <variant>

namespace kit {

// A day number: whole days from 30 December 1899 (day 0).
struct Date {
  std::int32_t day = 0;
  auto operator<=>(const Date&) const = default;
};

using Null = std::monostate;
using FieldValue = std::variant<Null, std::int64_t, double, Date, std::string>;

inline bool IsNull(const FieldValue& v) { return std::holds_alternative<Null>(v); }

// Null equals only Null and orders before every other value; numbers and
// dates compare by value (a date by its day number); texts by unsigned bytes.
// A text against a number orders after it.
std::partial_ordering CompareValues(const FieldValue& a, const FieldValue& b);

}  // namespace kit
