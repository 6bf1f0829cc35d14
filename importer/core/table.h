// One table of Mardo's database, as the imports and checks use it: a current
// row, appended or walked row by row, fields set and read by name or, in a
// loop over many rows, by a Field found by its name once.
//
// Contract (kept once, by RowCursor in row_cursor.h, for the database table
// and the in-memory table alike):
// - Append: stores the pending row if any, then begins a new row, all fields
//   Null, which becomes the current row. RowCount() includes it.
// - Edit: the current row may be changed; on an empty table (no current row)
//   a new row begins as by Append. Nothing happens if already new or changed.
// - SetField needs the row new (Append) or in edit mode (Edit), else it
//   throws TableError; it converts to the field's kind: a whole number into a date field
//   is a day number; an empty text is stored as Null. The hidden key is the
//   table's own: setting it throws TableError. SetText is SetField of a text,
//   copied into the room the field's text had: an import sets thousands of
//   rows without making a string for each field.
// - GetField: Null when the field is empty or there is no current row; the
//   key of a new row is Null until the row is stored. The value it gives
//   stays valid until the current row changes or moves.
// - ReadOnlyFields: from then on First and Next read only the fields given
//   (and the key) of each row, until AllFieldsRead; reading another field of
//   such a row throws TableError. A walk that looks at a few fields of every
//   row reads no more.
// - First / Next store a pending row, then move; Next on the last row, and
//   First on an empty table, set the end mark (Eof).
// - Post stores a pending row: a new row whole, an edited one by the fields
//   set since Edit. Cancel drops it (a new row is not stored).
// - UpdateRow sets fields of the stored row with a key as Edit, SetField and
//   Post on that row would, without reading it; a pending row is stored
//   first, and the table is left at its end (Eof, no current row), as after a
//   walk. No row with that key: nothing changes.
// - Every failure (unknown field, a value the field cannot take, a database
//   error) throws TableError with a message for the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "importer/core/field_value.h"
#include "importer/core/operation_error.h"

namespace kit {

// A field of one table, found by its name once (Table::FieldOf), so that an
// import sets thousands of rows without looking for each name again. Only
// the table that gave it knows it.
class Field {
 public:
  explicit Field(std::size_t column) : column_(column) {}
  std::size_t column() const { return column_; }

 private:
  std::size_t column_;
};

// The fields to set in one row, each with its value.
using FieldChanges = std::vector<std::pair<Field, FieldValue>>;

class Table {
 public:
  virtual ~Table() = default;

  virtual const std::string& name() const = 0;
  // The true number of rows, a new row not yet stored included.
  virtual std::int64_t RowCount() = 0;

  virtual void Append() = 0;
  virtual void Edit() = 0;
  // Throws TableError when the table has no field of that name.
  virtual Field FieldOf(std::string_view name) const = 0;
  virtual void SetField(Field field, const FieldValue& value) = 0;
  virtual void SetText(Field field, std::string_view text) = 0;
  virtual const FieldValue& GetField(Field field) = 0;
  void SetField(std::string_view name, const FieldValue& value) { SetField(FieldOf(name), value); }
  const FieldValue& GetField(std::string_view name) { return GetField(FieldOf(name)); }

  virtual void ReadOnlyFields(const std::vector<Field>& fields) = 0;
  virtual void AllFieldsRead() = 0;

  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;

  virtual void Post() = 0;
  virtual void Cancel() = 0;

  virtual void UpdateRow(std::int64_t key, const FieldChanges& changes) = 0;

  // True when texts, whole numbers and dates of four-digit years read back
  // from this table exactly as they were set. A check may then test the
  // rows an import stores as it stores them, instead of reading them back.
  virtual bool ReadsBackAsSet() = 0;

  // Closes the table, removes every row, and opens it again.
  virtual void Empty() = 0;
};

// Reads only some fields of each row for a scope (Table::ReadOnlyFields).
class FieldsRead {
 public:
  FieldsRead(Table& table, const std::vector<Field>& fields) : table_(table) {
    table_.ReadOnlyFields(fields);
  }
  ~FieldsRead() { table_.AllFieldsRead(); }
  FieldsRead(const FieldsRead&) = delete;
  FieldsRead& operator=(const FieldsRead&) = delete;

 private:
  Table& table_;
};

}  // namespace kit
