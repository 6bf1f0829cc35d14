// Field values as the SQLite database holds them: whole numbers as INTEGER,
// reals as REAL, dates as ISO text YYYY-MM-DD, texts as UTF-8 decoded from
// code page 850, and Null for an empty value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "importer/core/field_value.h"
#include "importer/core/mardo_schema.h"

namespace kit {

// A date as ISO text, into out, its room reused (ASCII, so UTF-8 as it stands).
void WriteIsoDate(Date date, std::string& out);
std::string IsoDate(Date date);
// Strictly "YYYY-MM-DD" and a real Gregorian date; anything else gives nothing.
std::optional<Date> DateFromIso(std::string_view utf8);

// A value as SQLite's C API gives it: its texts as UTF-8, its blobs as
// bytes, both where SQLite keeps them (valid until its statement moves on).
struct Utf8Text {
  std::string_view utf8;
};
struct BlobBytes {
  std::string_view bytes;
};
using StoredValue = std::variant<Null, std::int64_t, double, Utf8Text, BlobBytes>;

// A count or a setting SQLite gives as a whole number; 0 for anything else.
inline std::int64_t WholeNumberOf(const StoredValue& value) {
  const auto* n = std::get_if<std::int64_t>(&value);
  return n ? *n : 0;
}

// A value read from the database, as the field's kind, into out, the room
// of a text it holds reused: a walk reads its rows into the same places
// again and again. Values another program stored in another form are
// converted by the one rule (ConvertForField); one that does not fit throws
// TableError naming the field, and out stays as it was. A character another
// program stored that Kolvander's code page lacks reads as "?".
void ReadStoredValue(const StoredValue& value, ColumnKind kind, std::string_view field,
                     FieldValue& out);

// A stored value kept after its statement moved on: what a grid holds of
// the rows it shows.
struct OwnedText {
  std::string utf8;
  bool operator==(const OwnedText&) const = default;
};
struct OwnedBlob {
  std::string bytes;
  bool operator==(const OwnedBlob&) const = default;
};
using CellValue = std::variant<Null, std::int64_t, double, OwnedText, OwnedBlob>;

CellValue Owned(const StoredValue& value);
// REQUIRES cell outlives the view.
StoredValue Viewed(const CellValue& cell);

}  // namespace kit
