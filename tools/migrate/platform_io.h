// What mardo-migrate's files and console need of the system that differs
// between POSIX and Windows (platform_io_posix.cpp, platform_io_windows.cpp).
// Paths are the kit's file-name texts: bytes on POSIX, UTF-8 on Windows.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace kit::migrate::platform {

// Puts the null device where standard input, output or error is closed, so
// that no file opened later takes its place and receives the report, and
// sets standard output to bytes (no line-end translation). A reader that
// goes away early (a pipe into head) then fails a write instead of ending
// the program (SIGPIPE ignored). Returns whether standard output was closed.
// Call first in main.
bool GuardStandardStreams();

// Flushes what was written through fd to its disk when fd is a regular
// file (a network share may fail only then). 0, or the errno.
int SyncIfAFile(int fd);

// Writes UTF-8 text to standard error: a Windows console shows it as the
// characters they are, anything else gets the bytes.
void WriteStandardError(std::string_view utf8);
bool StandardErrorIsATerminal();

// Flushes what was written through fd to its disk, then closes fd. 0, or the
// errno of the first step that failed (fd is closed either way).
int SyncAndClose(int fd);

// Renames from over to, replacing a file or a link at to (never writing
// through it), and makes the rename last. 0, or the errno.
int ReplaceWith(const std::string& from, const std::string& to);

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
std::string MakeScratchFolder(const std::string& prefix);

}  // namespace kit::migrate::platform
