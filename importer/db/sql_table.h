// One of Mardo's tables in the SQLite database: the cursor every table shares
// (row_cursor.h) over the table's rows in Mardo.db (sql_rows.h).
//
// The row count is counted once (SELECT COUNT(*)) and then kept up to date
// by Append, Cancel and Empty; CountAnew counts it again, for the rows other
// programs store or remove.
#pragma once

#include "importer/core/mardo_schema.h"
#include "importer/core/row_cursor.h"
#include "importer/db/sql_rows.h"

namespace kit {

class SqlTable final : public RowCursor {
 public:
  // REQUIRES the table exists on connection with every column of def, and
  // connection outlives this object. Counts the rows; throws TableError
  // when the database refuses.
  SqlTable(SqliteConnection& connection, const TableDef& def);
  SqlTable(const SqlTable&) = delete;
  SqlTable& operator=(const SqlTable&) = delete;

  // Forgets the current row and counts the rows again: after a transaction
  // was rolled back, what this object remembered may no longer be there.
  // When the count fails, counted() stays false until a Reload succeeds.
  void Reload();
  bool counted() const { return counted_; }
  // Forgets the rows read ahead of the current one: at the end of a
  // transaction, when another program may change them.
  void DropReadAhead() { rows_->DropReadAhead(); }

  // Rows a walk reads with one statement.
  static constexpr int kReadAhead = SqlRows::kReadAhead;

 private:
  SqlTable(const TableDef& def, SqlRows* rows);

  SqlRows* rows_;  // owned by the cursor
  bool counted_ = true;
};

}  // namespace kit
