// How a value is converted to the kind of the field it is set into. Both the
// database tables and the in-memory tables store values through this, so the
// imports see the same rules everywhere.
#pragma once

#include <string_view>

#include "importer/core/field_value.h"
#include "importer/core/mardo_schema.h"

namespace kit {

// Whole number, real and date fields take numbers and dates (a whole number
// into a date field is a day number; a real is rounded to a whole number, or
// cut to its day for a date field) and texts that read as such; a text field
// takes anything in its text form. An empty text becomes Null.
// Throws TableError naming the field when the value does not fit.
FieldValue ConvertForField(FieldValue value, ColumnKind kind, std::string_view field);

// Whether value is already of kind, so that ConvertForField gives it back
// unchanged: Null, or a whole number, real, date or non-empty text for a
// field of that kind.
inline bool HasKindOfField(const FieldValue& value, ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kInteger:
      return std::holds_alternative<std::int64_t>(value) || IsNull(value);
    case ColumnKind::kReal:
      return std::holds_alternative<double>(value) || IsNull(value);
    case ColumnKind::kDate:
      return std::holds_alternative<Date>(value) || IsNull(value);
    case ColumnKind::kText: {
      const auto* text = std::get_if<std::string>(&value);
      return text ? !text->empty() : IsNull(value);
    }
  }
  return false;
}

}  // namespace kit
