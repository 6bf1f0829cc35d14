// Mardo's database: the file Mardo.db in the folder travin starts in (the
// database alias "Mardo"), on a connection of the kit's own. It is only
// ever opened, never created: a missing file or a missing table is an error
// at start.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "importer/core/text_types.h"
#include "importer/db/sql_table.h"
#include "importer/db/sqlite_connection.h"

namespace kit {

// The page cache of the connection to Mardo.db, in KiB, while a unit of
// work or a run is open: room for the pages of the largest import's
// transaction.
inline constexpr int kMardoCacheKiB = 256 * 1024;
// The page cache at all other times, in KiB: the grids' counts and pages
// read each page once, and a big cache would only keep the whole file in
// memory. About SQLite's own default.
inline constexpr int kMardoSmallCacheKiB = 2 * 1024;

struct MardoOptions {
  // How long a statement waits for a lock another program holds before it
  // fails with "database is locked".
  int busy_timeout_ms = 5000;
  // Reading only, leaving the bytes of Mardo.db, Mardo.db-wal and
  // Mardo.db-shm as they are (SqliteConnection::Mode::kReadOnly): nothing
  // at opening writes, and BeginWork and BeginRun throw TableError.
  bool read_only = false;
  // The page cache of a unit of work or a run, in KiB (a test makes it
  // small, so that an import reaches the file before its commit).
  int work_cache_kib = kMardoCacheKiB;
};

// A path as the platform writes it (its own separators), as UTF-8: for
// messages.
std::string PathText(std::filesystem::path path);

// Why Mardo.db could not be opened: the message for the user (UTF-8), and
// whether the folder holds no Mardo.db at all (a start elsewhere may then
// ask for another folder).
struct MardoOpenError {
  Utf8String message;
  bool missing = false;
};

class MardoDatabase {
 public:
  // Opens <folder>/Mardo.db and its six tables. Returns nothing and sets
  // *error when the file is missing, is no database, cannot be read, or
  // lacks one of the tables or columns.
  static std::unique_ptr<MardoDatabase> Open(const std::filesystem::path& folder,
                                             MardoOpenError* error,
                                             const MardoOptions& options = {});
  // The same, with only the message.
  static std::unique_ptr<MardoDatabase> Open(const std::filesystem::path& folder,
                                             std::string* error, const MardoOptions& options = {});
  ~MardoDatabase();
  MardoDatabase(const MardoDatabase&) = delete;
  MardoDatabase& operator=(const MardoDatabase&) = delete;

  // REQUIRES name is one of the six tables.
  SqlTable& table(std::string_view name);
  const std::vector<std::unique_ptr<SqlTable>>& tables() const { return tables_; }

  // The page cache is big (MardoOptions::work_cache_kib) while a unit of
  // work or a run is open, and is given back, its pages freed, when the
  // last of them ends, whichever way it ends; otherwise it is
  // kMardoSmallCacheKiB.
  //
  // One transaction on the connection. Begin takes the write lock at once,
  // waiting for another program's lock up to the busy timeout (or until the
  // connection is interrupted), once; when it fails, nothing was begun and
  // TableError is thrown. Commit first stores every pending row; when the
  // commit fails, or SQLite has already rolled the transaction back by
  // itself, nothing of it stays, the tables forget their rows, and
  // WorkUndoneError is thrown. RollBackWork undoes it.
  void BeginWork();
  void CommitWork();
  void RollBackWork();
  bool in_work() const { return in_work_; }

  // One transaction around many units of work, for a run that must stay
  // whole or not at all (mardo-migrate's). Between BeginRun and CommitRun a
  // unit of work is a savepoint inside the run's transaction: committing it
  // keeps its rows for the run, undoing it undoes only that unit, and
  // nothing is stored for good before CommitRun.
  // - BeginRun takes the write lock as BeginWork does, and tries a write
  //   that changes nothing: TableError when either fails (the file or its
  //   folder is read-only), DatabaseBusyError when another program holds
  //   Mardo.db longer than the busy timeout. Once it holds
  //   the lock, every table counts its rows anew from the file: what
  //   another program stored before is counted.
  // - When SQLite has undone the whole transaction by itself (a full disk),
  //   or a unit could not be undone alone (its rows then go with the whole
  //   run, never into its commit), every unit of the run is gone, and
  //   CommitRun throws WorkUndoneError, as it does when the commit fails.
  // - RollBackRun undoes the whole run.
  // REQUIRES no unit of work open for BeginRun, CommitRun and RollBackRun.
  void BeginRun();
  void CommitRun();
  void RollBackRun();
  bool in_run() const { return in_run_; }

  SqliteConnection& connection() { return *connection_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  MardoDatabase(std::unique_ptr<SqliteConnection> connection, std::filesystem::path path,
                const MardoOptions& options);
  // The first problem with the schema, or an empty text.
  std::string CheckSchema();
  void RollBack();
  // BEGIN IMMEDIATE, waiting for another program's lock up to the busy
  // timeout; the error, if it still fails or Mardo.db is open read-only.
  SqlError BeginImmediate();
  // Undoes the unit of work under way: its savepoint in a run, else the
  // transaction. A unit of a run that cannot be undone alone rolls the
  // whole run back.
  void UndoTransaction();
  // Whether the run is undone whole: by SQLite itself, or by UndoTransaction.
  bool RunUndone() const;
  void ReloadTables();
  // PRAGMA cache_size, in KiB.
  void SetCache(int kib);
  // Sets the page cache for what is open now (above), when that changed.
  void FitCache();
  // Calls FitCache when it goes: on every way out of the function that holds it.
  class CacheFit;

  std::unique_ptr<SqliteConnection> connection_;
  std::filesystem::path path_;
  int busy_timeout_ms_;
  bool read_only_;
  int work_cache_kib_;
  bool big_cache_ = false;
  std::vector<std::unique_ptr<SqlTable>> tables_;
  bool in_work_ = false;
  bool in_run_ = false;
  bool run_rolled_back_ = false;  // by UndoTransaction, whatever its ROLLBACK said
};

}  // namespace kit
