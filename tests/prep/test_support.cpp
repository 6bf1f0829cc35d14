/*
 * Runs programs as child processes under test control, and provides a watchdog and a small tmpfs
 * for tests of blocking and full disks. A ChildProcess forks with three pipes; Collect moves what
 * arrives on the two output pipes into result_, and both WaitForOutput and Finish are built on it.
 * Finish closes the input, drains the output and reaps the child, after which the destructor has
 * no process left to kill. As root, a child can drop to user nobody so that file permissions apply
 * to it. The Watchdog works through a flag shared by the whole process.
 */
#include "tests/prep/test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace kit::prep::testing {

namespace fs = std::filesystem;

namespace {

// rwxr-xr-x: every user may read and run, only the owner may change.
constexpr fs::perms kOwnerChangesEveryoneRuns = fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec;

struct Unprivileged {
  uid_t uid;
  gid_t gid;
};

// The user "nobody", looked up once: not in the child, where a lookup after
// fork is not safe.
const Unprivileged* Nobody() {
  static const std::optional<Unprivileged> nobody = []() -> std::optional<Unprivileged> {
    const passwd* entry = ::getpwnam("nobody");
    if (entry == nullptr) return std::nullopt;
    return Unprivileged{entry->pw_uid, entry->pw_gid};
  }();
  return nobody ? &*nobody : nullptr;
}

// In the child: gives up root for good.
bool BecomeUnprivileged(const Unprivileged& user) {
  // The order matters: setgroups and setgid need the root rights that setuid gives up, so setuid
  // comes last.
  return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

// For the child between fork and exec: a plain write, nothing that allocates.
void WriteToError(const std::string& text) {
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

// The handler may interrupt any code, so it does no more than set a flag of the type that the
// language allows a handler to write.
volatile sig_atomic_t g_watchdog_fired = 0;

void WatchdogFires(int) { g_watchdog_fired = 1; }
}  // namespace

std::string WhyNoUnprivilegedChild() {
  // Without root, file permissions already apply to this process and its children.
  if (::geteuid() != 0) return "";
  static const std::string why = [] {
    // This call also does the lookup before the fork, so that the child below finds the stored
    // result.
    if (Nobody() == nullptr) return std::string("this system has no user nobody");
    const pid_t pid = ::fork();
    if (pid < 0) return std::string("fork failed");
    // The change is tried in a child because this process could not undo it. _exit leaves out the
    // exit handlers and the buffered output that the child inherited from the test.
    if (pid == 0) ::_exit(BecomeUnprivileged(*Nobody()) ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0
               ? std::string()
               : std::string("this process may not change to user nobody");
  }();
  return why;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           bool run_as_nobody) {
  const Unprivileged* drop_to = nullptr;
  std::string started = program;
  // A process that is not root runs the program directly, as its own user.
  if (run_as_nobody && ::geteuid() == 0) {
    drop_to = Nobody();
    if (drop_to == nullptr) throw std::runtime_error("no user nobody to run " + program + " as");
    program_copy_ = std::make_unique<ScratchFolder>("program", kOwnerChangesEveryoneRuns);
    started = (program_copy_->path() / fs::path(program).filename()).string();
    fs::copy_file(program, started);
    fs::permissions(started, kOwnerChangesEveryoneRuns);
  }
  const std::string cannot_change_user = "cannot run " + program + " as user nobody\n";
  const std::string cannot_start = "cannot start " + started + "\n";
  // Built before the fork: the child of a process with threads must not
  // allocate.
  std::vector<char*> argv;
  // argv points into started and args, which stay alive until execv. The casts are needed because
  // execv takes char* without const; it does not change the strings.
  argv.push_back(const_cast<char*>(started.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int in[2], out[2], err[2];
  // O_CLOEXEC closes these descriptors at execv, while the copies made by dup2 stay open.
  // Otherwise the program would itself hold the writing end of its input and would not see the
  // input end.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    if (drop_to != nullptr && !BecomeUnprivileged(*drop_to)) {
      WriteToError(cannot_change_user);
      ::_exit(126);
    }
    ::execv(started.c_str(), argv.data());
    // Reached just when execv has failed, since on success it does not return.
    WriteToError(cannot_start);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The parent has closed its copies of the child's ends, so a read from out_ or err_ can report
  // the end of output once the writers are gone.
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
  // A child that stops reading must not stop the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  // Finish sets pid_ to -1, so a child that was already waited for is not signalled: its number
  // may belong to another process by then. The wait after the kill leaves no zombie.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  for (int fd : {in_, out_, err_})
    if (fd >= 0) ::close(fd);
}

void ChildProcess::WriteInput(const std::string& bytes) {
  std::size_t done = 0;
  // write may take fewer bytes than it was given, so the loop goes on from done.
  while (done < bytes.size()) {
    const ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the child no longer reads
    done += static_cast<std::size_t>(n);
  }
}

void ChildProcess::CloseInput() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

// Polls the output streams that are still open, with sinks[i] as the buffer for fds[i]. The result
// is false when both have ended, on a timeout or when poll fails, and true when a stream had data
// or reached its end.
bool ChildProcess::Collect(int timeout_ms) {
  pollfd fds[2];
  nfds_t count = 0;
  std::string* sinks[2];
  if (out_ >= 0) {
    fds[count] = {out_, POLLIN, 0};
    sinks[count++] = &result_.out;
  }
  if (err_ >= 0) {
    fds[count] = {err_, POLLIN, 0};
    sinks[count++] = &result_.err;
  }
  if (count == 0) return false;
  if (::poll(fds, count, timeout_ms) <= 0) return false;
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents == 0) continue;
    char bytes[65536];
    const ssize_t n = ::read(fds[i].fd, bytes, sizeof bytes);
    if (n > 0) {
      sinks[i]->append(bytes, static_cast<std::size_t>(n));
    } else {
      // A read of 0 is the end of the stream, and an error is treated the same way. Setting the
      // member to -1 keeps later calls from polling it.
      int& fd = fds[i].fd == out_ ? out_ : err_;
      ::close(fd);
      fd = -1;
    }
  }
  return true;
}

bool ChildProcess::WaitForOutput(const std::string& text, int timeout_ms) {
  // The deadline is fixed once, so output that trickles in does not lengthen the wait: after 3 of
  // 10 seconds, Collect gets about 7000 ms.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (result_.out.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0 || !Collect(static_cast<int>(left))) return false;
  }
  return true;
}

void ChildProcess::Signal(int signal_number) { ::kill(pid_, signal_number); }

ProcessResult ChildProcess::Finish() {
  // A program that reads to the end of its input would not exit while this pipe is open.
  CloseInput();
  while (Collect(60000)) {
  }
  // The loop ends both at the end of output and on a timeout. A stream that is still open tells
  // the second case.
  if (out_ >= 0 || err_ >= 0) ::kill(pid_, SIGKILL);  // no output for a minute: hung
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child killed by SIGKILL, signal 9, is reported as 137.
  result_.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result_;
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, bool run_as_nobody) {
  ChildProcess child(program, args, run_as_nobody);
  child.WriteInput(input);
  return child.Finish();
}

Watchdog::Watchdog(unsigned seconds) {
  // Clears what an earlier Watchdog may have left, before the new alarm can fire.
  g_watchdog_fired = 0;
  struct sigaction fires {};
  fires.sa_handler = WatchdogFires;
  sigemptyset(&fires.sa_mask);
  fires.sa_flags = 0;  // no SA_RESTART: the waiting call returns EINTR
  ::sigaction(SIGALRM, &fires, &saved_);
  ::alarm(seconds);
}

// The alarm is cancelled before the old handler returns, since a late SIGALRM under the default
// action would end the test program.
Watchdog::~Watchdog() {
  ::alarm(0);
  ::sigaction(SIGALRM, &saved_, nullptr);
}

bool Watchdog::fired() const { return g_watchdog_fired != 0; }

SmallFileSystem::SmallFileSystem(const std::string& tag) : folder_(tag) {
  // A refused mount is no error here: mounted_ stays false and the caller decides whether to skip.
  mounted_ = ::mount("kit-small", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     "size=4m,mode=0777") == 0;
}

// A plain unmount fails while a file in it is still open. MNT_DETACH then takes the file system
// out of the tree at once, so that folder_, destroyed after this body, can remove its folder.
SmallFileSystem::~SmallFileSystem() {
  if (mounted_ && ::umount(folder_.path().c_str()) != 0)
    ::umount2(folder_.path().c_str(), MNT_DETACH);
}

struct statvfs SmallFileSystem::Status() const {
  struct statvfs st {};
  ::statvfs(folder_.path().c_str(), &st);
  return st;
}

void SmallFileSystem::FillUntilFree(std::uint64_t blocks) const {
  const std::uint64_t free = FreeBlocks();
  // Checked before the subtraction below, which is unsigned and would wrap to a huge size.
  ASSERT_GE(free, blocks) << "the file system is too small for the case";
  // With 10 blocks free and 3 to be left, this writes 7 blocks. The check that follows proves that
  // the file took exactly that room.
  WriteWholeFile((path() / "Vol").string(), ByteVector((free - blocks) * BlockSize(), 'x'));
  ASSERT_EQ(FreeBlocks(), blocks) << "the file system gives out room other than by blocks";
}

void SmallFileSystem::Free() const { std::filesystem::remove(path() / "Vol"); }

bool MayMountAFileSystem() {
  // Mounts a file system once as a trial; the temporary unmounts it at the end of this statement,
  // and later calls reuse the answer.
  static const bool may = SmallFileSystem("probe").mounted();
  return may;
}

}  // namespace kit::prep::testing
