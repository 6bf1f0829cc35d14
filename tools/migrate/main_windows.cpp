// mardo-migrate.exe: the arguments come from the wide command line, so any
// folder name works whatever the ANSI code page. This build lays out no PDF:
// travin prints the report.
#include <filesystem>
#include <string>
#include <vector>

#include "command.h"
#include "file_names.h"

int wmain(int argc, wchar_t* argv[]) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(kit::FileNameText(std::filesystem::path(argv[i])));
  return kit::migrate::RunCommand(args, nullptr);
}
