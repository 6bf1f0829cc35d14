#include "sql_error.h"

#include <sqlite3.h>

#include "legacy_text.h"
#include "operation_error.h"
#include "sqlite_statement.h"

namespace kit {

int PrimaryResultCode(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  return ok ? (code & 0xFF) : 0;
}

QString DatabaseErrorText(const QSqlError& error) {
  QString driver_text = error.text().trimmed();
  if (driver_text.isEmpty()) driver_text = QStringLiteral("onbekende databasefout");
  switch (PrimaryResultCode(error)) {
    case kSqliteBusy:
      return QStringLiteral("Mardo.db is in gebruik door een ander programma\r\n") + driver_text;
    case kSqliteReadOnly:
      return QStringLiteral("Mardo.db is alleen-lezen\r\n") + driver_text;
    case kSqliteFull:
      return QStringLiteral("De schijf van Mardo.db is vol\r\n") + driver_text;
    case kSqliteConstraint:
      return QStringLiteral(
                 "Mardo.db weigert de rij: een regel van de database laat ze niet toe\r\n") +
             driver_text;
    case kSqliteNotADb:
      return QStringLiteral("Mardo.db is geen geldige database\r\n") + driver_text;
    default:
      return driver_text;
  }
}

std::string DatabaseErrorBytes(const QSqlError& error) {
  return LegacyBytes(DatabaseErrorText(error));
}

bool InTransaction(const QSqlDatabase& db) {
  sqlite3* connection = ConnectionOf(db);
  return connection && !sqlite3_get_autocommit(connection);
}

void ThrowDatabaseError(const QSqlDatabase& db, const QSqlError& error) {
  const int code = PrimaryResultCode(error);
  if (code == kSqliteFull || code == kSqliteBusy || !InTransaction(db))
    throw WorkUndoneError(DatabaseErrorBytes(error));
  throw TableError(DatabaseErrorBytes(error));
}

}  // namespace kit
