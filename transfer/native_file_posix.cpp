/*
 * Turns names with backslashes into POSIX paths and wraps the system's file calls, whose errno is
 * left for the caller. Both opens share one helper, and their descriptors stay non-blocking until
 * MakeBlocking.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "transfer/native_file.h"
#include "transfer/record_file.h"

namespace kit {

std::string NativePath(const std::string& dos_name) {
  std::string path = dos_name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string MessagePath(std::string_view folder_text, std::string_view file_name) {
  // Folder "in\sub\" and file "\a.dta" give "in/sub/a.dta"; a folder that is empty or only slashes
  // gives "/a.dta".
  std::string path = NativePath(std::string(folder_text));
  while (!path.empty() && path.back() == '/') path.pop_back();
  while (file_name.starts_with('\\')) file_name.remove_prefix(1);
  return path + '/' + std::string(file_name);
}

namespace {
int OpenWithOwnFlags(const std::string& path, int flags, mode_t permitted) {
  // Without O_NONBLOCK, opening a FIFO to read would wait for a writer; permitted counts only when
  // O_CREAT makes the file.
  return ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, permitted);
}
}  // namespace

int OpenNativeFile(const std::string& path, int flags) {
  return OpenWithOwnFlags(path, flags, 0666);
}

int OpenNativeFileNotALink(const std::string& path, int flags, unsigned permitted) {
  return OpenWithOwnFlags(path, flags | O_NOFOLLOW, static_cast<mode_t>(permitted));
}

bool StatNative(const std::string& path, struct stat& status) {
  return ::stat(path.c_str(), &status) == 0;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  // stat() would follow the link and so never report one.
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool NameCount(int fd, std::uint64_t& names) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  names = st.st_nlink;
  return true;
}

bool MakeBlocking(int fd) { return ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0; }

ssize_t WriteNative(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

}  // namespace kit
