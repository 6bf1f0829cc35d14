// One connection to an SQLite database file, the kit's own: opened through
// SQLite's C API, closed with the object. Statements run on it through
// SqliteStatement (sqlite_statement.h); errors come back as SqlError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "sql_error.h"

struct sqlite3;

namespace kit {

// The oldest SQLite the kit works with, as SQLite numbers its versions
// (3.20.0: sqlite3_prepare_v3 and its persistent statements).
inline constexpr int kOldestSqliteVersion = 3'020'000;
inline constexpr const char* kOldestSqliteVersionText = "3.20.0";

// Why an SQLite of version_number (as sqlite3_libversion_number gives it)
// cannot serve, or an empty text when it can.
std::string SqliteVersionProblem(int version_number, std::string_view version_text);

// file's name as sqlite3_open_v2 takes it: UTF-8 on Windows, whatever the
// system's code page, and the system's own bytes elsewhere.
std::string SqliteFileName(const std::filesystem::path& file);

// Sets SQLite up for this process before its first use; Open calls it, and
// so must any other code that starts SQLite first.
void ConfigureSqlite();

class SqliteConnection {
 public:
  enum class Mode {
    kExisting,  // reading and writing a file that must exist; never creates one
    kCreate,    // the same, creating the file when it is not there
  };

  // Opens file. Returns nothing and sets *error when SQLite cannot open it,
  // or is older than kOldestSqliteVersion. A lock another connection holds
  // is waited for up to busy_timeout_ms by every statement.
  static std::unique_ptr<SqliteConnection> Open(const std::filesystem::path& file, Mode mode,
                                                int busy_timeout_ms, SqlError* error);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs sql, one or more statements that give no rows (or whose rows are
  // not needed), to its end.
  SqlError Execute(std::string_view sql);

  // Whether a transaction is open. After some errors (a full disk, an I/O
  // error, no memory left) SQLite rolls the transaction back by itself;
  // this asks SQLite whether it did.
  bool InTransaction() const;
  // The rows the last INSERT, UPDATE or DELETE changed, and the rowid of
  // the last row inserted.
  std::int64_t Changes() const;
  std::int64_t LastInsertId() const;
  // SQLite's error of a call on this connection that returned code.
  SqlError ErrorOf(int code) const;

  // Copies the database, as this connection sees it, into a new file
  // through SQLite's online backup: the copy is consistent even while other
  // programs read the file. REQUIRES nothing at `to`.
  SqlError BackUpTo(const std::filesystem::path& to);

  // The statements that have been stepped and not reset: each keeps a read
  // of the database open (for the tests).
  int ActiveStatements() const;

  sqlite3* handle() const { return db_; }

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

// A table or column name as SQL: always double-quoted, quotes doubled.
std::string QuotedIdentifier(std::string_view name);

}  // namespace kit
