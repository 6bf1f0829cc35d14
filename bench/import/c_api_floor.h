// The honest floor of the automatic import: the rows it produced, inserted
// again into an empty Mardo.db through SQLite's C API alone, as a plain C
// program would (one statement prepared per table, every value bound by
// position, texts as UTF-8, all in one transaction). The values are in
// SQLite's own forms before the clock starts.
#pragma once

#include <filesystem>
#include <vector>

#include "bulk_insert_floor.h"

namespace kit::bench {

// Inserts every row into folder/Mardo.db, which must be empty, and times it.
// Throws std::runtime_error on a database error.
FloorTimes TimeCApiBulkInsert(const std::filesystem::path& folder,
                              const std::vector<TableRows>& tables);

// Counts the syncs (fsync, fdatasync) SQLite asks of the files of every
// connection opened after it is installed: a shim over the default VFS,
// made the default. Installed once per process.
void InstallSyncCounter();
long SyncCount();

}  // namespace kit::bench
