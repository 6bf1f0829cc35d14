// The arguments as the system passes them: its file names are bytes, and
// UTF-8 where its locale is.
#include "command_line/command_line.h"

namespace kit::command_line {

std::vector<std::string> Utf8Arguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace kit::command_line
