/*
 * Wraps the system's VFS: Open puts a FaultyFile in the memory SQLite hands it, and the methods in
 * kMethods unpack the real file from it and pass the call on. Only Write looks at write_fault
 * first, so SetWriteFault takes effect at once, also on files already open. InstallFaultyDisk must
 * run before the connections that are to feel the fault are opened.
 */
#include "tests/e2e/faulty_disk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>

namespace kit::e2e {
namespace {

std::atomic<int> write_fault{0};
// Null until InstallFaultyDisk has run, which makes it the mark of an earlier installation too;
// Open relies on it.
sqlite3_vfs* system_vfs = nullptr;

// A file of the faulty disk: the system's file, after the methods.
struct FaultyFile {
  // Must stay first: SQLite knows a file only as a sqlite3_file*, and Real casts that pointer back
  // to the whole struct.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }

int Close(sqlite3_file* file) {
  sqlite3_file* real = Real(file);
  const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  std::free(real);
  return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // Nothing of a refused write reaches the real file; Truncate and Sync still pass. Zero can mean
  // no fault because SQLITE_OK is 0.
  if (const int fault = write_fault.load()) return fault;
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// Version 1 of the methods: no shared memory, so no WAL, which Mardo.db does
// not use.
const sqlite3_io_methods kMethods = {1,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  auto* faulty = reinterpret_cast<FaultyFile*>(file);
  // SQLite calls xClose after a failed xOpen if pMethods is set, so it stays null until all has
  // succeeded; otherwise Close would run on a freed file.
  faulty->base.pMethods = nullptr;
  // Zeroed, so that pMethods reads as null if the system's xOpen fails before setting it.
  faulty->real = static_cast<sqlite3_file*>(std::calloc(1, system_vfs->szOsFile));
  if (!faulty->real) return SQLITE_NOMEM;
  const int rc = system_vfs->xOpen(system_vfs, name, faulty->real, flags, out_flags);
  if (rc != SQLITE_OK) {
    if (faulty->real->pMethods) faulty->real->pMethods->xClose(faulty->real);
    std::free(faulty->real);
    return rc;
  }
  faulty->base.pMethods = &kMethods;
  return SQLITE_OK;
}

sqlite3_vfs faulty_vfs;

}  // namespace

void InstallFaultyDisk() {
  if (system_vfs) return;
  system_vfs = sqlite3_vfs_find(nullptr);
  faulty_vfs = *system_vfs;
  faulty_vfs.zName = "faulty-disk";
  // SQLite allocates this many bytes per file; the system's own file lives in the separate block
  // that Open allocates.
  faulty_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile));
  faulty_vfs.xOpen = Open;
  faulty_vfs.pNext = nullptr;
  sqlite3_vfs_register(&faulty_vfs, /*makeDflt=*/1);
}

void SetWriteFault(int result_code) { write_fault.store(result_code); }

}  // namespace kit::e2e
