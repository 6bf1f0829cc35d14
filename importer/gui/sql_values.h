// Field values as the SQLite database holds them: whole numbers as INTEGER,
// reals as REAL, dates as ISO text YYYY-MM-DD, texts as one character per
// byte of the legacy character set (QString::fromLatin1/toLatin1), and Null
// for an empty value.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <string_view>

#include "field_value.h"
#include "mardo_schema.h"

namespace kit {

QString IsoDate(Date date);
// Strictly "YYYY-MM-DD" and a real Gregorian date; anything else gives nothing.
std::optional<Date> DateFromIso(QStringView text);

QString Latin1Text(std::string_view bytes);
std::string Latin1Bytes(const QString& text);

// REQUIRES value already converted for its field (ConvertForField).
QVariant ToSqlValue(const FieldValue& value);

// A value read from the database, as the field's kind. Values another program
// stored in another form are converted by the one rule (ConvertForField);
// one that does not fit throws TableError naming the field.
FieldValue FromSqlValue(const QVariant& value, ColumnKind kind, std::string_view field);

}  // namespace kit
