#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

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

}  // namespace kit
