// Helpers of the plinda tests that need POSIX: a child process with piped
// standard input, output and error, and a watchdog for code that must never
// wait. The scratch folders and whole files are in scratch_files.h.
#pragma once

#include <signal.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/prep/scratch_files.h"

namespace kit::prep::testing {

struct ProcessResult {
  int exit_code = -1;  // 128 + signal number when killed by a signal
  std::string out, err;
};

// Empty when a child started with run_as_nobody meets file permissions:
// always when this process is not root, and as root when the user "nobody"
// exists and this process may change to it. Otherwise the reason why not,
// for a test that relies on those permissions to skip with.
std::string WhyNoUnprivilegedChild();

class ChildProcess {
 public:
  // Starts program with args. When run_as_nobody is set and this process is
  // root, the child drops to user "nobody" first, so that file permissions
  // apply to it. It then runs a copy of the program in a folder of its own
  // that every user can reach (removed with the child): the build tree may
  // lie in a folder that only its owner may enter. Exit code 126: the child
  // could not change user; 127: it could not start the program.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               bool run_as_nobody = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void WriteInput(const std::string& bytes);
  void CloseInput();
  // Collects output until standard output holds `text` (true) or the
  // timeout passes or the child's output ends (false).
  bool WaitForOutput(const std::string& text, int timeout_ms = 10000);
  void Signal(int signal_number);
  // Closes the input, collects all output and waits for the exit.
  ProcessResult Finish();

 private:
  // Reads what is there within the timeout; false when nothing came.
  bool Collect(int timeout_ms);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  ProcessResult result_;
  std::unique_ptr<ScratchFolder> program_copy_;  // destroyed after the child has ended
};

// Runs program with `input` on its standard input.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, bool run_as_nobody = false);

// While one lives, a system call of this process that still waits after
// `seconds` is interrupted (it fails with EINTR) and fired() turns true: a
// test of code that must never block then fails instead of hanging. One at
// a time.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool fired() const;

 private:
  struct sigaction saved_ {};
};

// A tmpfs of its own, mounted on a scratch folder and unmounted at the end;
// mounted() is false where this process may not mount one.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& tag);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return folder_.path(); }
  // The unit in which the file system gives out room.
  std::uint64_t BlockSize() const { return Status().f_bsize; }
  std::uint64_t FreeBlocks() const { return Status().f_bavail; }

  // Fills the file system until `blocks` are left free.
  void FillUntilFree(std::uint64_t blocks) const;
  // Frees the room FillUntilFree took.
  void Free() const;

 private:
  struct statvfs Status() const;

  ScratchFolder folder_;
  bool mounted_ = false;
};

// Whether this process may mount a SmallFileSystem.
bool MayMountAFileSystem();

}  // namespace kit::prep::testing
