#include "c_api_floor.h"

#include <sqlite3.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

#include "mardo_database.h"

namespace kit::bench {

namespace {

// A value as SQLite binds it.
using CValue = std::variant<std::monostate, std::int64_t, double, std::string>;

CValue ToCValue(const QVariant& value) {
  if (value.isNull()) return std::monostate{};
  switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
      return static_cast<std::int64_t>(value.toLongLong());
    case QMetaType::Double:
      return value.toDouble();
    default:
      return value.toString().toUtf8().toStdString();
  }
}

std::string Quoted(const std::string& name) { return '"' + name + '"'; }

class CConnection {
 public:
  // Set up as travin's connection is: used by one thread only (Qt's driver
  // opens it without SQLite's locks), with the same page cache.
  explicit CConnection(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      Fail("open");
    Exec(("PRAGMA cache_size = -" + std::to_string(kMardoCacheKiB)).c_str());
  }
  ~CConnection() { sqlite3_close_v2(db_); }
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
  }
  void Exec(const char* sql) const {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }
  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// --- The sync counter ----------------------------------------------------------

std::atomic<long> sync_count{0};
sqlite3_vfs* base_vfs = nullptr;

// A file of the shim: the base VFS's file follows its methods pointer.
struct CountedFile {
  sqlite3_file shim;
  const sqlite3_io_methods* base_methods;
  sqlite3_io_methods methods;
  sqlite3_file* Base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CountedFile* Counted(sqlite3_file* file) { return reinterpret_cast<CountedFile*>(file); }

int CountedSync(sqlite3_file* file, int flags) {
  ++sync_count;
  CountedFile* counted = Counted(file);
  return counted->base_methods->xSync(counted->Base(), flags);
}

// Every method but xSync passes the base file on.
template <auto Member, typename... Args>
int Forward(sqlite3_file* file, Args... args) {
  CountedFile* counted = Counted(file);
  return (counted->base_methods->*Member)(counted->Base(), args...);
}

int CountedClose(sqlite3_file* file) {
  CountedFile* counted = Counted(file);
  return counted->base_methods->xClose(counted->Base());
}

int CountedOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                int* out_flags) {
  CountedFile* counted = Counted(file);
  counted->shim.pMethods = nullptr;
  const int rc = base_vfs->xOpen(base_vfs, name, counted->Base(), flags, out_flags);
  if (rc != SQLITE_OK || counted->Base()->pMethods == nullptr) return rc;
  (void)vfs;
  const sqlite3_io_methods* base = counted->Base()->pMethods;
  counted->base_methods = base;
  // Versions above 1 add shared memory and memory mapping, which the
  // counted files do without.
  counted->methods = sqlite3_io_methods{};
  counted->methods.iVersion = 1;
  counted->methods.xClose = CountedClose;
  counted->methods.xRead = Forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>;
  counted->methods.xWrite = Forward<&sqlite3_io_methods::xWrite, const void*, int, sqlite3_int64>;
  counted->methods.xTruncate = Forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>;
  counted->methods.xSync = CountedSync;
  counted->methods.xFileSize = Forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>;
  counted->methods.xLock = Forward<&sqlite3_io_methods::xLock, int>;
  counted->methods.xUnlock = Forward<&sqlite3_io_methods::xUnlock, int>;
  counted->methods.xCheckReservedLock =
      Forward<&sqlite3_io_methods::xCheckReservedLock, int*>;
  counted->methods.xFileControl = Forward<&sqlite3_io_methods::xFileControl, int, void*>;
  counted->methods.xSectorSize = Forward<&sqlite3_io_methods::xSectorSize>;
  counted->methods.xDeviceCharacteristics = Forward<&sqlite3_io_methods::xDeviceCharacteristics>;
  counted->shim.pMethods = &counted->methods;
  return rc;
}

sqlite3_vfs counting_vfs;

}  // namespace

void InstallSyncCounter() {
  if (base_vfs) return;
  ConfigureSqlite();  // as travin has SQLite set up
  sqlite3_initialize();
  base_vfs = sqlite3_vfs_find(nullptr);
  if (!base_vfs) throw std::runtime_error("SQLite has no default VFS");
  counting_vfs = *base_vfs;
  counting_vfs.iVersion = 1;
  counting_vfs.zName = "kit-sync-counter";
  counting_vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + base_vfs->szOsFile;
  counting_vfs.pNext = nullptr;
  counting_vfs.xOpen = CountedOpen;
  if (sqlite3_vfs_register(&counting_vfs, 1) != SQLITE_OK)
    throw std::runtime_error("cannot install the sync counter");
}

long SyncCount() { return sync_count.load(); }

FloorTimes TimeCApiBulkInsert(const std::filesystem::path& folder,
                              const std::vector<TableRows>& tables) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  std::vector<std::vector<std::vector<CValue>>> values(tables.size());
  for (std::size_t t = 0; t < tables.size(); ++t)
    for (const std::vector<QVariant>& row : tables[t].rows) {
      std::vector<CValue>& out = values[t].emplace_back();
      out.reserve(row.size());
      for (const QVariant& value : row) out.push_back(ToCValue(value));
    }

  CConnection connection(folder / kMardoFileName);
  sqlite3* db = connection.get();
  FloorTimes times;
  const double cpu_start = ProcessCpuSeconds();
  const auto start = Clock::now();
  connection.Exec("BEGIN");
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const auto table_start = Clock::now();
    std::string names, placeholders;
    for (const std::string& column : tables[t].columns) {
      names += (names.empty() ? "" : ", ") + Quoted(column);
      placeholders += placeholders.empty() ? "?" : ", ?";
    }
    const std::string sql =
        "INSERT INTO " + Quoted(tables[t].table) + " (" + names + ") VALUES (" + placeholders + ")";
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK)
      connection.Fail("prepare");
    for (const std::vector<CValue>& row : values[t]) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (const auto* n = std::get_if<std::int64_t>(&row[i])) sqlite3_bind_int64(insert, at, *n);
        else if (const auto* r = std::get_if<double>(&row[i])) sqlite3_bind_double(insert, at, *r);
        else if (const auto* s = std::get_if<std::string>(&row[i]))
          sqlite3_bind_text(insert, at, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        else sqlite3_bind_null(insert, at);
      }
      if (sqlite3_step(insert) != SQLITE_DONE) {
        sqlite3_finalize(insert);
        connection.Fail("insert");
      }
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    times.per_table.push_back(seconds(table_start, Clock::now()));
  }
  connection.Exec("COMMIT");
  times.total = seconds(start, Clock::now());
  times.cpu = ProcessCpuSeconds() - cpu_start;
  return times;
}

}  // namespace kit::bench
