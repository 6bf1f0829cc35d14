// The strict floor of the automatic import: the very rows it stored,
// inserted again into an empty Mardo.db through SQLite's C API alone, as a
// plain C program would: one BEGIN IMMEDIATE, one INSERT prepared per table,
// every value bound by position, texts as UTF-8, one commit. The connection
// is opened as travin opens its own (no memory statistics, no mutex, the
// 256 MiB page cache: bench_connection.h). The values are in SQLite's own
// forms before the clock starts (imported_rows.h).
#pragma once

#include <filesystem>
#include <vector>

#include "bench/import/imported_rows.h"

namespace kit::bench {

struct FloorTimes {
  double total = 0;               // from the start of the transaction to its commit
  double cpu = 0;                 // the CPU time (user + system) of the same stretch
  std::vector<double> per_table;  // each table's inserts, in the order given
};

// The CPU time (user + system) this process has used so far, in seconds.
double ProcessCpuSeconds();

// Inserts every row into folder/Mardo.db, which must be empty, and times it.
// Throws std::runtime_error on a database error.
FloorTimes TimeCApiBulkInsert(const std::filesystem::path& folder,
                              const std::vector<TableRows>& tables);

// Counts the syncs (fsync, fdatasync) SQLite asks of the files of every
// connection opened after it is installed: a shim over the default VFS,
// made the default. Installed once per process, before anything else
// starts SQLite.
void InstallSyncCounter();
long SyncCount();

}  // namespace kit::bench
