#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>

#include "transfer/file_names.h"
#include "transfer/native_file.h"
#include "transfer/record_file.h"

namespace kit {

namespace {

// The system's name of path; nothing, with errno ENOENT, for text that is
// not UTF-8, which names no file.
std::optional<std::wstring> WidePath(const std::string& path) {
  std::optional<std::wstring> wide = WideFromUtf8(path);
  if (!wide) errno = ENOENT;
  return wide;
}

// The errno that the C runtime's own open gives for a failure of
// CreateFileW, so that an open made here fails as one made by _wopen.
int ErrnoOfOpen(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CANNOT_MAKE:
    case ERROR_DRIVE_LOCKED:
      return EACCES;
    default:
      // From a write-protected disk to a sharing violation: the runtime's
      // "access denied" range.
      return error >= ERROR_WRITE_PROTECT && error <= ERROR_SHARING_BUFFER_EXCEEDED ? EACCES
                                                                                    : EINVAL;
  }
}

DWORD AccessOf(int flags) {
  if (flags & _O_RDWR) return GENERIC_READ | GENERIC_WRITE;
  return (flags & _O_WRONLY) ? GENERIC_WRITE : GENERIC_READ;
}

DWORD DispositionOf(int flags) {
  if (!(flags & _O_CREAT)) return OPEN_EXISTING;
  return (flags & _O_EXCL) ? CREATE_NEW : OPEN_ALWAYS;
}

bool HasReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

// Windows reads both separators itself: the name stays as the user typed it.
std::string NativePath(const std::string& dos_name) { return dos_name; }

std::string MessagePath(std::string_view folder_text, std::string_view file_name) {
  return std::string(folder_text) + std::string(file_name);
}

// Without O_BINARY every CR LF would be read as LF and a byte 26 as the end
// of the file: records would shift and end short.
int OpenNativeFile(const std::string& path, int flags) {
  const std::optional<std::wstring> wide = WidePath(path);
  if (!wide) return -1;
  return ::_wopen(wide->c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// _wopen follows a reparse point, so the file is opened by CreateFileW, which
// with FILE_FLAG_OPEN_REPARSE_POINT opens the point itself (and creates
// nothing where it points), with the sharing of _wopen and a handle that is
// not inherited. Binary, as every descriptor of OpenNativeFile. A file made
// gets the permissions its folder passes on: Windows has no permission bits.
int OpenNativeFileNotALink(const std::string& path, int flags, unsigned /*permitted*/) {
  const std::optional<std::wstring> wide = WidePath(path);
  if (!wide) return -1;
  const HANDLE handle = ::CreateFileW(
      wide->c_str(), AccessOf(flags), FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      DispositionOf(flags), FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfOpen(::GetLastError());
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info);
  if (!known || HasReparsePoint(info.dwFileAttributes)) {
    errno = known ? ELOOP : ErrnoOfOpen(::GetLastError());
    ::CloseHandle(handle);
    return -1;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

// struct stat is struct _stat64 here (_FILE_OFFSET_BITS=64): 64-bit sizes.
bool StatNative(const std::string& path, struct stat& status) {
  const std::optional<std::wstring> wide = WidePath(path);
  return wide && ::_wstat64(wide->c_str(), &status) == 0;
}

bool IsLink(const std::string& path) {
  const std::optional<std::wstring> wide = WideFromUtf8(path);
  return wide && HasReparsePoint(::GetFileAttributesW(wide->c_str()));
}

// From the handle behind fd: the C runtime's st_nlink is not to be relied on.
bool NameCount(int fd, std::uint64_t& names) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands the handle over as an integer
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) {
    errno = ErrnoOfOpen(::GetLastError());
    return false;
  }
  names = info.nNumberOfLinks;
  return true;
}

// Opening a file on Windows never waits for a writer, as a FIFO does on POSIX.
bool MakeBlocking(int) { return true; }

// The C runtime does not say "disk full" the POSIX way in every case (as
// measured under Wine on a full file system):
// - a write that finds no room at all fails with ERROR_DISK_FULL in
//   _doserrno, errno ENOSPC;
// - a write that finds room for only part of its bytes: Wine's msvcrt stores
//   that part, then fails with the errno of the thread's last system error,
//   though no system call failed. That error is whatever an earlier call
//   left (a GetConsoleMode on a file gives EBADF), so it is cleared first:
//   then the write fails with errno EINVAL and no system error (_doserrno
//   0). A disk file takes fewer bytes than asked only when there is no room
//   for more;
// - ERROR_HANDLE_DISK_FULL, the other "disk full" of Windows, is not in
//   msvcrt's table of system errors, which makes it EINVAL.
// These are the only EINVAL without a system error here: the data is never
// null and the file is binary. Any other EINVAL keeps its system error and
// stays EINVAL.
ssize_t WriteNative(int fd, const void* data, std::size_t size) {
  ::SetLastError(ERROR_SUCCESS);
  const int written =
      ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
  if (written < 0 && errno == EINVAL &&
      (_doserrno == 0 || _doserrno == ERROR_HANDLE_DISK_FULL || _doserrno == ERROR_DISK_FULL))
    errno = ENOSPC;
  return written;
}

}  // namespace kit
