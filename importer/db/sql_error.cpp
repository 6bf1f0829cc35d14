/*
 * Turns an SqlError into text for the user, and into the exception that tells an import how much
 * of its work is lost.
 */
#include "sql_error.h"

#include "code_page_850.h"
#include "operation_error.h"
#include "sqlite_connection.h"

namespace kit {

std::string DatabaseErrorText(const SqlError& error) {
  std::string sqlite_text = error.message;
  // Filled in before the switch, so that the line after a Dutch sentence is never empty.
  if (sqlite_text.empty()) sqlite_text = "onbekende databasefout";
  switch (error.code) {
    case kSqliteBusy:
      return "Mardo.db is in gebruik door een ander programma\r\n" + sqlite_text;
    case kSqliteReadOnly:
      return "Mardo.db is alleen-lezen\r\n" + sqlite_text;
    case kSqliteFull:
      return "De schijf van Mardo.db is vol\r\n" + sqlite_text;
    case kSqliteConstraint:
      return "Mardo.db weigert de rij: een regel van de database laat ze niet toe\r\n" +
             sqlite_text;
    case kSqliteNotADb:
      return "Mardo.db is geen geldige database\r\n" + sqlite_text;
    default:
      return sqlite_text;
  }
}

std::string DatabaseErrorBytes(const SqlError& error) {
  return Utf8ToCp850OrQuestionMarks(DatabaseErrorText(error));
}

void ThrowDatabaseError(const SqliteConnection& connection, const SqlError& error) {
  // SQLite rolls back by itself after some errors, so no open transaction means the earlier
  // changes are gone; a full disk or a lock counts even while one is still open.
  if (error.code == kSqliteFull || error.code == kSqliteBusy || !connection.InTransaction())
    throw WorkUndoneError(DatabaseErrorBytes(error));
  throw TableError(DatabaseErrorBytes(error));
}

}  // namespace kit
