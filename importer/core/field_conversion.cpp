/*
 * Brings a field value to the variant alternative its column kind stores, or throws a TableError.
 * Null and empty text leave first as Null, whatever the kind. The switch then tries the remaining
 * alternatives one after another, and a text is read by the helpers here or by ParseDateText. A
 * value that no branch returns ends in Refuse, which does not return, so no case runs on into the
 * next.
 */
#include "importer/core/field_conversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "importer/core/dates.h"
#include "importer/core/operation_error.h"
#include "importer/core/values.h"

namespace kit {

namespace {

// A Dutch lead line, as for the database's own refusals, then the table's
// own words.
[[noreturn]] void Refuse(const FieldValue& value, std::string_view field, const char* kind) {
  throw TableError(Cp850Text("Mardo.db weigert de waarde voor het veld " + std::string(field) +
                             "\r\n'" + ValueToText(value) + "' is not a valid " + kind +
                             " value for field " + std::string(field)));
}

bool ParseWhole(std::string_view text, std::int64_t& out) {
  auto first = text.data(), last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  // The whole text must be consumed: "12x" stops early, " 12" and "+12" do not start as a number,
  // and an overflow sets ec.
  return ec == std::errc() && ptr == last && !text.empty();
}

bool ParseReal(std::string_view text, double& out) {
  auto first = text.data(), last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && !text.empty();
}

std::int64_t RoundHalfEven(double d, bool& ok) {
  // 9.2e18 lies just below 2^63, so the cast cannot overflow. Callers must test ok, since 0 is
  // also a real result.
  ok = std::isfinite(d) && std::fabs(d) < 9.2e18;
  // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2, 3.5 gives
  // 4.
  return ok ? static_cast<std::int64_t>(std::nearbyint(d)) : 0;
}

}  // namespace

FieldValue ConvertForField(FieldValue value, ColumnKind kind, std::string_view field) {
  if (IsNull(value)) return Null{};
  if (auto* text = std::get_if<std::string>(&value); text && text->empty()) return Null{};

  switch (kind) {
    case ColumnKind::kText:
      if (std::holds_alternative<std::string>(value)) return value;
      return ValueToText(value);

    case ColumnKind::kInteger: {
      if (auto* i = std::get_if<std::int64_t>(&value)) return *i;
      if (auto* d = std::get_if<Date>(&value)) return std::int64_t{d->day};
      bool ok = false;
      if (auto* r = std::get_if<double>(&value)) {
        std::int64_t n = RoundHalfEven(*r, ok);
        if (ok) return n;
        Refuse(value, field, "integer");
      }
      // Null left before the switch and the other alternatives above, so std::get finds a text
      // here.
      std::int64_t n = 0;
      if (ParseWhole(std::get<std::string>(value), n)) return n;
      Refuse(value, field, "integer");
    }

    case ColumnKind::kReal: {
      if (auto* r = std::get_if<double>(&value)) return *r;
      if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
      if (auto* d = std::get_if<Date>(&value)) return static_cast<double>(d->day);
      double r = 0;
      if (ParseReal(std::get<std::string>(value), r)) return r;
      Refuse(value, field, "real");
    }

    case ColumnKind::kDate: {
      if (auto* d = std::get_if<Date>(&value)) return *d;
      // The open bounds let a fraction of the last day through: 2958465.75 passes and is cut to
      // 2958465. Testing before the cast also keeps the day within 32 bits.
      auto in_range = [](double day) { return day > -693594 && day < 2958466; };  // years 1..9999
      if (auto* i = std::get_if<std::int64_t>(&value); i && in_range(static_cast<double>(*i)))
        return Date{static_cast<std::int32_t>(*i)};
      if (auto* r = std::get_if<double>(&value); r && std::isfinite(*r) && in_range(*r))
        return Date{static_cast<std::int32_t>(std::trunc(*r))};
      if (auto* t = std::get_if<std::string>(&value))
        if (auto d = ParseDateText(*t)) return *d;
      Refuse(value, field, "date");
    }
  }
  Refuse(value, field, "field");
}

}  // namespace kit
