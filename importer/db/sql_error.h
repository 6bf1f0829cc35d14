// Turning the SQLite driver's errors into messages for the user.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <string>

namespace kit {

// SQLite's primary result codes that get a message of their own.
inline constexpr int kSqliteBusy = 5;         // another program holds a lock
inline constexpr int kSqliteReadOnly = 8;     // the file cannot be written
inline constexpr int kSqliteFull = 13;        // the disk (or the file's page limit) is full
inline constexpr int kSqliteConstraint = 19;  // a CHECK, UNIQUE, NOT NULL or trigger refused a row
inline constexpr int kSqliteNotADb = 26;      // the file is no SQLite database

// The driver's native error code reduced to SQLite's primary result code
// (extended codes carry it in their low byte); 0 when there is none.
int PrimaryResultCode(const QSqlError& error);

// The user's message for a database error: a Dutch sentence for a locked,
// read-only or full Mardo.db, or a row its own rules refuse (another
// program's schema), followed by the driver's own text on a new line; the
// driver's text alone for anything else.
QString DatabaseErrorText(const QSqlError& error);

// The same, as a byte string of the legacy character set, the form every
// message of an import takes.
std::string DatabaseErrorBytes(const QSqlError& error);

// Whether SQLite has a transaction open on the connection. After some errors
// (a full disk, an I/O error, no memory left) SQLite rolls the transaction
// back by itself; this asks SQLite whether it did.
bool InTransaction(const QSqlDatabase& db);

// Throws the error a statement on db ended with, as the error of a table: a
// WorkUndoneError when nothing of the unit of work under way can stay, that
// is when SQLite has rolled its transaction back, and for a full disk or a
// database another program holds, after which storing the rest would fail
// as well; a TableError otherwise. (Outside a unit of work, where no
// transaction is open, both are handled as a TableError.)
[[noreturn]] void ThrowDatabaseError(const QSqlDatabase& db, const QSqlError& error);

}  // namespace kit
