/*
 * Turns the arguments into MigrateOptions, or into an error text. ParseCommandLine only sorts and
 * stores: it checks names, repeats, missing values and the two folders, but leaves the texts of
 * --waar, --wanneer and --termijn unjudged. WhereItemNo and WhenItemNo turn the first two into
 * item numbers, and the ItemMeant pair finds the item nearest to a mistyped text. The help lists
 * the items from the same arrays, so its numbers are the ones accepted.
 */
#include "tools/migrate/migrate_options.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "command_line/command_line.h"
#include "importer/core/customer_settings.h"
#include "importer/core/travin_texts.h"
#include "transfer/file_names.h"
#include "transfer/record_file.h"

namespace kit::migrate {

namespace {

// Lower case with every run of blanks as one blank, for comparing item texts.
std::string Folded(std::string_view text) {
  // Only the space character is folded, and one blank at the start or end survives, so callers
  // that want none trim first. "Per  Bank" becomes "per bank". tolower gets an unsigned char,
  // because a negative char value is outside what it accepts.
  std::string folded;
  for (char c : text) {
    if (c == ' ' && !folded.empty() && folded.back() == ' ') continue;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// Blanks around an item are read as "Termijn" reads them: not at all.
template <std::size_t N>
std::optional<int> ItemNo(std::string_view given, const std::array<std::string_view, N>& items) {
  // Read as a number or as an item's text, giving a number from 1 to N either way.
  const std::string argument(WithoutBlanksAround(given));
  // At most two digits are read as a number, which keeps std::stoi within range; "05" is 5. Three
  // digits or more are compared as text below.
  if (!argument.empty() && argument.size() <= 2 &&
      argument.find_first_not_of("0123456789") == std::string::npos) {
    const int number = std::stoi(argument);
    if (number >= 1 && number <= static_cast<int>(N)) return number;
    // A number out of range, such as 0, is refused here and is not tried as a text.
    return std::nullopt;
  }
  // The whole text must match once case and runs of blanks are folded; a part of an item is not
  // enough. An index of 0 is returned as item 1.
  for (std::size_t i = 0; i < N; ++i)
    if (Folded(items[i]) == Folded(argument)) return static_cast<int>(i) + 1;
  return std::nullopt;
}

// How many letters must be added, removed or replaced to turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the usual table is enough: after round i, row[j] is the distance between the first
  // i bytes of a and the first j bytes of b. From "ab" to "b" the row goes from 0 1 to 1 1 and
  // then 2 1, so the distance is 1. Letters are compared as bytes, so a letter of two bytes in
  // UTF-8 can count twice.
  std::vector<std::size_t> row(b.size() + 1);
  // From an empty text, the first j bytes of b take j additions.
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's row[j - 1], which the loop has already overwritten by the time it
    // is needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The three choices are to remove a letter of a, to add a letter of b, or to replace one by
      // the other, which costs nothing when they are equal.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Finds the item closest to a text, or nothing when none is close enough. Both sides are folded
// first, so case and doubled blanks do not count as mistakes.
template <std::size_t N>
std::optional<std::string> ItemMeant(std::string_view given,
                                     const std::array<std::string_view, N>& items) {
  const std::string argument = Folded(WithoutBlanksAround(given));
  std::optional<std::string> nearest;
  // One more than the largest distance accepted, since a candidate must be strictly below it. A
  // text of 8 bytes may differ by 2, one of 20 bytes by 5.
  std::size_t best = std::max<std::size_t>(2, argument.size() / 4) + 1;
  for (const std::string_view item : items)
    if (const std::size_t distance = EditDistance(argument, Folded(item)); distance < best) {
      // The bar drops to this distance, so of two items equally near the earlier one stays.
      best = distance;
      nearest = std::string(item);
    }
  return nearest;
}

}  // namespace

// The argument is compared as text only: a number such as "9" is not taken for an item number
// here, unlike in WhereItemNo.
std::optional<std::string> WhereItemMeant(const std::string& argument) {
  return ItemMeant(argument, texts::kWhereItems);
}
std::optional<std::string> WhenItemMeant(const std::string& argument) {
  return ItemMeant(argument, texts::kWhenItems);
}

// Numbers start at 1, as in the help; nothing comes back for a text that names no item.
std::optional<int> WhereItemNo(const std::string& argument) {
  return ItemNo(argument, texts::kWhereItems);
}
std::optional<int> WhenItemNo(const std::string& argument) {
  return ItemNo(argument, texts::kWhenItems);
}

// The result refers to a string inside options, so options must outlive it; do not pass a
// temporary and keep the reference.
const std::string& TransferFolder(const MigrateOptions& options) {
  return options.transfer_dir ? *options.transfer_dir : options.kolvander_folder;
}

std::filesystem::path FolderPath(std::string_view folder_text) {
  return FileSystemPath(NativePath(std::string(folder_text)));
}

// Reads from left to right and returns at the first error, or at a help or version option.
// parsed.options is filled only at the very end, so a caller can take its presence as success.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  MigrateOptions options;
  // Hands on the --summary read so far, so that the error can be written there too. One that
  // stands after the faulty argument has not been seen yet.
  auto refuse = [&](std::string error) {
    parsed.error = std::move(error);
    parsed.summary_file = options.summary_file;
    return parsed;
  };
  std::vector<std::string> folders;
  std::set<std::string> seen;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as folders. The length is tested before arg[0] is
    // looked at.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      folders.push_back(arg);
      continue;
    }
    // From here on every argument is a folder, even one that begins with "-" or a second "--".
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (command_line::IsHelpOption(arg)) {
      parsed.help = true;
      return parsed;
    }
    if (arg == "--version") {
      parsed.version = true;
      return parsed;
    }
    // Split at the first "=", so the value may hold more of them: "--report=a=b.txt" names the
    // file "a=b.txt". Without one, substr up to npos gives the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    // A second value would silently replace the first.
    if (!seen.insert(name).second) {
      return refuse("option " + name + " given twice");
    }
    // Takes the text behind "=", or else the next argument, moving i so that the loop does not
    // read it again. That argument is taken whatever it looks like: in "--waar --create",
    // "--create" is the value.
    auto value = [&]() -> std::optional<std::string> {
      if (equals != std::string::npos) return arg.substr(equals + 1);
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    // The texts in this group are plain strings and may be given empty; those in the next are
    // optional, so that one left out can be told from one given.
    std::string* target = name == "--waar"      ? &options.where
                          : name == "--wanneer" ? &options.when
                          : name == "--termijn" ? &options.term
                                                : nullptr;
    std::optional<std::string>* optional_target = name == "--report"         ? &options.report_file
                                                  : name == "--backup-dir"   ? &options.backup_dir
                                                  : name == "--transfer-dir" ? &options.transfer_dir
                                                  : name == "--summary"      ? &options.summary_file
                                                                             : nullptr;
    if (target || optional_target) {
      // Called only once the name is known to take a value, and once per option, because it can
      // use up an argument.
      const std::optional<std::string> given = value();
      if (!given) {
        return refuse("option " + name + " needs a value");
      }
      // An empty name would mean the current folder, or no file at all.
      if (optional_target && given->empty()) {
        return refuse("option " + name + " needs a name, not an empty text");
      }
      if (target)
        *target = *given;
      else
        *optional_target = *given;
      continue;
    }
    // A flag takes no value: "--create=yes" finds no target here and is refused below as an
    // unknown option.
    bool* flag = equals != std::string::npos ? nullptr
                 : name == "--create"        ? &options.create
                 : name == "--append"        ? &options.append
                 : name == "--transfer-only" ? &options.transfer_only
                 : name == "--dry-run"       ? &options.dry_run
                                             : nullptr;
    // Apart from the other flags because it sets its member to false, where they set theirs to
    // true.
    if (equals == std::string::npos && name == "--no-backup") {
      options.backup = false;
      continue;
    }
    if (!flag) {
      return refuse("unknown option " + arg);
    }
    *flag = true;
  }
  // Tested after the loop, so the order in which the two were given does not matter.
  if (!options.backup && options.backup_dir) {
    return refuse("--backup-dir and --no-backup exclude each other");
  }
  // folders[2] is read only when there are more than two, and is the first one too many.
  if (folders.size() != 2) {
    return refuse(folders.size() < 2 ? "the Kolvander folder and the Mardo folder are needed"
                                     : "too many arguments: " + folders[2]);
  }
  if (folders[0].empty() || folders[1].empty()) {
    return refuse(std::string(folders[0].empty() ? "the Kolvander folder" : "the Mardo folder") +
                  " needs a name, not an empty text");
  }
  options.kolvander_folder = folders[0];
  options.mardo_folder = folders[1];
  // options is moved from here, so nothing may read it afterwards.
  parsed.options = std::move(options);
  return parsed;
}

// Builds the text on each call, as the item lists are put in while it runs. The rest is fixed
// text: a new option, default or exit code must be added here by hand to match ParseCommandLine
// and exit_codes.h.
std::string HelpText() {
  // Each item on a line of its own, indented under its option's description.
  auto item_list = [](const auto& items) {
    // The 22 blanks bring the items under the descriptions. Numbers are the index plus 1, as
    // ItemNo counts them.
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
      list += std::string(22, ' ') + std::to_string(i + 1) + " " + std::string(items[i]) + "\n";
    return list;
  };
  const std::string items_where = item_list(texts::kWhereItems);
  const std::string items_when = item_list(texts::kWhenItems);
  // The examples at the end name items by number and say in words what they mean, so they must be
  // changed when the order of kWhereItems or kWhenItems does.
  return "Usage: mardo-migrate --waar ITEM --wanneer ITEM [--termijn DAYS] [--report FILE]\n"
         "                     [--create] [--append] [--transfer-only]\n"
         "                     [--backup-dir DIR | --no-backup] [--transfer-dir DIR]\n"
         "                     [--dry-run]\n"
         "                     KOLVANDER_FOLDER MARDO_FOLDER\n"
         "\n"
         "Moves a shop's data from Kolvander into Mardo in one step, unattended: converts\n"
         "the Kolvander folder into the five transfer files (as plinda does), then runs\n"
         "travin's automatic import into MARDO_FOLDER/Mardo.db (the same imports, checks\n"
         "and report). The report goes to standard output, a summary table to standard\n"
         "error. Mardo.db changes for good only at the end, once the report is\n"
         "delivered: a run that is stopped or killed leaves it as it was before the\n"
         "command.\n"
         "\n"
         "Options:\n"
         "  --waar ITEM       where customers pay: its number or its text\n" +
         items_where + "  --wanneer ITEM    their settlement pattern: its number or its text\n" +
         items_when +
         "  --termijn DAYS    the payment term, a whole number (default 14)\n"
         "  --report FILE     write the report to FILE instead of standard output: a name\n"
         "                    ending in .pdf gives a PDF laid out as travin prints it,\n"
         "                    any other a UTF-8 text; either begins with a header that\n"
         "                    names the folders, the date and the kit's version. It is\n"
         "                    written whole beside FILE before Mardo.db keeps the run,\n"
         "                    and put in place only once it did: a run that is undone\n"
         "                    leaves an older FILE as it was. A link at FILE stays (the\n"
         "                    file it leads to gets the report); a FIFO or a device\n"
         "                    (/dev/stdout, NUL) gets it directly, and after an undone\n"
         "                    run a closing line saying that nothing of it stayed\n"
         "  --create          create an empty Mardo.db with its six tables first when\n"
         "                    MARDO_FOLDER has none; a run that fails removes it again\n"
         "  --append          import even when tables already hold rows (the rows are\n"
         "                    added behind them, as travin's automatic import does)\n"
         "  --transfer-only   skip the conversion: import the transfer files already in\n"
         "                    KOLVANDER_FOLDER\n"
         "  --backup-dir DIR  where the copy of Mardo.db made before the run goes\n"
         "                    (created if missing; default: MARDO_FOLDER), as\n"
         "                    Mardo-YYYY-MM-DD-HHMMSS.db\n"
         "  --no-backup       make no copy of Mardo.db before the run\n"
         "  --transfer-dir DIR  write the five transfer files into DIR (created if\n"
         "                    missing) and import them from there, so that\n"
         "                    KOLVANDER_FOLDER may be read-only\n"
         "  --dry-run         run the whole migration on copies: the transfer files and\n"
         "                    Mardo.db in a scratch folder, removed at the end; the\n"
         "                    report, the summary and the exit status are those of\n"
         "                    the real run, and nothing of the shop's folders changes.\n"
         "                    The report begins with a line that says it was a dry run\n"
         "  --summary FILE    write the run's figures to FILE as JSON for a script:\n"
         "                    the folders, the times, the exit status and its\n"
         "                    meaning, the conversion and each kind's figures, the\n"
         "                    findings by kind, the backup; written whatever the\n"
         "                    exit status (schema 1, see the README), as the report\n"
         "                    is. One that cannot be written undoes the run (exit 6),\n"
         "                    and no older summary is left at FILE\n"
         "  -h, --help        show this text\n"
         "  --version         show the version\n"
         "\n"
         "Exit status:\n"
         "  0  everything was converted and imported\n"
         "  1  wrong command line\n"
         "  2  a customer setting is missing or unknown; nothing was changed\n"
         "  3  the conversion stopped (a missing Kolvander file, a run-time error)\n"
         "  4  an import did not complete: it stopped on an error in the data (its rows\n"
         "     so far stay) or its transfer file was missing (the next imports still\n"
         "     ran); or a full or failing disk undid the whole run\n"
         "  5  Mardo.db is missing, cannot be opened or written, already holds rows\n"
         "     (without --append), another run or program is using it or the\n"
         "     transfer folder, or its backup failed; nothing was imported\n"
         "  6  the report or the summary could not be delivered (standard output\n"
         "     closed or full, the file's disk full); the whole run was undone and\n"
         "     Mardo.db is as it was before the command\n"
         "  7  a dry run had no room for its copies in the temporary folder (TMPDIR):\n"
         "     what the real run would do is not known; nothing was changed\n"
         "  128+N  stopped by signal N: 143 SIGTERM, 130 SIGINT (Ctrl+C), 129 SIGHUP;\n"
         "     on Windows 3221225786 (Ctrl+C, Ctrl+Break, the console closed). The\n"
         "     run was undone, and what it made (a scratch folder, a new report or\n"
         "     backup file, a Mardo.db made by --create) removed\n"
         "\n"
         "Files:\n"
         "  KOLVANDER_FOLDER/Klan.dta, Arti.dta, Afre99.dta, Rond.dta\n"
         "     Kolvander's record files; only read\n"
         "  WinKlant.dta, WinAbon.dta, WinArtik.dta, WinAfrek.dta, WinRonde.dta\n"
         "     the transfer files, in KOLVANDER_FOLDER or the --transfer-dir\n"
         "  MARDO_FOLDER/Mardo.db\n"
         "     Mardo's database, where the imports go\n"
         "  Mardo-YYYY-MM-DD-HHMMSS.db\n"
         "     the copy of Mardo.db made before the run, in MARDO_FOLDER or the\n"
         "     --backup-dir\n"
         "\n"
         "Examples:\n"
         "  mardo-migrate --waar 1 --wanneer 5 --create kolvander mardo\n"
         "     converts the folder kolvander and imports it into a new Mardo.db in the\n"
         "     folder mardo, for customers who pay by bank each month; the report on\n"
         "     standard output\n"
         "  mardo-migrate --waar 2 --wanneer 6 --dry-run kolvander mardo\n"
         "     a trial run on copies of the folder kolvander and of the Mardo.db in the\n"
         "     folder mardo, for customers who pay by direct debit at the end of each\n"
         "     month: the report and the exit status are those of the real run, and\n"
         "     nothing of the shop's folders changes\n";
}

}  // namespace kit::migrate
