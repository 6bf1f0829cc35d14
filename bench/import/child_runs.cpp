/*
 * Starts a program with posix_spawn, waits for it with wait4 and returns its wall time and peak
 * memory, turning a failed start, wait or exit into an exception.
 */
#include "bench/import/child_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace kit::bench {

ChildRun RunChild(const std::vector<std::string>& argv, const std::string& stdin_path,
                  bool keep_stderr) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which outlive the spawn; the null added after them ends
  // the list, as exec requires.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, STDIN_FILENO, stdin_path.empty() ? "/dev/null" : stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!keep_stderr)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // No PATH search is made, so argv[0] must be a path, and argv must not be empty.
  const int spawn_error =
      posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0)
    throw std::runtime_error(argv[0] + ": cannot start: " + std::strerror(spawn_error));

  int status = 0;
  rusage usage{};
  // A signal can interrupt the wait while the child still runs, so EINTR only repeats it.
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR)
      throw std::runtime_error(argv[0] + ": wait failed: " + std::strerror(errno));
  }
  const auto end = std::chrono::steady_clock::now();
  // An exit code of 3 is reported as 3, a child killed by a signal as -1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " " + (argv.size() > 1 ? argv[1] : "") +
                             ": ended with status " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// The link names the running binary whatever the working directory or argv[0].
std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

}  // namespace kit::bench
