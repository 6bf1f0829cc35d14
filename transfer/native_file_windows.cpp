#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <winerror.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "native_file.h"
#include "record_file.h"

namespace kit {

// Windows reads both separators itself: the name stays as the user typed it.
std::string NativePath(const std::string& dos_name) { return dos_name; }

// Without O_BINARY every CR LF would be read as LF and a byte 26 as the end
// of the file: records would shift and end short.
int OpenNativeFile(const std::string& path, int flags) {
  return ::_open(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// Opening a file on Windows never waits for a writer, as a FIFO does on POSIX.
bool MakeBlocking(int) { return true; }

// The C runtime does not say "disk full" the POSIX way in every case (as
// measured under Wine on a full file system):
// - a write that finds no room at all fails with ERROR_DISK_FULL in
//   _doserrno, errno ENOSPC;
// - a write that finds room for only part of its bytes: Wine's msvcrt stores
//   that part, then fails with errno EINVAL and no system error (_doserrno 0,
//   as no system call failed). A disk file takes fewer bytes than asked only
//   when there is no room for more;
// - ERROR_HANDLE_DISK_FULL, the other "disk full" of Windows, is not in
//   msvcrt's table of system errors, which makes it EINVAL.
// These are the only EINVAL without a system error here: the data is never
// null and the file is binary. Any other EINVAL keeps its system error and
// stays EINVAL.
ssize_t WriteNative(int fd, const void* data, std::size_t size) {
  const int written =
      ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
  if (written < 0 && errno == EINVAL &&
      (_doserrno == 0 || _doserrno == ERROR_HANDLE_DISK_FULL || _doserrno == ERROR_DISK_FULL))
    errno = ENOSPC;
  return written;
}

}  // namespace kit
