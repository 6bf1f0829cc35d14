// The command line of mardo-migrate.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::migrate {

struct MigrateOptions {
  std::string where;        // --waar, as given
  std::string when;         // --wanneer, as given
  std::string term = "14";  // --termijn
  std::optional<std::string> report_file;
  bool create = false;
  bool append = false;
  bool transfer_only = false;
  bool dry_run = false;  // --dry-run: the whole run on copies, nothing of the shop's changes
  bool backup = true;    // --no-backup turns it off
  std::optional<std::string> backup_dir;    // --backup-dir; default: the Mardo folder
  std::optional<std::string> transfer_dir;  // --transfer-dir; default: the Kolvander folder
  std::optional<std::string> summary_file;  // --summary: the run's figures as JSON
  std::string kolvander_folder;
  std::string mardo_folder;
};

struct [[nodiscard]] ParsedCommandLine {
  bool help = false;     // --help: nothing else is looked at
  bool version = false;  // --version: nothing else is looked at
  std::optional<MigrateOptions> options;
  std::string error;  // a usage error, one line; empty when options or help
  // --summary, when its value was read before the error: the usage error
  // goes there too.
  std::optional<std::string> summary_file;
};

// REQUIRES args without the program's name. An option's value follows it as
// the next argument or after "=" (--waar=Bank); "--" ends the options.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// Where the transfer files are written and read: --transfer-dir, or the
// Kolvander folder.
const std::string& TransferFolder(const MigrateOptions& options);

// A folder named on the command line as the run reads it everywhere, for
// making it, writing into it and naming it alike: a backslash is a
// separator, as in the Kolvander folder that the conversion reads.
std::filesystem::path FolderPath(std::string_view folder_text);

// What --help prints.
std::string HelpText();

// The item a "Waar" or "Wanneer" argument names: its number (1 to the
// number of items) or its text, letters of either case, runs of blanks read
// as one ("Einde Trimester" is "Einde  Trimester"). Returns the item's
// number, counting from 1, or nothing.
std::optional<int> WhereItemNo(const std::string& argument);
std::optional<int> WhenItemNo(const std::string& argument);

// The item an argument that names none was most likely meant to be (a
// letter or two off, case and blanks aside), for the message; nothing when
// no item is near.
std::optional<std::string> WhereItemMeant(const std::string& argument);
std::optional<std::string> WhenItemMeant(const std::string& argument);

}  // namespace kit::migrate
