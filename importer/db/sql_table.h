// One of Mardo's tables in the SQLite database, with the contract of Table
// (table.h) kept exactly as MemoryTable keeps it.
//
// The current row is found by the hidden "Key" column: First reads the row
// with the lowest key, Next the one with the next higher key, so the walk
// sees every row once even while rows are edited. A walk reads kReadAhead
// rows at a time (one statement per row would cost more than the row) and
// keeps those after the current row as read, unconverted; they are dropped
// whenever rows may have changed under them (Append, Cancel, Empty, Reload,
// the end of a transaction).
//
// The row count is counted once (SELECT COUNT(*)) and then kept up to date
// by Append, Cancel and Empty.
//
// A pending row is stored by a prepared INSERT that names only the columns
// the row holds a value for (binding a value through Qt costs more than
// SQLite takes to store it, and most rows leave several columns empty). A
// set of columns that keeps coming back gets a statement of its own; a rare
// one is stored by the INSERT naming every column, as preparing costs more
// than a few rows. Columns with a default of their own are always named. An
// edited row is stored by UPDATE ... WHERE "Key" = ?. Values go in and out
// through ConvertForField and the forms of sql_values.h.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "mardo_schema.h"
#include "table.h"

namespace kit {

class SqlTable final : public Table {
 public:
  // REQUIRES the table exists in db with every column of def. Counts the
  // rows; throws TableError when the database refuses.
  SqlTable(const QSqlDatabase& db, const TableDef& def);
  SqlTable(const SqlTable&) = delete;
  SqlTable& operator=(const SqlTable&) = delete;

  const std::string& name() const override { return def_.name; }
  std::int64_t RowCount() override { return count_; }
  void Append() override;
  void Edit() override;
  void SetField(std::string_view field, const FieldValue& value) override;
  FieldValue GetField(std::string_view field) override;
  void First() override;
  void Next() override;
  bool Eof() const override { return eof_; }
  void Post() override;
  void Cancel() override;
  void Empty() override;
  void SuspendDisplay() override;
  void ResumeDisplay() override;

  // Called with true when the display is first suspended and with false when
  // the last suspension ends, so that the grid bound to the table stops
  // redrawing and then shows the table anew.
  void SetDisplayHook(std::function<void(bool suspended)> hook) { display_hook_ = std::move(hook); }
  bool display_suspended() const { return suspended_ > 0; }
  // Ends every suspension still open (an operation that stopped on an error
  // may leave one behind).
  void EndDisplaySuspension();

  // Forgets the current row and counts the rows again: after a transaction
  // was rolled back, what this object remembered may no longer be there.
  // When the count fails, counted() stays false until a Reload succeeds.
  void Reload();
  bool counted() const { return counted_; }
  // Forgets the rows read ahead of the current one: at the end of a
  // transaction, when another program may change them.
  void DropReadAhead() { ahead_.clear(); }

  // Rows a walk reads with one statement.
  static constexpr int kReadAhead = 256;

  const TableDef& def() const { return def_; }

  // Raised whenever this object changed the table (a row stored, the table
  // emptied) or forgot what it knew of it (Reload): a grid showing the table
  // needs to read it anew only when this moved.
  std::uint64_t changes() const { return changes_; }

 private:
  std::size_t Column(std::string_view field) const;
  QSqlQuery Prepare(const QString& sql) const;
  [[noreturn]] void Fail(const QSqlQuery& query) const;
  void Exec(QSqlQuery& query) const;
  // Runs a prepared SELECT of whole rows; makes its first row current and
  // keeps the others read ahead when keep_ahead, and returns true; returns
  // false when it gave no row.
  bool LoadFirstRowOf(QSqlQuery& query, bool keep_ahead = false);
  // Makes the first row read ahead current (converted first: a value that
  // does not fit leaves it there and the current row as it was).
  void TakeRowAhead();
  void LoadLastRow();
  std::int64_t CountRows();

  // The INSERT for a row holding values in the columns of named (bit i for
  // column i); the one naming every column when there are too many forms.
  QSqlQuery& InsertFor(std::uint64_t named);

  QSqlDatabase db_;
  TableDef def_;
  QSqlQuery insert_, update_, first_, next_, last_;
  struct InsertForm {
    int uses = 0;
    std::optional<QSqlQuery> statement;  // prepared once it was asked for kUsesToPrepare times
  };
  std::unordered_map<std::uint64_t, InsertForm> insert_forms_;
  std::size_t prepared_forms_ = 0;
  // Columns every INSERT names: those with a default of their own.
  std::uint64_t always_named_ = 0;
  bool narrow_inserts_ = false;
  static constexpr int kUsesToPrepare = 32;
  static constexpr std::size_t kPreparedForms = 64;
  static constexpr std::size_t kCountedForms = 4096;

  std::int64_t count_ = 0;
  bool counted_ = true;
  // The current row: its values in column order, the key first (Null for a
  // new row not yet stored); nothing when there is no current row.
  std::optional<std::vector<FieldValue>> row_;
  // The rows after the current one, as the database gave them, in key order.
  std::deque<std::vector<QVariant>> ahead_;
  std::vector<FieldValue> before_edit_;
  enum class State { kBrowse, kNew, kChanged } state_ = State::kBrowse;
  bool eof_ = true;

  // Where Column found the last field it was asked for.
  mutable std::size_t last_column_ = 0;

  std::uint64_t changes_ = 0;
  int suspended_ = 0;
  std::function<void(bool)> display_hook_;
};

// A table or column name as SQL: always double-quoted, quotes doubled.
QString QuotedIdentifier(std::string_view name);

}  // namespace kit
