/*
 * Carries one prepared statement from SQL text to rows: Prepare compiles it and sizes texts_ for
 * its parameters, Bind or BindStored hands over values, and Run or Next steps it. Texts and dates
 * are bound with SQLITE_STATIC, so SQLite keeps only pointers, and the bytes they point to must
 * not change before the step. A failing prepare, bind or step goes through Failed, which keeps the
 * error. After a walk with Next to its end, Reset must come before new values are bound.
 */
#include "importer/db/sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

#include "importer/core/code_page_850.h"
#include "importer/db/sqlite_connection.h"

namespace kit {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

// Moving the vector hands over its buffer, so the strings keep their addresses and pointers
// already bound into them still hold. The source's null handle keeps its destructor from
// finalizing the statement.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(other.connection_),
      statement_(std::exchange(other.statement_, nullptr)),
      error_(std::move(other.error_)),
      texts_(std::move(other.texts_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    // Finalized before texts_ is replaced below, since its bindings may point into those strings.
    sqlite3_finalize(statement_);
    connection_ = other.connection_;
    statement_ = std::exchange(other.statement_, nullptr);
    error_ = std::move(other.error_);
    texts_ = std::move(other.texts_);
  }
  return *this;
}

bool SqliteStatement::Failed(int code) {
  error_ = connection_->ErrorOf(code);
  return false;
}

bool SqliteStatement::Prepare(SqliteConnection& connection, std::string_view sql,
                              std::string_view* rest) {
  // Set first, because Failed asks this connection for the error.
  connection_ = &connection;
  ClearError();
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  const char* tail = nullptr;
  const int code = sqlite3_prepare_v3(connection.handle(), sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, &tail);
  if (code != SQLITE_OK) {
    Failed(code);
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    return false;
  }
  // sql is this call's own view, so rest may point at the caller's variable, as in Execute. For
  // "BEGIN; COMMIT" the tail is 6 bytes in, and rest becomes " COMMIT".
  if (rest)
    *rest = tail ? sql.substr(static_cast<std::size_t>(tail - sql.data())) : std::string_view();
  if (!statement_) return rest != nullptr;  // nothing but blanks or comments
  // Positions count from 1, so slot 0 goes unused: 3 parameters give 4 slots, and position 4 is
  // out of range.
  texts_.assign(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement_)) + 1, {});
  return true;
}

// A refused value drops all the bindings, so a new attempt starts again from the first position.
// The error is taken before Reset, whose calls can change the connection's message.
bool SqliteStatement::Bound(int code) {
  if (code == SQLITE_OK) return true;
  Failed(code);
  Reset();
  return false;
}

bool SqliteStatement::Bind(int position, const FieldValue& value) {
  if (const auto* n = std::get_if<std::int64_t>(&value))
    return Bound(sqlite3_bind_int64(statement_, position, *n));
  if (const auto* r = std::get_if<double>(&value))
    return Bound(sqlite3_bind_double(statement_, position, *r));
  // A position the statement does not have is refused as SQLite refuses it.
  const auto at = static_cast<std::size_t>(position);
  if (const auto* d = std::get_if<Date>(&value)) {
    if (position <= 0 || at >= texts_.size()) return Bound(SQLITE_RANGE);
    std::string& text = texts_[at];
    WriteIsoDate(*d, text);
    return Bound(sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                                   SQLITE_STATIC));
  }
  if (const auto* s = std::get_if<std::string>(&value); s && !s->empty()) {
    if (position <= 0 || at >= texts_.size()) return Bound(SQLITE_RANGE);
    const std::string_view text = Cp850AsUtf8(*s, texts_[at]);
    return Bound(sqlite3_bind_text(statement_, position, text.data(), static_cast<int>(text.size()),
                                   SQLITE_STATIC));
  }
  return Bound(sqlite3_bind_null(statement_, position));
}

bool SqliteStatement::BindStored(int position, const StoredValue& value) {
  if (const auto* n = std::get_if<std::int64_t>(&value))
    return Bound(sqlite3_bind_int64(statement_, position, *n));
  if (const auto* r = std::get_if<double>(&value))
    return Bound(sqlite3_bind_double(statement_, position, *r));
  if (const auto* text = std::get_if<Utf8Text>(&value))
    return Bound(sqlite3_bind_text(statement_, position, text->utf8.data(),
                                   static_cast<int>(text->utf8.size()), SQLITE_STATIC));
  if (const auto* blob = std::get_if<BlobBytes>(&value))
    return Bound(sqlite3_bind_blob(statement_, position, blob->bytes.data(),
                                   static_cast<int>(blob->bytes.size()), SQLITE_STATIC));
  return Bound(sqlite3_bind_null(statement_, position));
}

// A step that failed: SQLite's error as it is then, and the statement made
// ready to run again.
bool SqliteStatement::FailedStep(int code) {
  Failed(code);
  sqlite3_reset(statement_);
  return false;
}

// A row counts as success too, and the reset drops any that would follow: for the SELECT in
// BackUpTo one step is enough to start the read. The bindings stay until replaced or cleared.
bool SqliteStatement::Run() {
  ClearError();
  const int code = sqlite3_step(statement_);
  if (code != SQLITE_DONE && code != SQLITE_ROW) return FailedStep(code);
  sqlite3_reset(statement_);
  return true;
}

// False means the end or an error; clearing the old error first lets failed() tell them apart.
bool SqliteStatement::Next() {
  ClearError();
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
      // SQLite gives a null pointer for a blob of no bytes; it becomes an empty view, still a blob
      // and not Null.
      return BlobBytes{bytes ? std::string_view(bytes, size) : std::string_view()};
    }
    default:
      return Null{};
  }
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(statement_); }

// Leaves error_ alone, as Bound calls this right after keeping an error.
void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

}  // namespace kit
