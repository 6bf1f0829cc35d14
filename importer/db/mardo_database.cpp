#include "mardo_database.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "legacy_text.h"
#include "sql_error.h"
#include "sql_values.h"
#include "sqlite_statement.h"

namespace kit {

namespace {

QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("Mardo-%1").arg(counter++);
}

// The file as an SQLite URI that opens it for reading and writing and never
// creates it ("mode=rw"); the path is percent-encoded, so "?" or "#" in a
// folder name cannot end it early.
QString OpenUri(const QString& path) {
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

}  // namespace

void ConfigureSqlite() {
  // SQLite counts every allocation under a lock of the whole library unless
  // told not to, and nothing here reads those counts. It can be told so only
  // before its first use (later it refuses and changes nothing), hence once,
  // before the first connection is opened.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

std::unique_ptr<MardoDatabase> MardoDatabase::Open(const QString& folder, QString* error,
                                                   const MardoOptions& options) {
  const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(kMardoFileName));
  const QFileInfo file(path);
  if (!file.exists()) {
    *error = QStringLiteral(
                 "De database Mardo is niet te vinden: %1 bestaat niet.\r\n"
                 "Start het programma in de map van Mardo.")
                 .arg(QDir::toNativeSeparators(path));
    return nullptr;
  }
  if (!file.isFile()) {
    *error = QStringLiteral("De database Mardo is niet te openen: %1 is geen bestand.")
                 .arg(QDir::toNativeSeparators(path));
    return nullptr;
  }

  ConfigureSqlite();
  const QString name = NextConnectionName();
  std::unique_ptr<MardoDatabase> mardo;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(OpenUri(path));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(options.busy_timeout_ms));
    if (!db.open()) {
      *error = QStringLiteral("De database Mardo is niet te openen (%1):\r\n%2")
                   .arg(QDir::toNativeSeparators(path), DatabaseErrorText(db.lastError()));
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      return nullptr;
    }
    // An import writes far more pages than SQLite's default cache holds;
    // each page spilled before the commit syncs the journal once more. This
    // is a ceiling, not an allocation: the cache grows only as pages are used.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kMardoCacheKiB));
    mardo.reset(new MardoDatabase(std::move(db), path, options.busy_timeout_ms));
  }
  QString problem = mardo->CheckSchema();
  if (problem.isEmpty()) {
    try {
      for (const TableDef& def : MardoTables())
        mardo->tables_.push_back(std::make_unique<SqlTable>(mardo->db_, def));
    } catch (const TableError& e) {
      problem = LegacyText(e.what());
    }
  }
  if (problem.isEmpty()) return mardo;
  *error = QStringLiteral("De database Mardo is niet te openen (%1):\r\n%2")
               .arg(QDir::toNativeSeparators(path), problem);
  return nullptr;
}

MardoDatabase::MardoDatabase(QSqlDatabase db, QString path, int busy_timeout_ms)
    : db_(std::move(db)), path_(std::move(path)), busy_timeout_ms_(busy_timeout_ms) {}

MardoDatabase::~MardoDatabase() {
  if (in_work_) RollBack();
  RollBackRun();
  tables_.clear();  // their statements go before the connection
  const QString name = db_.connectionName();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name);
}

QString MardoDatabase::CheckSchema() {
  for (const TableDef& def : MardoTables()) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    // PRAGMA table_info gives no row for a table that is not there.
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuotedIdentifier(def.name))))
      return DatabaseErrorText(query.lastError());
    std::set<QString> present;
    while (query.next()) present.insert(query.value(1).toString());
    if (query.lastError().isValid()) return DatabaseErrorText(query.lastError());
    if (present.empty()) return QStringLiteral("de tabel %1 ontbreekt").arg(SchemaName(def.name));
    for (const ColumnDef& column : def.columns) {
      if (!present.count(SchemaName(column.name)))
        return QStringLiteral("de kolom %1 ontbreekt in de tabel %2")
            .arg(SchemaName(column.name), SchemaName(def.name));
    }
  }
  return QString();
}

SqlTable& MardoDatabase::table(std::string_view name) {
  for (auto& t : tables_)
    if (t->name() == name) return *t;
  throw std::logic_error("no table " + std::string(name));
}

// BEGIN and COMMIT run as statements of their own, not through
// QSqlDatabase::transaction()/commit(), whose errors lose SQLite's result
// code (and with it the message for a locked database).
QSqlError MardoDatabase::Run(const char* statement) {
  QSqlQuery query(db_);
  if (query.exec(QString::fromLatin1(statement))) return QSqlError();
  return query.lastError();
}

// BEGIN IMMEDIATE takes the write lock at once, waiting for another
// program's lock as the busy timeout allows. A deferred BEGIN would take it
// only at the first write, where SQLite does not wait once the transaction
// has read: another program's lock of a moment would stop the import.
// SQLite does not wait either while a read of this connection is still open
// (the grids finish each read, but a statement of another kind might not):
// then BEGIN is tried again until the busy timeout has passed, counted from
// the first try.
QSqlError MardoDatabase::BeginImmediate() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(busy_timeout_ms_);
  constexpr std::chrono::milliseconds kPause{10};
  QSqlError error = Run("BEGIN IMMEDIATE");
  while (error.isValid() && PrimaryResultCode(error) == kSqliteBusy && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::min<Clock::duration>(kPause, deadline - Clock::now()));
    error = Run("BEGIN IMMEDIATE");
  }
  return error;
}

void MardoDatabase::BeginWork() {
  if (in_work_) return;
  if (in_run_) {
    // SQLite undid the run by itself after an error: no unit can join it.
    if (!InTransaction(db_)) throw WorkUndoneError("");
    const QSqlError error = Run("SAVEPOINT unit");
    if (error.isValid()) throw TableError(DatabaseErrorBytes(error));
  } else {
    const QSqlError error = BeginImmediate();
    if (error.isValid()) throw TableError(DatabaseErrorBytes(error));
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
  if (!in_work_) return;
  if (!InTransaction(db_)) {
    // SQLite rolled back by itself after an error nobody passed on (a table
    // that cannot read while it drops a row keeps quiet). A pending row
    // stored now would be stored on its own, outside any transaction, and a
    // commit would only fail with "no transaction is active". The message is
    // that of the error that stopped the operation: this adds no text.
    RollBack();
    throw WorkUndoneError("");
  }
  for (auto& t : tables_) {
    t->Post();
    // Once the transaction ends, another program may change those rows.
    t->DropReadAhead();
  }
  const QSqlError error = Run(in_run_ ? "RELEASE unit" : "COMMIT");
  if (!error.isValid()) {
    in_work_ = false;
    return;
  }
  RollBack();
  throw WorkUndoneError(DatabaseErrorBytes(error));
}

void MardoDatabase::RollBackWork() {
  if (in_work_) RollBack();
}

void MardoDatabase::RollBack() {
  // After some errors SQLite has rolled back already; in a run, then, the
  // whole run is gone, not only this unit.
  if (InTransaction(db_)) UndoTransaction();
  in_work_ = false;
  ReloadTables();
}

void MardoDatabase::UndoTransaction() {
  if (!in_run_) {
    Run("ROLLBACK");
    return;
  }
  // Back to where the unit began; the savepoint itself then goes too.
  Run("ROLLBACK TO unit");
  Run("RELEASE unit");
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
  if (in_run_ || in_work_) return;
  QSqlError error = BeginImmediate();
  if (error.isValid()) throw TableError(DatabaseErrorBytes(error));
  // The run's first write, which changes nothing: a database SQLite cannot
  // write (the file, or the folder its journal goes into, read-only) is
  // told now, before the run has done anything, not at its first row.
  QSqlQuery version(db_);
  if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
    error = version.lastError();
  } else {
    const QString same =
        QStringLiteral("PRAGMA user_version = %1").arg(version.value(0).toLongLong());
    version.finish();
    error = Run(same.toLatin1().constData());
  }
  if (error.isValid()) {
    if (InTransaction(db_)) Run("ROLLBACK");
    throw TableError(DatabaseErrorBytes(error));
  }
  in_run_ = true;
}

void MardoDatabase::CommitRun() {
  if (!in_run_) return;
  in_run_ = false;
  if (!InTransaction(db_)) {
    ReloadTables();
    throw WorkUndoneError("");
  }
  const QSqlError error = Run("COMMIT");
  if (!error.isValid()) return;
  if (InTransaction(db_)) Run("ROLLBACK");
  ReloadTables();
  throw WorkUndoneError(DatabaseErrorBytes(error));
}

void MardoDatabase::RollBackRun() {
  if (!in_run_) return;
  in_run_ = false;
  if (InTransaction(db_)) Run("ROLLBACK");
  ReloadTables();
}

}  // namespace kit
