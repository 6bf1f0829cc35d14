// Helpers of the plinda tests: scratch folders, whole files as bytes, and a
// child process with piped standard input, output and error.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kit::prep::testing {

using ByteVector = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed again at the
// end. Open to every user, so that a test can run a program as "nobody".
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

ByteVector ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const ByteVector& bytes);
// The records one after another, then `tail` (a partial record, say).
ByteVector Concatenate(const std::vector<ByteVector>& records, const ByteVector& tail = {});

// Empty when equal; otherwise where the first difference lies, as record
// index and offset in the record, with both byte values and both lengths.
std::string FirstDifference(const ByteVector& actual, const ByteVector& expected,
                            std::size_t record_size);

struct ProcessResult {
  int exit_code = -1;  // 128 + signal number when killed by a signal
  std::string out, err;
};

class ChildProcess {
 public:
  // Starts program with args. When run_as_nobody is set and this process is
  // root, the child drops to user and group 65534 first, so that file
  // permissions apply to it.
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
};

// Runs program with `input` on its standard input.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, bool run_as_nobody = false);

}  // namespace kit::prep::testing
