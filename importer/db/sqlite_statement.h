// A statement prepared once on a connection of the kit's own, its values
// bound by position straight from field values (texts as UTF-8 through the
// code page's table) and read back as SQLite gives them. Every statement the
// database layer runs goes through this type; a call that fails keeps
// SQLite's error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "importer/core/field_value.h"
#include "importer/db/sql_error.h"
#include "importer/db/sql_values.h"

struct sqlite3_stmt;

namespace kit {

class SqliteConnection;

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;

  // Each call below that can fail returns false when it did; error() then
  // tells why.

  // Prepares the first statement of sql on connection. When rest is given,
  // it is set to the text after that statement, and sql may hold only
  // blanks or comments (then nothing is prepared and prepared() is false).
  [[nodiscard]] bool Prepare(SqliteConnection& connection, std::string_view sql,
                             std::string_view* rest = nullptr);
  bool prepared() const { return statement_ != nullptr; }

  // REQUIRES value converted for its field (ConvertForField), and left as
  // it is until the statement has run (an ASCII text is bound where it is);
  // position from 1. Null and the empty text are bound as NULL, dates as ISO
  // text, texts as UTF-8.
  [[nodiscard]] bool Bind(int position, const FieldValue& value);
  // A value as it was read (a key, a limit), bound as it is; its text or
  // bytes left as they are until the statement has run.
  [[nodiscard]] bool BindStored(int position, const StoredValue& value);
  // Runs the statement to its end and makes it ready for the next values.
  [[nodiscard]] bool Run();

  // Steps to the statement's next row: false at its end, or on an error
  // (then failed() is true).
  [[nodiscard]] bool Next();
  // REQUIRES Next gave true. The value in column (from 0) of the row; its
  // text or bytes stay valid until the statement moves on.
  StoredValue Column(int column) const;
  int ColumnCount() const;
  // Ends a walk through the rows, releasing the read, and clears the values
  // bound.
  void Reset();

  bool failed() const { return static_cast<bool>(error_); }
  // The error of the last call that failed (and none since).
  const SqlError& error() const { return error_; }

 private:
  bool Failed(int code);
  // Every row passes here: the message's room is kept.
  void ClearError() {
    error_.code = error_.extended_code = 0;
    error_.message.clear();
  }
  bool FailedStep(int code);
  bool Bound(int code);

  SqliteConnection* connection_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  SqlError error_;
  // The UTF-8 of the texts bound that are not ASCII, and of the dates, by
  // position, until the statement has run.
  std::vector<std::string> texts_;
};

}  // namespace kit
