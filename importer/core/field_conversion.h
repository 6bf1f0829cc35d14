// How a value is converted to the kind of the field it is set into. Both the
// database tables and the in-memory tables store values through this, so the
// imports see the same rules everywhere.
#pragma once

#include <string_view>

#include "field_value.h"
#include "mardo_schema.h"

namespace kit {

// Whole number, real and date fields take numbers and dates (a whole number
// into a date field is a day number; a real is rounded to a whole number, or
// cut to its day for a date field) and texts that read as such; a text field
// takes anything in its text form. An empty text becomes Null.
// Throws TableError naming the field when the value does not fit.
FieldValue ConvertForField(FieldValue value, ColumnKind kind, std::string_view field);

}  // namespace kit
