// The rows of one of Mardo's tables in the SQLite database, as a RowStore:
// the statements that read and store them, and the rows read ahead of a walk.
//
// Rows are found by the hidden "Key" column: the first row is the one with
// the lowest key, the next the one with the next higher key, so a walk sees
// every row once even while rows are edited. A walk reads kReadAhead rows at
// a time (one statement per row would cost more than the row) and keeps
// those after the current row; they are dropped
// whenever rows may have changed under them (a row inserted, the first or
// last row read, the table emptied, DropReadAhead).
//
// A new row is stored by a prepared INSERT that names only the columns the
// row holds a value for (most rows leave several columns empty). A set of
// columns that keeps coming back gets a statement of its own; a rare one is
// stored by the INSERT naming every column, as preparing costs more than a
// few rows. Columns with a default of their own are always named. An edited
// row is stored by an UPDATE ... WHERE "Key" = ? of the columns that changed,
// prepared once for each set of them. A walk that needs only some columns
// (ReadColumns) selects only those. Values go in and out through the forms of
// sql_values.h.
#pragma once

#include <exception>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "importer/core/mardo_schema.h"
#include "importer/core/row_cursor.h"
#include "importer/db/sqlite_connection.h"
#include "importer/db/sqlite_statement.h"

namespace kit {

class SqlRows final : public RowStore {
 public:
  // REQUIRES the table exists on connection with every column of def, and
  // connection outlives this object. Throws TableError when the database
  // refuses a statement.
  SqlRows(SqliteConnection& connection, const TableDef& def);
  SqlRows(const SqlRows&) = delete;
  SqlRows& operator=(const SqlRows&) = delete;

  std::int64_t CountRows() override;
  bool ReadFirst(TableRow& row) override;
  bool ReadNext(const FieldValue& key, TableRow& row) override;
  bool ReadLast(TableRow& row) override;
  std::int64_t Insert(const TableRow& row) override;
  void Update(const TableRow& row, const std::vector<std::size_t>& columns) override;
  void RemoveAll() override;
  // Asked of the database each time: another program may change the table
  // between two imports.
  bool ReadsBackAsSet() override;
  void ReadColumns(const std::vector<std::size_t>& columns) override;

  // Forgets the rows read ahead: at the end of a transaction, when another
  // program may change them.
  void DropReadAhead() { DropRowsAhead(); }

  // Rows a walk reads with one statement.
  static constexpr int kReadAhead = 256;

 private:
  // A walk through the rows in key order, selecting some columns or all.
  struct Walk {
    std::vector<std::size_t> columns;   // empty: every column
    std::vector<std::size_t> left_out;  // the columns not selected
    SqliteStatement first, next;
  };

  SqliteStatement Prepare(const std::string& sql) const;
  [[noreturn]] void Fail(const SqliteStatement& statement) const;
  // Inline: every value stored passes here.
  void Bind(SqliteStatement& statement, int position, const FieldValue& value) const {
    if (!statement.Bind(position, value)) Fail(statement);
  }
  void Run(SqliteStatement& statement) const;
  // Runs a prepared SELECT of the columns of walk and gives its first row in
  // row; keeps the others read ahead when keep_ahead. False when it gave no
  // row.
  bool ReadRowsOf(SqliteStatement& select, bool keep_ahead, const Walk& walk, TableRow& row);
  // Gives the first row read ahead in row; the row whose value did not fit
  // throws its error and stays there.
  void TakeRowAhead(TableRow& row);
  void DropRowsAhead() { ahead_from_ = ahead_end_ = 0; }

  // The INSERT for a row holding values in the columns of named (bit i for
  // column i); the one naming every column when there are too many forms.
  SqliteStatement& InsertFor(std::uint64_t named);
  // The statement that walks rows from the first (or from the one after a
  // key) selecting the given columns (all: the table's own order).
  SqliteStatement PrepareWalk(const std::string& columns, bool from_key) const;

  SqliteConnection& connection_;
  TableDef def_;
  SqliteStatement insert_, last_;
  // The walks over every column, and over the columns of the last ReadColumns.
  Walk every_column_walk_, some_columns_walk_;
  Walk* walk_ = &every_column_walk_;
  // The UPDATE of each set of changed columns met so far (a few per table:
  // the repairs of a check).
  std::map<std::vector<std::size_t>, SqliteStatement> updates_;
  static constexpr std::size_t kPreparedUpdates = 64;
  struct InsertForm {
    int uses = 0;
    std::optional<SqliteStatement>
        statement;  // prepared once it was asked for kUsesToPrepare times
  };
  std::unordered_map<std::uint64_t, InsertForm> insert_forms_;  // its nodes stay where they are
  // The shape of the last row stored by a statement settled for it, and that statement.
  std::uint64_t last_named_ = 0;
  SqliteStatement* last_insert_ = nullptr;
  std::size_t prepared_forms_ = 0;
  // Columns every INSERT names: those with a default of their own.
  std::uint64_t always_named_ = 0;
  bool narrow_inserts_ = false;
  static constexpr int kUsesToPrepare = 32;
  static constexpr std::size_t kPreparedForms = 64;
  static constexpr std::size_t kCountedForms = 4096;

  // The rows after the current one in key order, converted (columns not
  // read Null), up to one whose value did not fit: those in [ahead_from_,
  // ahead_end_). The places are kept and read into again, and a row given
  // out changes places with the walk's current row, so that a walk makes no
  // new rows and texts keep their room.
  struct AheadRow {
    TableRow values;
    std::exception_ptr error;
  };
  std::vector<AheadRow> ahead_;
  std::size_t ahead_from_ = 0, ahead_end_ = 0;
};

// The UPDATE of columns of a row of def, found by its key: the values of
// the columns bound first, in their order, then the key.
std::string UpdateSql(const TableDef& def, const std::vector<std::size_t>& columns);

}  // namespace kit
