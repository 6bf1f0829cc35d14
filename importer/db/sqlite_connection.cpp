#include "importer/db/sqlite_connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

#include "importer/db/sqlite_statement.h"

namespace kit {

namespace {

// The pause before each new try for another program's lock.
constexpr std::chrono::milliseconds kLockRetryPause{10};

bool IsUnreservedInUri(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// file as an SQLite URI, followed by query: every byte of the name but
// letters, digits and "-._~" percent-encoded, separators included, so that
// no "?", "#", "%" or leading "//" of a name reads as part of the URI.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char byte : SqliteFileName(file)) {
    const auto c = static_cast<unsigned char>(byte);
    if (IsUnreservedInUri(c)) {
      uri += byte;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  if (!query.empty()) uri.append("?").append(query);
  return uri;
}

// The name a read-only connection opens file by. A -shm that is there, of
// a WAL another program still uses or left behind, is opened read-only, so
// that reading marks nothing in it (a reader of a writable -shm records
// where it reads, and the first one after a killed program rebuilds it).
// Without a -shm, SQLite cannot read a WAL with the -shm read-only: it then
// makes one as any reader would.
std::string ReadOnlyName(const std::filesystem::path& file) {
  std::filesystem::path shm = file;
  shm += "-shm";
  std::error_code ec;
  return FileUri(file, std::filesystem::exists(shm, ec) ? "readonly_shm=1" : "");
}

}  // namespace

// SQLite counts every allocation under a lock of the whole library unless
// told not to, and nothing here reads those counts. It can be told so only
// before its first use (later it refuses and changes nothing), hence once,
// before the first connection is opened.
void ConfigureSqlite() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

std::string SqliteFileName(const std::filesystem::path& file) {
#ifdef _WIN32
  const std::u8string utf8 = file.u8string();
  return std::string(utf8.begin(), utf8.end());
#else
  return file.string();
#endif
}

std::string SqliteVersionProblem(int version_number, std::string_view version_text) {
  if (version_number >= kOldestSqliteVersion) return std::string();
  return "SQLite " + std::string(version_text) + " is te oud: het programma heeft SQLite " +
         kOldestSqliteVersionText + " of nieuwer nodig";
}

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::filesystem::path& file,
                                                         Mode mode, int busy_timeout_ms,
                                                         SqlError* error) {
  const std::string problem =
      SqliteVersionProblem(sqlite3_libversion_number(), sqlite3_libversion());
  if (!problem.empty()) {
    *error = SqlError{SQLITE_ERROR, SQLITE_ERROR, problem};
    return nullptr;
  }
  ConfigureSqlite();
  // A connection is used by one thread at a time: SQLite need not lock it.
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string name;
  if (mode == Mode::kReadOnly) {
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = ReadOnlyName(file);
  } else {
    flags |= SQLITE_OPEN_READWRITE;
    if (mode == Mode::kCreate) flags |= SQLITE_OPEN_CREATE;
    name = SqliteFileName(file);
  }
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (opened != SQLITE_OK) {
    *error = SqlError{opened & 0xFF, opened, db ? sqlite3_errmsg(db) : sqlite3_errstr(opened)};
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  // The last connection to close merges the WAL into the file; a reader
  // that must change nothing leaves it to the program that wrote it.
  if (mode == Mode::kReadOnly) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, busy_timeout_ms));
}

SqliteConnection::SqliteConnection(sqlite3* db, int busy_timeout_ms)
    : db_(db), busy_timeout_(std::max(busy_timeout_ms, 0)) {
  sqlite3_busy_handler(db_, &SqliteConnection::WaitForLock, this);
}

// The wait of sqlite3_busy_timeout, on the clock rather than as a sum of
// pauses, that ends at the first try after Interrupt.
int SqliteConnection::WaitForLock(void* connection, int tries_before) {
  using Clock = std::chrono::steady_clock;
  auto& self = *static_cast<SqliteConnection*>(connection);
  const Clock::time_point now = Clock::now();
  if (tries_before == 0) self.wait_began_ = now;
  const Clock::duration left = self.busy_timeout_ - (now - self.wait_began_);
  if (!self.waits_for_locks_ || self.interrupted() || left <= Clock::duration::zero()) return 0;
  std::this_thread::sleep_for(std::min<Clock::duration>(kLockRetryPause, left));
  return 1;
}

void SqliteConnection::Interrupt() {
  interrupted_.store(true);
  sqlite3_interrupt(db_);
}

SqliteConnection::~SqliteConnection() {
  // Every statement is finalized by now; should one be left, SQLite closes
  // the file once it goes.
  sqlite3_close_v2(db_);
}

SqlError SqliteConnection::Execute(std::string_view sql) {
  while (!sql.empty()) {
    SqliteStatement statement;
    if (!statement.Prepare(*this, sql, &sql)) return statement.error();
    if (!statement.prepared()) break;  // only blanks or comments were left
    if (!statement.Run()) return statement.error();
  }
  return SqlError();
}

SqlError SqliteConnection::BackUpTo(const std::filesystem::path& to,
                                    const std::function<bool()>& stop) {
  SqlError error;
  const std::unique_ptr<SqliteConnection> copy = Open(to, Mode::kCreate, 0, &error);
  if (!copy) return error;
  // A copy cut short is removed whole: it needs no journal to undo it.
  error = copy->Execute("PRAGMA journal_mode = OFF");
  if (error) return error;
  // A backup made in steps starts over when another connection changes the
  // source between two of them; the read transaction keeps every step on
  // the snapshot of the first.
  error = Execute("BEGIN");
  if (error) return error;
  error = Execute("SELECT COUNT(*) FROM sqlite_master");
  if (!error) error = copy->CopyInSteps(*this, stop);
  // Ends the read transaction, which holds no change to lose.
  static_cast<void>(Execute("ROLLBACK"));
  return error;
}

SqlError SqliteConnection::CopyInSteps(SqliteConnection& source,
                                       const std::function<bool()>& stop) {
  sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source.db_, "main");
  if (!backup) return ErrorOf(sqlite3_errcode(db_));
  int step = sqlite3_backup_step(backup, kBackupPagesPerStep);
  while (step == SQLITE_OK && !(stop && stop()))
    step = sqlite3_backup_step(backup, kBackupPagesPerStep);
  const int finished = sqlite3_backup_finish(backup);
  if (step == SQLITE_OK)
    return SqlError{SQLITE_INTERRUPT, SQLITE_INTERRUPT, sqlite3_errstr(SQLITE_INTERRUPT)};
  if (step != SQLITE_DONE) return ErrorOf(step);
  if (finished != SQLITE_OK) return ErrorOf(finished);
  return SqlError();
}

bool SqliteConnection::InTransaction() const { return !sqlite3_get_autocommit(db_); }

std::int64_t SqliteConnection::Changes() const { return sqlite3_changes(db_); }

std::int64_t SqliteConnection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

SqlError SqliteConnection::ErrorOf(int code) const {
  return SqlError{code & 0xFF, code, sqlite3_errmsg(db_)};
}

int SqliteConnection::ActiveStatements() const {
  int active = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
    if (sqlite3_stmt_busy(s)) ++active;
  return active;
}

std::string QuotedIdentifier(std::string_view name) {
  std::string text = "\"";
  for (char c : name) {
    if (c == '"') text += '"';
    text += c;
  }
  return text + '"';
}

}  // namespace kit
