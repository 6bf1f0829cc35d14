// A disk that fails on command, below SQLite: a VFS that hands every call to
// the system's own and, while a fault is set, refuses every write with that
// fault's result code, as a full or failing disk does. Installed as the
// default VFS, it serves every connection opened after it in this process,
// travin's included.
#pragma once

namespace kit::e2e {

// Installs it (once per process); connections opened before keep their VFS.
void InstallFaultyDisk();

// From now on every write fails with result_code (SQLITE_FULL,
// SQLITE_IOERR_WRITE, ...); 0 lets writes through again.
void SetWriteFault(int result_code);

}  // namespace kit::e2e
