// A statement prepared once on the sqlite3 connection behind a Qt SQLite
// connection, its values bound by position straight from field values
// (texts as UTF-8 through the code page's table, no QString on the way).
// For the statements an import runs once per row, where Qt's binding costs
// more than SQLite takes to store the row. A failed step gives the QSqlError
// Qt's driver would have given for it, so that the messages and the
// rollback rules of sql_error.h apply unchanged.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "field_value.h"
#include "sql_values.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kit {

// The SQLite connection of db; nullptr when db is not open on Qt's driver.
sqlite3* ConnectionOf(const QSqlDatabase& db);

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;

  // Each call below that can fail returns false when it did; error() then
  // tells why, in the form of Qt's driver.

  // Prepares sql on connection.
  bool Prepare(sqlite3* connection, const QString& sql);
  bool prepared() const { return statement_ != nullptr; }

  // REQUIRES value converted for its field (ConvertForField), and left as
  // it is until the statement has run (an ASCII text is bound where it is);
  // position from 1. Binds as ToSqlValue stores: Null and the empty text as
  // NULL, dates as ISO text.
  bool Bind(int position, const FieldValue& value);
  // Runs the statement to its end and makes it ready for the next values.
  bool Run();

  // Steps to the statement's next row: false at its end, or on an error
  // (then failed() is true).
  bool Next();
  // REQUIRES Next gave true. The value in column (from 0) of the row; its
  // text or bytes stay valid until the statement moves on.
  StoredValue Column(int column) const;
  int ColumnCount() const;
  // Ends a walk through the rows, releasing the read.
  void Reset();
  // The rowid of the last row the connection inserted.
  std::int64_t LastInsertId() const;

  bool failed() const { return failed_code_ != 0; }
  // The error of the last call that failed (and none since).
  QSqlError error() const;

 private:
  // Keeps what failed; no QSqlError is made on the way of a row.
  bool Failed(const char* what, int code);
  bool FailedStep(int code);

  const char* failed_what_ = nullptr;
  int failed_code_ = 0;
  QString failed_message_;

  sqlite3* connection_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  // The UTF-8 of the texts bound that are not ASCII, and of the dates, by
  // position, until the statement has run.
  std::vector<std::string> texts_;
};

}  // namespace kit
