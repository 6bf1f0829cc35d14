// One connection to an SQLite database file, the kit's own: opened through
// SQLite's C API, closed with the object. Statements run on it through
// SqliteStatement (sqlite_statement.h); errors come back as SqlError.
//
// A connection is used by one thread at a time; only Interrupt may be
// called meanwhile from elsewhere (another thread, a signal handler).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "importer/db/sql_error.h"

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
    kReadOnly,  // reading a file that must exist, changing none of its bytes (below)
  };

  // Opens file. Returns nothing and sets *error when SQLite cannot open it,
  // or is older than kOldestSqliteVersion. A lock another connection holds
  // is waited for up to busy_timeout_ms by every statement (counted from
  // the first retry), unless Interrupt ends the wait.
  //
  // kReadOnly reads the database whole, the rows of a WAL another program
  // left unmerged included (one still open, or one killed), and leaves
  // file, file-wal and file-shm as they were: nothing is merged at close,
  // and a -shm that is there is only read (with no other program holding
  // it, SQLite reads the WAL into memory itself; an SQLite older than 3.22
  // writes to the -shm as every reader does). Writes fail with
  // SQLITE_READONLY, yet BEGIN IMMEDIATE takes the write lock all the
  // same, holding off other programs' writes. A WAL database without its -shm (its last program
  // closed cleanly) cannot be read so: SQLite makes the -shm, and an empty
  // -wal if that is missing too, and leaves them, as another program may
  // use them by then. A hot rollback journal cannot be undone here:
  // reading fails.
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
  // through SQLite's online backup, kBackupPagesPerStep pages at a time. A
  // read transaction is held for the whole copy, so that it is of one
  // moment and never starts over: other programs may read meanwhile; in
  // rollback-journal mode they cannot commit (they wait up to their busy
  // timeout), in WAL mode they can, and the copy is of the moment it
  // began. The copy is written without a journal: a process killed during
  // it leaves `to` alone, partial. stop, when given, is called between
  // steps; when it returns true the copy ends, with SQLITE_INTERRUPT, and
  // the partial file is the caller's to remove.
  // REQUIRES nothing at `to`, or an empty file (SQLite makes it a new
  // database); no transaction open on this connection.
  SqlError BackUpTo(const std::filesystem::path& to, const std::function<bool()>& stop = {});
  static constexpr int kBackupPagesPerStep = 1024;

  // Asks the connection to stop: the statement running, if any, ends with
  // SQLITE_INTERRUPT, and a wait for another program's lock ends at its
  // next retry, with SQLITE_BUSY, as does every later one: the connection
  // stays interrupted. A statement that need not wait still runs, and so a
  // ROLLBACK ends the open transaction as usual (after an interrupted write
  // SQLite may have rolled it back by itself: InTransaction tells). Safe to
  // call from another thread or a signal handler while the connection is in
  // use (it only stores flags, as sqlite3_interrupt does); REQUIRES the
  // connection is not being destroyed meanwhile.
  void Interrupt();
  bool interrupted() const { return interrupted_.load(); }

  // Whether a statement waits for another connection's lock, up to the busy
  // timeout, or fails at once with SQLITE_BUSY. It waits unless told.
  void WaitForLocks(bool wait) { waits_for_locks_ = wait; }
  bool waits_for_locks() const { return waits_for_locks_; }

  // The statements that have been stepped and not reset: each keeps a read
  // of the database open (for the tests).
  int ActiveStatements() const;

  sqlite3* handle() const { return db_; }

 private:
  SqliteConnection(sqlite3* db, int busy_timeout_ms);
  // SQLite's busy handler: whether to try again for a lock, after a pause.
  static int WaitForLock(void* connection, int tries_before);
  // Copies source into this connection's database, the backup of BackUpTo.
  SqlError CopyInSteps(SqliteConnection& source, const std::function<bool()>& stop);

  sqlite3* db_;
  std::chrono::milliseconds busy_timeout_;
  std::chrono::steady_clock::time_point wait_began_;
  static_assert(std::atomic<bool>::is_always_lock_free,
                "Interrupt must be safe in a signal handler");
  std::atomic<bool> interrupted_{false};
  bool waits_for_locks_ = true;
};

// A table or column name as SQL: always double-quoted, quotes doubled.
std::string QuotedIdentifier(std::string_view name);

// Statements on the connection fail at once on another program's lock, for
// as long as this lives; then they wait as they did before.
class NoWaitForLocks {
 public:
  explicit NoWaitForLocks(SqliteConnection& connection)
      : connection_(connection), waited_(connection.waits_for_locks()) {
    connection_.WaitForLocks(false);
  }
  ~NoWaitForLocks() { connection_.WaitForLocks(waited_); }
  NoWaitForLocks(const NoWaitForLocks&) = delete;
  NoWaitForLocks& operator=(const NoWaitForLocks&) = delete;

 private:
  SqliteConnection& connection_;
  bool waited_;
};

}  // namespace kit
