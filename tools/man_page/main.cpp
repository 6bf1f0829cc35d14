// make-man-page PROGRAM NAME OUTPUT DATE KIT_PROGRAM...: runs PROGRAM --help
// and --version and writes NAME's manual page, dated DATE and referring to
// the other KIT_PROGRAMs, to OUTPUT. Run at build time, for installing.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tools/man_page/man_page.h"

namespace {

// What command prints on standard output, or nothing when it fails.
std::optional<std::string> OutputOf(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return output;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: make-man-page PROGRAM NAME OUTPUT DATE KIT_PROGRAM...\n");
    return 2;
  }
  const std::string program = std::string("'") + argv[1] + "'";
  const std::optional<std::string> help = OutputOf(program + " --help");
  const std::optional<std::string> version = OutputOf(program + " --version");
  if (!help || !version) {
    std::fprintf(stderr, "make-man-page: %s --help or --version failed\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary);
  const std::vector<std::string> kit_programs(argv + 5, argv + argc);
  out << kit::man_page::ManPage(argv[2], *help, *version, argv[4], kit_programs);
  if (!out.flush()) {
    std::fprintf(stderr, "make-man-page: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
