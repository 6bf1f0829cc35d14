// Turning the SQLite driver's errors into messages for the user.
#pragma once

#include <QSqlError>
#include <QString>

#include <string>

namespace kit {

// SQLite's primary result codes that get a message of their own.
inline constexpr int kSqliteBusy = 5;       // another program holds a lock
inline constexpr int kSqliteReadOnly = 8;   // the file cannot be written
inline constexpr int kSqliteNotADb = 26;    // the file is no SQLite database

// The driver's native error code reduced to SQLite's primary result code
// (extended codes carry it in their low byte); 0 when there is none.
int PrimaryResultCode(const QSqlError& error);

// The user's message for a database error: a Dutch sentence for a locked or
// read-only Mardo.db, followed by the driver's own text on a new line; the
// driver's text alone for anything else.
QString DatabaseErrorText(const QSqlError& error);

// The same, as a byte string of the legacy character set, the form every
// message of an import takes.
std::string DatabaseErrorBytes(const QSqlError& error);

}  // namespace kit
