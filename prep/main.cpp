// plinda: prepares Kolvander's data for the import into Mardo. The dialogue
// runs on standard input and output; the command line has only --help (-h)
// and --version, and other arguments are ignored as they always were.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "prep/preparation_run.h"
#include "prep/terminal_console.h"

namespace {

// The adjacent literals join into one string, so each line needs its own \n. The exit statuses
// repeat numbers defined elsewhere, such as kExitNormal (0) and kExitBreak (255) in
// preparation_run.h; a change there has to be made here too.
constexpr char kHelp[] =
    "Usage: plinda [--help] [--version]\n"
    "\n"
    "Prepares the data of Kolvander for the import into Mardo. It asks for the\n"
    "Kolvander folder (the folder that holds Klan.dta, Arti.dta, Afre99.dta and\n"
    "Rond.dta), reads those files and writes the five transfer files WinKlant.dta,\n"
    "WinAbon.dta, WinArtik.dta, WinAfrek.dta and WinRonde.dta into the same folder,\n"
    "where travin imports them. The legacy files are only read.\n"
    "\n"
    "A Kolvander file without records to convert is no error: an empty Klan.dta or\n"
    "Arti.dta, or an Afre99.dta or Rond.dta with no record after record 0, gives\n"
    "empty transfer files, and the run goes on to its end (exit status 0). The\n"
    "original DOS plinda ended there with run-time error 100.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status:\n"
    "  0    the five transfer files were written\n"
    "  1    a wrong command line (an unknown option)\n"
    "  2    a Kolvander file was not found or cannot be read (\"Niet te vinden\")\n"
    "  3    path not found (a folder of the path is missing)\n"
    "  4    too many open files\n"
    "  5    access denied (a transfer file is marked read-only, or its name is a\n"
    "       link, a folder, a pipe, a device or a socket)\n"
    "  6    invalid file handle\n"
    "  100  disk read error (a Kolvander file ends in a partial record; an empty\n"
    "       one is no error, see above)\n"
    "  101  disk write error (the disk is full)\n"
    "  150  the disk is write-protected\n"
    "  152  drive not ready\n"
    "  160  device write fault\n"
    "  161  device read fault\n"
    "  199  another system error (its report names it)\n"
    "  255  the break key, or the input ended before a folder was typed\n"
    "\n"
    "3 to 199 are run-time errors: \"Runtime error N: ...\" on standard error.\n"
    "\n"
    "Files:\n"
    "  Klan.dta, Arti.dta, Afre99.dta, Rond.dta\n"
    "          Kolvander's record files, in the Kolvander folder; only read\n"
    "  WinKlant.dta, WinAbon.dta, WinArtik.dta, WinAfrek.dta, WinRonde.dta\n"
    "          the transfer files, written into the Kolvander folder\n"
    "\n"
    "Examples:\n"
    "  plinda  asks for the Kolvander folder, then converts it\n";

}  // namespace

// The value returned is the exit status of the process. The break key, a legacy file that cannot
// be opened and run-time errors are turned into that number inside the run, which is why main
// catches nothing itself.
int main(int argc, char* argv[]) {
  namespace cl = kit::command_line;
  // Starts behind the program's name and stops before the null pointer that ends argv: "plinda
  // --version" has argc 2 and gives a list of one string.
  const cl::Scan scan = cl::ScanArguments(std::vector<std::string>(argv + 1, argv + argc));
  // Tests whether there is a code, not its value, so an exit code of 0 ends the program here too.
  // This comes before the console is made, because the run begins by clearing the screen.
  if (const std::optional<int> exit_code = cl::AnswerWithoutRunning(scan, "plinda", kHelp))
    return *exit_code;
  kit::prep::TerminalConsole console;
  // The run keeps only a reference to the console, which therefore has to outlive it.
  return kit::prep::RunPreparation(console);
}
