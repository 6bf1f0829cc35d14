// mardo-migrate.exe: the arguments come from the wide command line, so any
// folder name works whatever the ANSI code page. This build lays out no PDF:
// travin prints the report.
#include "command_line/command_line.h"
#include "tools/migrate/command.h"

int main(int argc, char* argv[]) {
  return kit::migrate::RunCommand(kit::command_line::Utf8Arguments(argc, argv), nullptr);
}
