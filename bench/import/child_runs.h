// Running the kit's other programs from the benchmark: each as a child
// process, its standard input read from a file, its output thrown away, its
// wall time and its peak memory taken when it ends.
#pragma once

#include <string>
#include <vector>

namespace kit::bench {

struct ChildRun {
  double seconds = 0;  // wall time from the start to its end
  long peak_kb = 0;    // the child's maximum resident set size
};

// Runs program with arguments (argv[0] is the program), stdin from
// stdin_path (empty: /dev/null), stdout to /dev/null, stderr to /dev/null
// unless keep_stderr. Throws std::runtime_error naming the program when it
// cannot start or does not exit with 0.
ChildRun RunChild(const std::vector<std::string>& argv, const std::string& stdin_path = "",
                  bool keep_stderr = false);

// This program itself, for running parts of the benchmark in a fresh process.
std::string SelfPath();

}  // namespace kit::bench
