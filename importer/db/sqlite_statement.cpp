#include "sqlite_statement.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlDriver>
#include <QVariant>

#include <cstring>
#include <utility>

#include "code_page_850.h"
#include "sql_values.h"

namespace kit {

sqlite3* ConnectionOf(const QSqlDatabase& db) {
  // Qt's SQLite driver hands out its connection as a QVariant holding sqlite3*.
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(other.connection_),
      statement_(std::exchange(other.statement_, nullptr)),
      texts_(std::move(other.texts_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    connection_ = other.connection_;
    statement_ = std::exchange(other.statement_, nullptr);
    texts_ = std::move(other.texts_);
  }
  return *this;
}

bool SqliteStatement::Failed(const char* what, int code) {
  failed_what_ = what;
  failed_code_ = code;
  failed_message_ = connection_ ? QString::fromUtf8(sqlite3_errmsg(connection_))
                                : QStringLiteral("no connection");
  return false;
}

QSqlError SqliteStatement::error() const {
  if (!failed()) return QSqlError();
  // The form of Qt's driver: its own sentence, SQLite's message, the code.
  return QSqlError(QCoreApplication::translate("QSQLiteResult", failed_what_), failed_message_,
                   QSqlError::ConnectionError, QString::number(failed_code_));
}

bool SqliteStatement::Prepare(sqlite3* connection, const QString& sql) {
  connection_ = connection;
  failed_code_ = 0;
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  if (!connection) return Failed("Unable to execute statement", SQLITE_MISUSE);
  const QByteArray utf8 = sql.toUtf8();
  const int code = sqlite3_prepare_v3(connection, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (code != SQLITE_OK) {
    Failed("Unable to execute statement", code);
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    return false;
  }
  texts_.assign(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement_)) + 1, {});
  return true;
}

bool SqliteStatement::Bind(int position, const FieldValue& value) {
  int code = SQLITE_OK;
  if (const auto* n = std::get_if<std::int64_t>(&value)) {
    code = sqlite3_bind_int64(statement_, position, *n);
  } else if (const auto* r = std::get_if<double>(&value)) {
    code = sqlite3_bind_double(statement_, position, *r);
  } else if (const auto* d = std::get_if<Date>(&value)) {
    std::string& text = texts_.at(static_cast<std::size_t>(position));
    WriteIsoDate(*d, text);
    code = sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
  } else if (const auto* s = std::get_if<std::string>(&value); s && !s->empty()) {
    const std::string_view text = Cp850AsUtf8(*s, texts_.at(static_cast<std::size_t>(position)));
    code = sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
  } else {
    code = sqlite3_bind_null(statement_, position);
  }
  if (code == SQLITE_OK) return true;
  Failed("Unable to bind parameters", code);
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  return false;
}

// A step that failed, as Qt's driver reports it: a generic error is made
// specific by the reset, the message is SQLite's at that moment.
bool SqliteStatement::FailedStep(int code) {
  if (code == SQLITE_ERROR) {
    code = sqlite3_reset(statement_);
    Failed("Unable to fetch row", code);
  } else {
    Failed("Unable to fetch row", code);
    sqlite3_reset(statement_);
  }
  return false;
}

bool SqliteStatement::Run() {
  failed_code_ = 0;
  const int code = sqlite3_step(statement_);
  if (code != SQLITE_DONE && code != SQLITE_ROW) return FailedStep(code);
  sqlite3_reset(statement_);
  return true;
}

bool SqliteStatement::Next() {
  failed_code_ = 0;
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  return FailedStep(code);
}

StoredValue SqliteStatement::Column(int column) const {
  // The column's value is looked up once; each sqlite3_column_* call would
  // look it up and check the statement again. The value is read at once, on
  // the one thread that uses the connection.
  sqlite3_value* value = sqlite3_column_value(statement_, column);
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
      return sqlite3_value_double(value);
    case SQLITE_TEXT: {
      // Stored as UTF-8 and read as UTF-8: SQLite converts nothing.
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
      return Utf8Text{text ? std::string_view(text, size) : std::string_view()};
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
      const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
      return BlobBytes{bytes ? std::string_view(bytes, size) : std::string_view()};
    }
    default:
      return Null{};
  }
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(statement_); }

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::LastInsertId() const { return sqlite3_last_insert_rowid(connection_); }

}  // namespace kit
