// A table held in memory, with the columns of one of Mardo's tables. The
// cursor is the one every table shares (row_cursor.h), so imports and checks
// run on it in tests and fuzzing exactly as on the database, without one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "importer/core/mardo_schema.h"
#include "importer/core/row_cursor.h"

namespace kit {

class MemoryRows;

class MemoryTable final : public RowCursor {
 public:
  explicit MemoryTable(const TableDef& def);

  // For tests: the rows the table holds in key order, the current row as it
  // stands (a new row not yet stored last, with a Null key).
  std::vector<TableRow> rows() const;
  FieldValue Value(std::size_t row, std::string_view field) const;
  // One field of every row, in row order.
  std::vector<FieldValue> ColumnValues(std::string_view field) const;
  // The next Post (or Append, First, Next) of a row fails with TableError, as
  // a database that refuses a row would.
  void FailNextStore();
  // From now on ReadsBackAsSet is false, as for a database table another
  // program made: the checks after an import then read the rows back.
  void ClaimNotToReadBackAsSet();

 private:
  MemoryTable(const TableDef& def, MemoryRows* rows);

  MemoryRows* rows_;  // owned by the cursor
};

}  // namespace kit
