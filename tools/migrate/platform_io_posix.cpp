/*
 * Wraps the POSIX calls a run needs for its streams, files, signals and locks, mostly giving
 * failures back as errno values with 0 for success. A new file passes through TakeModeOf and
 * SyncAndClose before ReplaceWith or RenameNoReplace gives it its final name, so its bytes are
 * synced before that name leads to them. The locks are flock locks tied to the descriptor handed
 * back, and closing it lets them go.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tools/migrate/platform_io.h"

namespace kit::migrate::platform {

namespace {

// The rename itself is on disk only once its folder is.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  [[maybe_unused]] const int synced = ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool GuardStandardStreams() {
  // With SIGPIPE ignored, a write to a pipe without a reader fails with EPIPE instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  bool output_closed = false;
  // Upwards, because open takes the lowest free descriptor: with 0 and 1 closed, the first
  // /dev/null lands on 0 and the second on 1, with no dup2 needed.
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
  // Pipes and terminals have nothing to sync, and EINVAL means the descriptor does not support it;
  // both count as success, as does a failed fstat.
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
  // The first error wins: a failed close does not hide why the sync failed.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

int ReplaceWith(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  const std::filesystem::path folder = std::filesystem::path(to).parent_path();
  // A bare name such as "report.txt" has an empty parent, so the current folder is synced.
  SyncFolder(folder.empty() ? std::string(".") : folder.string());
  return 0;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors lead to the fallback; EEXIST, for one, goes straight back to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a second name made where none may be,
  // then the first removed.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

void TakeModeOf(int fd, const std::optional<std::string>& like) {
  if (!like) {
    // The umask can only be read by setting it: read once, set back at once.
    static const mode_t umask = [] {
      const mode_t mask = ::umask(077);
      ::umask(mask);
      return mask;
    }();
    // A umask of 022 gives 0644.
    [[maybe_unused]] const int changed = ::fchmod(fd, 0666 & ~umask);
    return;
  }
  struct stat st {};
  if (::stat(like->c_str(), &st) != 0) return;
  // The owner first: a change of owner may clear bits set before it.
  [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
  // The mask leaves out the set-user-ID, set-group-ID and sticky bits.
  [[maybe_unused]] const int changed = ::fchmod(fd, st.st_mode & 0777);
}

int OpenDeviceForWriting(const std::string& path, bool wait) {
  // Without waiting, a FIFO that has no reader fails at once with ENXIO; O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (wait ? 0 : O_NONBLOCK));
  // Its writes wait as any writes do.
  if (fd >= 0 && !wait) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool IsDeviceName(const std::string&) { return false; }

namespace {

void (*g_on_stop)(int, const char*) = nullptr;

void OnStopSignal(int signal) {
  const char* name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
  // The shell's convention for a death by signal: SIGTERM, 15, gives 143.
  g_on_stop(128 + signal, name);
}

}  // namespace

void CatchStopSignals(void (*on_stop)(int exit_code, const char* name)) {
  // Set before the handlers are installed, since OnStopSignal calls it unchecked.
  g_on_stop = on_stop;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait for a reader or a lock ends
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal ignored by who started the command (nohup, a background job
    // of a script) stays ignored.
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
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
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) {
    // temp_directory_path reports through ec, so errno is set here for the caller.
    errno = ENOENT;
    return "";
  }
  std::string name = (temp / (prefix + "XXXXXX")).string();
  // mkdtemp writes the chosen letters over the X's in name itself, which then holds the real path.
  return ::mkdtemp(name.data()) ? name : "";
}

}  // namespace kit::migrate::platform

namespace kit::migrate::platform {

int HoldLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void ReleaseLock(int fd) { ::close(fd); }

int CanWriteInFolder(const std::string& folder) {
  // Making an entry in a folder takes both write and search permission.
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int CanWriteFile(const std::string& file) { return ::access(file.c_str(), W_OK) == 0 ? 0 : errno; }

int LockFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  // Kept across close, which may overwrite it.
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

// Takes the lock for a moment to find out, so the answer may be outdated on return; a file that
// cannot be opened, or is not there, counts as not free.
bool LockIsFree(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace kit::migrate::platform
