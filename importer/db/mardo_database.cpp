#include "importer/db/mardo_database.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>
#include <thread>

#include "importer/db/sql_error.h"
#include "importer/db/sqlite_statement.h"

namespace kit {

std::string PathText(std::filesystem::path path) {
  path.make_preferred();
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

namespace {

Utf8String CannotOpen(const std::filesystem::path& path, const std::string& problem) {
  return Utf8String("De database Mardo is niet te openen (" + PathText(path) + "):\r\n" + problem);
}

// Ends the transaction under way, storing nothing of it. A ROLLBACK that
// fails (a disk that cannot read its journal back) stores nothing either:
// the transaction was never committed, nothing here commits it later (a
// BEGIN must succeed first, and a run rolled back is never committed), and
// SQLite undoes it from its journal when the connection closes or the next
// program opens Mardo.db. What the user is told is the failure that led
// here.
void RollBackTransaction(SqliteConnection& connection) {
  static_cast<void>(connection.Execute("ROLLBACK"));
}

}  // namespace

std::unique_ptr<MardoDatabase> MardoDatabase::Open(const std::filesystem::path& folder,
                                                   std::string* error,
                                                   const MardoOptions& options) {
  MardoOpenError why;
  std::unique_ptr<MardoDatabase> mardo = Open(folder, &why, options);
  if (!mardo) *error = why.message.utf8();
  return mardo;
}

std::unique_ptr<MardoDatabase> MardoDatabase::Open(const std::filesystem::path& folder,
                                                   MardoOpenError* error,
                                                   const MardoOptions& options) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(folder / kMardoFileName, ec);
  if (ec) path = folder / kMardoFileName;
  const std::filesystem::file_status file = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(file)) {
    error->message = Utf8String("De database Mardo is niet te vinden: " + PathText(path) +
                                " bestaat niet.\r\nStart het programma in de map van Mardo.");
    error->missing = true;
    return nullptr;
  }
  if (!std::filesystem::is_regular_file(file)) {
    error->message =
        Utf8String("De database Mardo is niet te openen: " + PathText(path) + " is geen bestand.");
    return nullptr;
  }

  SqlError open_error;
  std::unique_ptr<SqliteConnection> connection = SqliteConnection::Open(
      path,
      options.read_only ? SqliteConnection::Mode::kReadOnly : SqliteConnection::Mode::kExisting,
      options.busy_timeout_ms, &open_error);
  if (!connection) {
    error->message = CannotOpen(path, DatabaseErrorText(open_error).utf8());
    return nullptr;
  }
  std::unique_ptr<MardoDatabase> mardo(new MardoDatabase(std::move(connection), path, options));
  mardo->SetCache(kMardoSmallCacheKiB);
  std::string problem = mardo->CheckSchema();
  if (problem.empty()) {
    try {
      for (const TableDef& def : MardoTables())
        mardo->tables_.push_back(std::make_unique<SqlTable>(*mardo->connection_, def));
    } catch (const TableError& e) {
      problem = e.message().utf8();
    }
  }
  if (problem.empty()) return mardo;
  error->message = CannotOpen(path, problem);
  return nullptr;
}

MardoDatabase::MardoDatabase(std::unique_ptr<SqliteConnection> connection,
                             std::filesystem::path path, const MardoOptions& options)
    : connection_(std::move(connection)),
      path_(std::move(path)),
      busy_timeout_ms_(options.busy_timeout_ms),
      read_only_(options.read_only),
      work_cache_kib_(options.work_cache_kib) {}

class MardoDatabase::CacheFit {
 public:
  explicit CacheFit(MardoDatabase& database) : database_(database) {}
  ~CacheFit() { database_.FitCache(); }
  CacheFit(const CacheFit&) = delete;
  CacheFit& operator=(const CacheFit&) = delete;

 private:
  MardoDatabase& database_;
};

// A cache that stays as it was is slower or bigger, not wrong: whatever
// SQLite says is dropped.
void MardoDatabase::SetCache(int kib) {
  static_cast<void>(connection_->Execute("PRAGMA cache_size = -" + std::to_string(kib)));
}

// An import writes far more pages than a small cache holds, and each page
// spilled before the commit syncs the journal once more; a check reads its
// tables again and again. The big cache is a ceiling, not an allocation: it
// grows only as pages are used. Outside a unit of work it would only keep
// every page the grids read, the whole file once they have counted their
// rows. shrink_memory frees the pages kept so far at once.
void MardoDatabase::FitCache() {
  const bool big = in_work_ || in_run_;
  if (big == big_cache_) return;
  big_cache_ = big;
  SetCache(big ? work_cache_kib_ : kMardoSmallCacheKiB);
  if (!big) static_cast<void>(connection_->Execute("PRAGMA shrink_memory"));
}

MardoDatabase::~MardoDatabase() {
  if (in_work_) RollBack();
  RollBackRun();
  tables_.clear();  // their statements go before the connection
}

std::string MardoDatabase::CheckSchema() {
  for (const TableDef& def : MardoTables()) {
    SqliteStatement info;
    // PRAGMA table_info gives no row for a table that is not there.
    if (!info.Prepare(*connection_, "PRAGMA table_info(" + QuotedIdentifier(def.name) + ")"))
      return DatabaseErrorText(info.error()).utf8();
    std::set<std::string, std::less<>> present;
    while (info.Next()) {
      const StoredValue name = info.Column(1);
      if (const auto* text = std::get_if<Utf8Text>(&name)) present.emplace(text->utf8);
    }
    if (info.failed()) return DatabaseErrorText(info.error()).utf8();
    if (present.empty()) return "de tabel " + def.name + " ontbreekt";
    for (const ColumnDef& column : def.columns) {
      if (!present.count(column.name))
        return "de kolom " + column.name + " ontbreekt in de tabel " + def.name;
    }
  }
  return std::string();
}

SqlTable& MardoDatabase::table(std::string_view name) {
  for (auto& t : tables_)
    if (t->name() == name) return *t;
  throw std::logic_error("no table " + std::string(name));
}

// BEGIN IMMEDIATE takes the write lock at once, waiting for another
// program's lock as the busy timeout allows. A deferred BEGIN would take it
// only at the first write, where SQLite does not wait once the transaction
// has read: another program's lock of a moment would stop the import.
// SQLite does not wait either while a read of this connection is still open
// (the grids finish each read, but a statement of another kind might not):
// then BEGIN is tried again until the busy timeout has passed, counted from
// the first try, or the connection is interrupted. Read-only, it begins
// nothing: BEGIN IMMEDIATE would hold the write lock only to fail at the
// first write.
SqlError MardoDatabase::BeginImmediate() {
  if (read_only_)
    return SqlError{kSqliteReadOnly, kSqliteReadOnly, "attempt to write a readonly database"};
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(busy_timeout_ms_);
  constexpr std::chrono::milliseconds kPause{10};
  SqlError error = connection_->Execute("BEGIN IMMEDIATE");
  while (error.code == kSqliteBusy && !connection_->interrupted() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::min<Clock::duration>(kPause, deadline - Clock::now()));
    error = connection_->Execute("BEGIN IMMEDIATE");
  }
  return error;
}

void MardoDatabase::BeginWork() {
  const CacheFit fit(*this);
  if (in_work_) return;
  if (in_run_) {
    // No unit can join a run undone whole.
    if (RunUndone()) throw WorkUndoneError(Utf8String());
    const SqlError error = connection_->Execute("SAVEPOINT unit");
    if (error) throw TableError(DatabaseErrorText(error));
  } else {
    const SqlError error = BeginImmediate();
    if (error) throw TableError(DatabaseErrorText(error));
  }
  // A table that could not count its rows after the last rollback (the
  // disk still failing then) counts them now, before an import adds to them.
  for (auto& t : tables_) {
    if (t->counted()) continue;
    try {
      t->Reload();
    } catch (const TableError&) {
      UndoTransaction();
      throw;
    }
  }
  in_work_ = true;
}

void MardoDatabase::CommitWork() {
  const CacheFit fit(*this);
  if (!in_work_) return;
  if (!connection_->InTransaction()) {
    // SQLite rolled back by itself after an error nobody passed on (a table
    // that cannot read while it drops a row keeps quiet). A pending row
    // stored now would be stored on its own, outside any transaction, and a
    // commit would only fail with "no transaction is active". The message is
    // that of the error that stopped the operation: this adds no text.
    RollBack();
    throw WorkUndoneError(Utf8String());
  }
  for (auto& t : tables_) {
    t->Post();
    // Once the transaction ends, another program may change those rows.
    t->DropReadAhead();
  }
  const SqlError error = connection_->Execute(in_run_ ? "RELEASE unit" : "COMMIT");
  if (!error) {
    in_work_ = false;
    return;
  }
  RollBack();
  throw WorkUndoneError(DatabaseErrorText(error));
}

void MardoDatabase::RollBackWork() {
  const CacheFit fit(*this);
  if (in_work_) RollBack();
}

void MardoDatabase::RollBack() {
  // After some errors SQLite has rolled back already; in a run, then, the
  // whole run is gone, not only this unit.
  if (connection_->InTransaction()) UndoTransaction();
  in_work_ = false;
  ReloadTables();
}

void MardoDatabase::UndoTransaction() {
  if (!in_run_) {
    RollBackTransaction(*connection_);
    return;
  }
  // Back to where the unit began; the savepoint itself then goes too. A
  // unit that cannot be undone alone takes the run with it: releasing its
  // savepoint would keep its rows for the run's commit. CommitRun then
  // throws WorkUndoneError, as after a run SQLite undid by itself.
  if (connection_->Execute("ROLLBACK TO unit")) {
    run_rolled_back_ = true;
    RollBackTransaction(*connection_);
    return;
  }
  // Empty now: a savepoint that stays holds nothing, and the run's end ends it.
  static_cast<void>(connection_->Execute("RELEASE unit"));
}

void MardoDatabase::ReloadTables() {
  for (auto& t : tables_) {
    try {
      t->Reload();
    } catch (const TableError&) {
      // Counted again at the next reload; the rollback itself is done.
    }
  }
}

void MardoDatabase::BeginRun() {
  const CacheFit fit(*this);
  if (in_run_ || in_work_) return;
  SqlError error = BeginImmediate();
  if (error && error.code == kSqliteBusy) throw DatabaseBusyError(DatabaseErrorText(error));
  if (error) throw TableError(DatabaseErrorText(error));
  // The run's first write, which changes nothing: a database SQLite cannot
  // write (the file, or the folder its journal goes into, read-only) is
  // told now, before the run has done anything, not at its first row.
  SqliteStatement version;
  if (!version.Prepare(*connection_, "PRAGMA user_version") || !version.Next()) {
    error = version.error();
  } else {
    const std::int64_t same = WholeNumberOf(version.Column(0));
    version.Reset();
    error = connection_->Execute("PRAGMA user_version = " + std::to_string(same));
  }
  if (error) {
    if (connection_->InTransaction()) RollBackTransaction(*connection_);
    throw TableError(DatabaseErrorText(error));
  }
  in_run_ = true;
  run_rolled_back_ = false;
  ReloadTables();
}

bool MardoDatabase::RunUndone() const { return run_rolled_back_ || !connection_->InTransaction(); }

void MardoDatabase::CommitRun() {
  const CacheFit fit(*this);
  if (!in_run_) return;
  in_run_ = false;
  if (RunUndone()) {
    if (connection_->InTransaction()) RollBackTransaction(*connection_);
    ReloadTables();
    throw WorkUndoneError(Utf8String());
  }
  const SqlError error = connection_->Execute("COMMIT");
  if (!error) return;
  if (connection_->InTransaction()) RollBackTransaction(*connection_);
  ReloadTables();
  throw WorkUndoneError(DatabaseErrorText(error));
}

void MardoDatabase::RollBackRun() {
  const CacheFit fit(*this);
  if (!in_run_) return;
  in_run_ = false;
  if (connection_->InTransaction()) RollBackTransaction(*connection_);
  ReloadTables();
}

}  // namespace kit
