// The one error type of the database layer, and turning it into messages for
// the user.
#pragma once

#include <string>

#include "importer/core/text_types.h"

namespace kit {

class SqliteConnection;

// SQLite's primary result codes that get a message of their own.
inline constexpr int kSqliteBusy = 5;         // another program holds a lock
inline constexpr int kSqliteReadOnly = 8;     // the file cannot be written
inline constexpr int kSqliteFull = 13;        // the disk (or the file's page limit) is full
inline constexpr int kSqliteConstraint = 19;  // a CHECK, UNIQUE, NOT NULL or trigger refused a row
inline constexpr int kSqliteNotADb = 26;      // the file is no SQLite database

// What SQLite said when a call failed: its primary result code, its extended
// code (the primary one in the low byte) and its message (UTF-8). A code of
// 0 is no error.
struct [[nodiscard]] SqlError {
  int code = 0;
  int extended_code = 0;
  std::string message;

  explicit operator bool() const { return code != 0; }
};

// The user's message for a database error (UTF-8): a Dutch sentence for a
// locked, read-only or full Mardo.db, a file that is no database, or a row
// its own rules refuse (another program's schema), followed by SQLite's own
// message on a new line; SQLite's message alone for anything else.
Utf8String DatabaseErrorText(const SqlError& error);

// Throws the error a statement on connection ended with, as the error of a
// table, its message DatabaseErrorText's: a WorkUndoneError when nothing of the unit of work under
// way can stay, that is when SQLite has rolled its transaction back, and for a full disk or a
// database another program holds, after which storing the rest would fail as well; a TableError
// otherwise. (Outside a unit of work, where no transaction is open, both are handled as a
// TableError.)
[[noreturn]] void ThrowDatabaseError(const SqliteConnection& connection, const SqlError& error);

}  // namespace kit
