/*
 * Replays rows held in memory into a database through prepared SQLite statements and times it, and
 * separately counts file syncs through a VFS laid over the default one. InstallSyncCounter saves
 * the old default in base_vfs and registers an altered copy. From then on CountedOpen wraps the
 * files opened through that copy, and their xSync raises sync_count, which SyncCount reads. The
 * two halves share no variables.
 */
#include "bench/import/c_api_floor.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <variant>

#include "bench/import/bench_connection.h"
#include "importer/db/sql_error.h"
#include "importer/db/sql_values.h"
#include "importer/db/sqlite_connection.h"

namespace kit::bench {

namespace {

// Call it right after the failing call: sqlite3_errmsg describes the latest call on db, so another
// one in between could replace the message.
[[noreturn]] void Fail(sqlite3* db, const char* what) {
  throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db, sql);
}

// Binds value at position (from 1); its text or bytes stay where they are
// until the statement has run.
void BindCell(sqlite3_stmt* statement, int position, const CellValue& value) {
  // The alternatives are tried in turn, and whatever is no integer, real, text or blob is stored
  // as NULL.
  if (const auto* n = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(statement, position, *n);
  } else if (const auto* r = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, position, *r);
  } else if (const auto* text = std::get_if<OwnedText>(&value)) {
    sqlite3_bind_text(statement, position, text->utf8.data(), static_cast<int>(text->utf8.size()),
                      SQLITE_STATIC);
  } else if (const auto* blob = std::get_if<OwnedBlob>(&value)) {
    sqlite3_bind_blob(statement, position, blob->bytes.data(), static_cast<int>(blob->bytes.size()),
                      SQLITE_STATIC);
  } else {
    sqlite3_bind_null(statement, position);
  }
}

// --- The sync counter ----------------------------------------------------------

std::atomic<long> sync_count{0};
sqlite3_vfs* base_vfs = nullptr;

// A file of the shim: the base VFS's file follows its methods pointer.
struct CountedFile {
  // Must stay the first member: SQLite holds a sqlite3_file pointer to it, which Counted casts
  // back to the whole CountedFile.
  sqlite3_file shim;
  const sqlite3_io_methods* base_methods;
  // Each file carries its own method table, which lives exactly as long as the memory SQLite
  // allotted to the file.
  sqlite3_io_methods methods;
  sqlite3_file* Base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CountedFile* Counted(sqlite3_file* file) { return reinterpret_cast<CountedFile*>(file); }

int CountedSync(sqlite3_file* file, int flags) {
  // Counted before the base sync runs, so a sync that fails counts too.
  ++sync_count;
  CountedFile* counted = Counted(file);
  return counted->base_methods->xSync(counted->Base(), flags);
}

// Every method but xSync passes the base file on.
template <auto Member, typename... Args>
int Forward(sqlite3_file* file, Args... args) {
  // Member selects the base table's function pointer at compile time. Args must match that entry's
  // parameters exactly, because the instantiation itself is stored in the method table.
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
  // Null methods tell SQLite that there is nothing to close. They stay null if the base open
  // fails, and are set only once the wrapper's table is complete.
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
  counted->methods.xCheckReservedLock = Forward<&sqlite3_io_methods::xCheckReservedLock, int*>;
  counted->methods.xFileControl = Forward<&sqlite3_io_methods::xFileControl, int, void*>;
  counted->methods.xSectorSize = Forward<&sqlite3_io_methods::xSectorSize>;
  counted->methods.xDeviceCharacteristics = Forward<&sqlite3_io_methods::xDeviceCharacteristics>;
  counted->shim.pMethods = &counted->methods;
  return rc;
}

sqlite3_vfs counting_vfs;

}  // namespace

void InstallSyncCounter() {
  // A second installation would find the shim itself as the default and make it its own base, so
  // that CountedOpen would call itself without end.
  if (base_vfs) return;
  // SQLite is set up for the whole process only before its first use.
  ConfigureSqlite();
  base_vfs = sqlite3_vfs_find(nullptr);
  if (!base_vfs) throw std::runtime_error("SQLite has no default VFS");
  counting_vfs = *base_vfs;
  counting_vfs.iVersion = 1;
  counting_vfs.zName = "kit-sync-counter";
  // SQLite allocates szOsFile bytes per file, so this must cover the wrapper and, straight after
  // it, the base VFS's own file, where Base() looks.
  counting_vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + base_vfs->szOsFile;
  counting_vfs.pNext = nullptr;
  counting_vfs.xOpen = CountedOpen;
  if (sqlite3_vfs_register(&counting_vfs, 1) != SQLITE_OK)
    throw std::runtime_error("cannot install the sync counter");
}

// A running total for the process; for one stretch of work, subtract the value read before it.
long SyncCount() { return sync_count.load(); }

// Covers all threads of the process. For example, tv_sec 2 and tv_nsec 500000000 give 2.5.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

FloorTimes TimeCApiBulkInsert(const std::filesystem::path& folder,
                              const std::vector<TableRows>& tables) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  // Opened before either clock is read, so opening the file and setting its page cache are not in
  // the times.
  BenchConnection connection(folder);
  sqlite3* db = connection.get().handle();
  FloorTimes times;
  const double cpu_start = ProcessCpuSeconds();
  const auto start = Clock::now();
  // Takes the write lock at once, so a locked database fails here and not at the first insert.
  Exec(db, "BEGIN IMMEDIATE");
  for (const TableRows& table : tables) {
    const auto table_start = Clock::now();
    std::string names, placeholders;
    for (const std::string& column : table.columns) {
      // Columns IdNo and Name give two quoted names and the placeholders "?, ?"; the value at
      // index 0 is then bound at position 1.
      names += (names.empty() ? "" : ", ") + QuotedIdentifier(column);
      placeholders += placeholders.empty() ? "?" : ", ?";
    }
    std::string sql = "INSERT INTO " + QuotedIdentifier(table.table);
    sql.append(" (").append(names).append(") VALUES (").append(placeholders).append(")");
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) Fail(db, "prepare");
    for (const std::vector<CellValue>& row : table.rows) {
      // Each row needs one value per column, in column order: sqlite3_reset keeps old bindings, so
      // a shorter row would repeat the previous row's last values.
      for (std::size_t i = 0; i < row.size(); ++i)
        BindCell(insert, static_cast<int>(i) + 1, row[i]);
      if (sqlite3_step(insert) != SQLITE_DONE) {
        // Fail does not return, so the statement is released first; sqlite3_finalize leaves the
        // step's error on db for the message.
        sqlite3_finalize(insert);
        Fail(db, "insert");
      }
      // SQLite refuses new bindings on a statement that has been stepped and not reset.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Includes building and preparing the statement but not the commit, so these times add up to
    // less than total.
    times.per_table.push_back(seconds(table_start, Clock::now()));
  }
  Exec(db, "COMMIT");
  times.total = seconds(start, Clock::now());
  times.cpu = ProcessCpuSeconds() - cpu_start;
  return times;
}

}  // namespace kit::bench
