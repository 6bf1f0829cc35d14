// The arguments from the wide command line, which holds every letter a user
// can type, as UTF-8.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "command_line/command_line.h"
#include "transfer/file_names.h"

namespace kit::command_line {

std::vector<std::string> Utf8Arguments(int argc, char* argv[]) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Should Windows fail to split its own command line, argv is all there is.
  if (!wide) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(FileNameText(std::filesystem::path(wide[i])));
  LocalFree(wide);
  return arguments;
}

}  // namespace kit::command_line
