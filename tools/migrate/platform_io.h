// What mardo-migrate's files and console need of the system that differs
// between POSIX and Windows (platform_io_posix.cpp, platform_io_windows.cpp).
// Paths are the kit's file-name texts: bytes on POSIX, UTF-8 on Windows.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kit::migrate::platform {

// Puts the null device where standard input, output or error is closed, so
// that no file opened later takes its place and receives the report, and
// sets standard output to bytes (no line-end translation). A reader that
// goes away early (a pipe into head) then fails a write instead of ending
// the program (SIGPIPE ignored). Returns whether standard output was closed.
// Call first in main.
[[nodiscard]] bool GuardStandardStreams();

// Flushes what was written through fd to its disk when fd is a regular
// file (a network share may fail only then). 0, or the errno.
[[nodiscard]] int SyncIfAFile(int fd);

// Writes UTF-8 text to standard error: a Windows console shows it as the
// characters they are, anything else gets the bytes.
void WriteStandardError(std::string_view utf8);
bool StandardErrorIsATerminal();

// Flushes what was written through fd to its disk, then closes fd. 0, or the
// errno of the first step that failed (fd is closed either way).
[[nodiscard]] int SyncAndClose(int fd);

// Renames from over to, replacing a file or a link at to (never writing
// through it), and makes the rename last. 0, or the errno.
[[nodiscard]] int ReplaceWith(const std::string& from, const std::string& to);
// Renames from to to where nothing is at to: 0, EEXIST when something is
// (nothing changes then), or another errno.
[[nodiscard]] int RenameNoReplace(const std::string& from, const std::string& to);

// Gives the file open as fd the permission bits of the file at like, and
// its owner and group where the process may set them; with no like, the
// bits a new file gets here (0666 less the umask). On Windows nothing: the
// folder's inherited permissions apply, as to any file made there.
void TakeModeOf(int fd, const std::optional<std::string>& like);
// Opens a FIFO or device for writing, following links; with wait, a FIFO's
// open waits for its reader, else it fails with ENXIO when none is there.
// The descriptor, or -1 with errno set (EINTR: a signal came).
[[nodiscard]] int OpenDeviceForWriting(const std::string& path, bool wait);
// Whether path names one of the system's devices by a reserved name (NUL,
// CON, COM1, ... on Windows); false elsewhere, where devices are files.
bool IsDeviceName(const std::string& path);

// Calls on_stop when the process is asked to stop: SIGTERM, SIGINT or
// SIGHUP on POSIX, from the signal handler (system calls that wait then
// fail with EINTR; a signal ignored when the command started, as nohup
// does, stays ignored); Ctrl+C, Ctrl+Break or the console's closing on
// Windows, from the console's own thread (which, for a closing, waits then
// for the process to end). on_stop gets the exit code of a process stopped
// so and the stop's name; it must be safe to call from a signal handler.
void CatchStopSignals(void (*on_stop)(int exit_code, const char* name));

// Removes a file; nothing when there is none.
void RemoveFile(const std::string& path);

int ProcessId();

// The local time now, and how far it is ahead of UTC.
struct LocalTime {
  std::tm time;
  long seconds_ahead_of_utc;
};
LocalTime LocalTimeNow();

// Makes a new folder in the system's temporary folder, its name prefix and
// a unique ending. Its path, or empty with errno set.
[[nodiscard]] std::string MakeScratchFolder(const std::string& prefix);

// A lock held on the file at path (made if missing) while the process
// lives or until released: the descriptor, or -1. LockIsFree tells another
// process whether the file is there and nobody holds its lock.
[[nodiscard]] int HoldLock(const std::string& path);
void ReleaseLock(int fd);
bool LockIsFree(const std::string& path);

// Whether this process may make files in the folder that exists at path
// (0), or the errno that says why not; and whether it may write the file
// at path. Changes nothing on POSIX (access(2)); Windows tries a file that
// goes when closed.
[[nodiscard]] int CanWriteInFolder(const std::string& folder);
[[nodiscard]] int CanWriteFile(const std::string& file);

// A lock of the folder itself, held until released or the process ends,
// without waiting: the descriptor (for ReleaseLock), or -1 with errno
// EWOULDBLOCK when another process holds it, another errno when the folder
// takes none. POSIX locks the folder (flock); Windows holds a hidden file in
// it, opened without sharing and removed when closed.
[[nodiscard]] int LockFolder(const std::string& folder);

}  // namespace kit::migrate::platform
