#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "tools/migrate/platform_io.h"
#include "transfer/file_names.h"
#include "transfer/native_file.h"

namespace kit::migrate::platform {

namespace {

// GetConsoleMode succeeds only on console handles, so a stream redirected to a file or pipe gives
// false.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

// The errno of a failed file function, as the C runtime gives it.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    // Codes not listed become a general I/O error, so a failure never turns into 0, which callers
    // read as success.
    default:
      return EIO;
  }
}

}  // namespace

bool GuardStandardStreams() {
  bool output_closed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) != -1) continue;
    if (fd == 1) output_closed = true;
    const int null = ::_open("NUL", _O_RDWR | _O_BINARY);
    // When the null device opened as fd itself, it must stay open; closing it would free the slot
    // again.
    if (null >= 0 && null != fd) {
      ::_dup2(null, fd);
      ::_close(null);
    }
  }
  // The report's bytes as they are: no "\r" put before each "\n".
  ::_setmode(1, _O_BINARY);
  return output_closed;
}

int SyncIfAFile(int fd) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands the handle over as an integer
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  // Pipes and consoles have nothing to flush to a disk, so they count as success.
  if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK) return 0;
  return ::FlushFileBuffers(handle) ? 0 : ErrnoOf(::GetLastError());
}

void WriteStandardError(std::string_view utf8) {
  const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  if (IsConsole(handle)) {
    // The console shows the characters themselves, whatever its code page.
    const std::wstring text = WideFromUtf8Shown(utf8);
    DWORD written = 0;
    ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

bool StandardErrorIsATerminal() { return IsConsole(::GetStdHandle(STD_ERROR_HANDLE)); }

int SyncAndClose(int fd) {
  // The errno is saved before _close, which could overwrite it; a close error counts only if the
  // flush succeeded.
  int error = ::_commit(fd) != 0 ? errno : 0;
  if (::_close(fd) != 0 && error == 0) error = errno;
  return error;
}

int ReplaceWith(const std::string& from, const std::string& to) {
  // A link at to is replaced itself, not written through.
  if (::MoveFileExW(FileSystemPath(from).c_str(), FileSystemPath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return ErrnoOf(::GetLastError());
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::MoveFileExW(FileSystemPath(from).c_str(), FileSystemPath(to).c_str(),
                    MOVEFILE_WRITE_THROUGH))
    return 0;
  const DWORD error = ::GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : ErrnoOf(error);
}

void TakeModeOf(int, const std::optional<std::string>&) {}

// Opening a device never waits here.
int OpenDeviceForWriting(const std::string& path, bool) { return OpenNativeFile(path, O_WRONLY); }

bool IsDeviceName(const std::string& path) {
  if (path.starts_with("\\\\.\\") || path.starts_with("//./")) return true;
  // The name's stem, before any extension, blanks and colon: "nul", "Con.txt", "COM1:".
  std::string stem = FileNameText(FileSystemPath(path).filename());
  stem = stem.substr(0, stem.find_first_of(".: "));
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$")
    return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

namespace {

void (*g_on_stop)(int, const char*) = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const char* name = event == CTRL_C_EVENT       ? "Ctrl+C"
                     : event == CTRL_BREAK_EVENT ? "Ctrl+Break"
                                                 : "the console's closing";
  g_on_stop(static_cast<int>(STATUS_CONTROL_C_EXIT), name);
  // Windows ends the process once this returns from a closing: wait for the
  // run to end it first.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) ::Sleep(10000);
  return TRUE;
}

}  // namespace

void CatchStopSignals(void (*on_stop)(int exit_code, const char* name)) {
  g_on_stop = on_stop;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void RemoveFile(const std::string& path) { ::DeleteFileW(FileSystemPath(path).c_str()); }

int ProcessId() { return static_cast<int>(::GetCurrentProcessId()); }

LocalTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_s(&local, &now);
  // The zone's bias: UTC = local time + bias, in minutes (the C runtime's
  // strftime writes the zone's name for %z).
  TIME_ZONE_INFORMATION zone{};
  const DWORD which = ::GetTimeZoneInformation(&zone);
  // Bias is the zone's base, and the daylight or standard part is added to it. With Bias -60 and
  // DaylightBias -60, summer time gives -120, returned as 7200 seconds ahead of UTC.
  long bias = zone.Bias;
  if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  return {local, -bias * 60};
}

std::string MakeScratchFolder(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) return "";
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder =
        temp / FileSystemPath(prefix + std::to_string(::GetCurrentProcessId()) + "-" +
                              std::to_string(::GetTickCount64()) + "-" + std::to_string(attempt));
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return FileNameText(folder);
    // Only a name already taken is worth another attempt; any other error would recur under the
    // next name.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  // CreateDirectoryW does not set errno, yet the dry run builds its message from it.
  errno = EACCES;
  return "";
}

}  // namespace kit::migrate::platform

namespace kit::migrate::platform {

// A file opened without sharing is the lock: no other process can open it
// while this one holds it, and Windows closes it when the process ends.
int HoldLock(const std::string& path) {
  const HANDLE handle = ::CreateFileW(FileSystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

void ReleaseLock(int fd) { ::_close(fd); }

int CanWriteInFolder(const std::string& folder) {
  const std::filesystem::path probe =
      FileSystemPath(folder) /
      (L".mardo-migrate-probe-" + std::to_wstring(::GetCurrentProcessId()));
  const HANDLE handle = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOf(::GetLastError());
  ::CloseHandle(handle);
  return 0;
}

int CanWriteFile(const std::string& file) {
  const DWORD attributes = ::GetFileAttributesW(FileSystemPath(file).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return ErrnoOf(::GetLastError());
  return (attributes & FILE_ATTRIBUTE_READONLY) ? EACCES : 0;
}

int LockFolder(const std::string& folder) {
  const std::filesystem::path file = FileSystemPath(folder) / L".mardo-migrate-in-use";
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Held open by another run, or about to go with its closing.
    const DWORD error = ::GetLastError();
    errno = error == ERROR_SHARING_VIOLATION || error == ERROR_DELETE_PENDING ? EWOULDBLOCK
                                                                              : ErrnoOf(error);
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

bool LockIsFree(const std::string& path) {
  const HANDLE handle = ::CreateFileW(FileSystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

}  // namespace kit::migrate::platform
