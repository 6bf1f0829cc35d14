/*
 * Carries out the run's file, stream and clock work through POSIX calls, keeping no state between
 * them. To deliver a file durably, SyncAndClose must come before ReplaceWith: renamed first, the
 * final name could point at incomplete data after a crash. ReplaceWith then syncs the folder too.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform_io.h"

namespace kit::migrate::platform {

namespace {

// The rename itself is on disk only once its folder is.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The rename has already taken effect, so a failed sync is not reported.
  [[maybe_unused]] const int synced = ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool GuardStandardStreams() {
  std::signal(SIGPIPE, SIG_IGN);
  bool output_closed = false;
  // open takes the lowest free descriptor, so going upwards it normally lands on fd itself; dup2
  // covers the other case.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) output_closed = true;
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  return output_closed;
}

int SyncIfAFile(int fd) {
  struct stat st {};
  // EINVAL means the file cannot be synced at all, which counts as success.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fsync(fd) == 0 || errno == EINVAL)
    return 0;
  return errno;
}

void WriteStandardError(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

bool StandardErrorIsATerminal() { return ::isatty(STDERR_FILENO) == 1; }

int SyncAndClose(int fd) {
  int error = ::fsync(fd) != 0 ? errno : 0;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

int ReplaceWith(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  const std::filesystem::path folder = std::filesystem::path(to).parent_path();
  // A bare name such as "report.txt" has an empty parent, meaning the current folder.
  SyncFolder(folder.empty() ? std::string(".") : folder.string());
  return 0;
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

int ProcessId() { return static_cast<int>(::getpid()); }

LocalTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return {local, local.tm_gmtoff};
}

std::string MakeScratchFolder(const std::string& prefix) {
  // mkdtemp overwrites the six X's in place, so name then holds the real path.
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  return ::mkdtemp(name.data()) ? name : "";
}

}  // namespace kit::migrate::platform
