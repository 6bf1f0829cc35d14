// mardo-create-db [--replace] FOLDER: creates an empty Mardo.db in FOLDER,
// and FOLDER first when it is missing.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "tools/mardo_db/create_mardo_db.h"
#include "transfer/file_names.h"

namespace {

// The text keeps to the layout that ManPage reads: headings end in a colon, entries stand at two
// blanks, and two or more blanks part a name from its text. The continued lines under Examples
// start in the same column as the text above them; any deeper and ManPage would break them off as
// separate lines.
constexpr char kHelp[] =
    "Usage: mardo-create-db [--replace] FOLDER\n"
    "\n"
    "Creates an empty Mardo database, FOLDER/Mardo.db with its six tables, for\n"
    "trying travin out. FOLDER is created, with its missing parents, if it is not\n"
    "there. An existing Mardo.db is kept unless --replace is given.\n"
    "\n"
    "Options:\n"
    "  --replace   replace an existing Mardo.db\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status:\n"
    "  0  the database was created\n"
    "  1  it could not be created, or a wrong command line\n"
    "\n"
    "Files:\n"
    "  FOLDER/Mardo.db  the database it creates; FOLDER is created if missing\n"
    "\n"
    "Examples:\n"
    "  mardo-create-db mardo            creates the folder mardo if it is missing,\n"
    "                                   then Mardo.db in it unless it has one\n"
    "  mardo-create-db --replace mardo  a fresh empty Mardo.db in the folder mardo,\n"
    "                                   in any case\n";

}  // namespace

int main(int argc, char* argv[]) {
  namespace cl = kit::command_line;
  const cl::Scan scan = cl::ScanArguments(cl::Utf8Arguments(argc, argv), {"--replace"});
  // An exit code here means that the run ends before any folder is touched; no value means go on.
  if (const std::optional<int> exit_code = cl::AnswerWithoutRunning(scan, "mardo-create-db", kHelp))
    return *exit_code;
  if (scan.operands.size() != 1) {
    // With two or more operands the message names the second, the first one too many: for "a b" it
    // is "b".
    cl::PrintUsageError("mardo-create-db", scan.operands.empty()
                                               ? "the FOLDER is needed"
                                               : "too many arguments: " + scan.operands[1]);
    return cl::kExitUsage;
  }
  const std::filesystem::path folder = kit::FileSystemPath(scan.operands[0]);
  // --replace is the only flag name given to ScanArguments, so any flag found means replace.
  const bool replace = !scan.flags.empty();
  // The folder is asked for explicitly, as the default of CreateMardoDatabase is to refuse a
  // missing one.
  const std::string error = kit::CreateMardoDatabase(
      folder, replace ? kit::ExistingDatabase::kReplace : kit::ExistingDatabase::kKeep,
      kit::MissingFolder::kCreate);
  // The reason already names the path, so only the program's name is put before it.
  if (!error.empty()) {
    std::fprintf(stderr, "mardo-create-db: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s created\n", kit::MardoDbPathText(folder).c_str());
  return 0;
}
