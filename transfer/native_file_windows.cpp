#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "native_file.h"
#include "record_file.h"

namespace kit {

namespace {

// The errno that the C runtime's own open gives for a failure of
// CreateFileA, so that an open made here fails as one made by _open.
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

// Without O_BINARY every CR LF would be read as LF and a byte 26 as the end
// of the file: records would shift and end short.
int OpenNativeFile(const std::string& path, int flags) {
  return ::_open(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// _open follows a reparse point, so the file is opened by CreateFileA, which
// with FILE_FLAG_OPEN_REPARSE_POINT opens the point itself (and creates
// nothing where it points), with the sharing of _open and a handle that is
// not inherited. Binary, as every descriptor of OpenNativeFile.
int OpenNativeFileNotALink(const std::string& path, int flags) {
  const HANDLE handle = ::CreateFileA(
      path.c_str(), AccessOf(flags), FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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

bool IsLink(const std::string& path) { return HasReparsePoint(::GetFileAttributesA(path.c_str())); }

// Opening a file on Windows never waits for a writer, as a FIFO does on POSIX.
bool MakeBlocking(int) { return true; }

}  // namespace kit
