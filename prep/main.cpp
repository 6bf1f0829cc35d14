// plinda: prepares Kolvander's data for the import into Mardo. The dialogue
// runs on standard input and output; the command line has only --help and
// --version, and other arguments are ignored as they always were.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "preparation_run.h"
#include "terminal_console.h"

namespace {

constexpr char kHelp[] =
    "Usage: plinda [--help] [--version]\n"
    "\n"
    "Prepares the data of Kolvander for the import into Mardo. It asks for the\n"
    "Kolvander folder (the folder that holds Klan.dta, Arti.dta, Afre99.dta and\n"
    "Rond.dta), reads those files and writes the five transfer files WinKlant.dta,\n"
    "WinAbon.dta, WinArtik.dta, WinAfrek.dta and WinRonde.dta into the same folder,\n"
    "where travin imports them. The legacy files are only read.\n"
    "\n"
    "Options:\n"
    "  --help      show this text\n"
    "  --version   show the version\n";

}  // namespace

int main(int argc, char* argv[]) {
  namespace cl = kit::command_line;
  const cl::Scan scan = cl::ScanArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::optional<int> exit_code = cl::AnswerWithoutRunning(scan, "plinda", kHelp))
    return *exit_code;
  kit::prep::TerminalConsole console;
  return kit::prep::RunPreparation(console);
}
