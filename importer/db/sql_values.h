// Field values as the SQLite database holds them: whole numbers as INTEGER,
// reals as REAL, dates as ISO text YYYY-MM-DD, texts as one character per
// legacy character set decoded from code page 850 (legacy_text.h), and Null
// for an empty value.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "field_value.h"
#include "mardo_schema.h"

namespace kit {

QString IsoDate(Date date);
// The same into out, its room reused (ASCII, so UTF-8 as it stands).
void WriteIsoDate(Date date, std::string& out);
// Strictly "YYYY-MM-DD" and a real Gregorian date; anything else gives nothing.
std::optional<Date> DateFromIso(QStringView text);
std::optional<Date> DateFromIso(std::string_view utf8);

// A table or column name of the schema (ASCII) as Qt takes it.
QString SchemaName(std::string_view name);

// REQUIRES value already converted for its field (ConvertForField).
QVariant ToSqlValue(const FieldValue& value);

// A value read from the database, as the field's kind. Values another program
// stored in another form are converted by the one rule (ConvertForField);
// one that does not fit throws TableError naming the field.
FieldValue FromSqlValue(const QVariant& value, ColumnKind kind, std::string_view field);

// A value as SQLite's C API gives it: its texts as UTF-8, its blobs as
// bytes, both where SQLite keeps them (valid until its statement moves on).
struct Utf8Text {
  std::string_view utf8;
};
struct BlobBytes {
  std::string_view bytes;
};
using StoredValue = std::variant<Null, std::int64_t, double, Utf8Text, BlobBytes>;

// The same as FromSqlValue, for a value read through SQLite's C API, into
// out, the room of a text it holds reused: a walk reads its rows into the
// same places again and again. When it throws, out stays as it was.
void ReadStoredValue(const StoredValue& value, ColumnKind kind, std::string_view field,
                     FieldValue& out);

}  // namespace kit
