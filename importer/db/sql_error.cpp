/*
 * Turns SQLite's result codes into the user's text and picks, from the code and the connection's
 * transaction state, the exception that carries it.
 */
#include "importer/db/sql_error.h"

#include "importer/core/operation_error.h"
#include "importer/db/sqlite_connection.h"

namespace kit {

namespace {

// The Dutch line that comes before SQLite's own message, with its line
// break; nothing for a code without one.
std::string LeadLineOf(int code) {
  switch (code) {
    case kSqliteBusy:
      return "Mardo.db is in gebruik door een ander programma\r\n";
    case kSqliteReadOnly:
      return "Mardo.db is alleen-lezen\r\n";
    case kSqliteFull:
      return "De schijf van Mardo.db is vol\r\n";
    case kSqliteConstraint:
      return "Mardo.db weigert de rij: een regel van de database laat ze niet toe\r\n";
    case kSqliteNotADb:
      return "Mardo.db is geen geldige database\r\n";
    default:
      return "";
  }
}

}  // namespace

Utf8String DatabaseErrorText(const SqlError& error) {
  // An empty message is replaced, so the text is never empty: code 5 without one gives the busy
  // line, then "onbekende databasefout".
  return Utf8String(LeadLineOf(error.code) + (error.message.empty()
                                                  ? std::string("onbekende databasefout")
                                                  : error.message));
}

void ThrowDatabaseError(const SqliteConnection& connection, const SqlError& error) {
  // A refused row (code 19) in an open transaction passes all three tests and becomes a
  // TableError; with none open it is a WorkUndoneError.
  if (error.code == kSqliteFull || error.code == kSqliteBusy || !connection.InTransaction())
    throw WorkUndoneError(DatabaseErrorText(error));
  throw TableError(DatabaseErrorText(error));
}

}  // namespace kit
