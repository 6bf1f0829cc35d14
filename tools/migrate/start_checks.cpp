#include "tools/migrate/start_checks.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "importer/core/code_page_850.h"
#include "importer/core/customer_settings.h"
#include "importer/core/line_breaks.h"
#include "importer/core/mardo_schema.h"
#include "importer/core/travin_texts.h"
#include "importer/db/mardo_database.h"
#include "importer/db/sql_error.h"
#include "prep/passes.h"
#include "prep/run_time_error.h"
#include "tools/migrate/platform_io.h"
#include "tools/migrate/report_output.h"
#include "transfer/file_names.h"
#include "transfer/record_file.h"

namespace kit::migrate {

namespace {

// An item of a pick list (legacy text, travin_texts.h) as a message says it.
std::string ItemShown(std::string_view item) { return Utf8String(Cp850Text(item)).utf8(); }

std::string ItemList(const char* option, const auto& items) {
  std::string list = "Valid items for " + std::string(option) + ":";
  for (std::size_t i = 0; i < items.size(); ++i)
    list += "\n  " + std::to_string(i + 1) + " " + ItemShown(items[i]);
  return list;
}

// What is wrong with an item given (UTF-8, as the command line gives it):
// missing, or no item (and the one it was likely meant to be), with the
// items allowed.
Utf8String ItemProblem(const char* option, const std::string& given,
                       const std::optional<std::string>& meant, const auto& items) {
  std::string problem = given.empty() ? std::string(option) + " is missing"
                                      : std::string(option) + ": no item '" + given + "'";
  if (meant) problem += "; did you mean '" + ItemShown(*meant) + "'?";
  return Utf8String(problem + "\n" + ItemList(option, items));
}

// Whether the report can go where the command line says, known before
// anything changes: nothing, or the exit code after telling why.
std::optional<int> ReportTargetProblem(const MigrateOptions& options, PdfLayout pdf,
                                       RunOutputs& outputs, RunRecord& run) {
  if (ReportIsPdf(options) && !pdf) {
    Tell(run,
         Utf8String(
             "mardo-migrate: this mardo-migrate writes no PDF: give a report file that does not end"
             " in .pdf, and print the report from travin"));
    return kExitUsage;
  }
  if (!options.report_file) {
    if (const std::string closed = StandardOutputProblem(); !closed.empty()) {
      Tell(run, Utf8String("mardo-migrate: " + closed + "\nNothing was changed."));
      return kExitReport;
    }
  }
  if (const std::string problem = outputs.CheckReport(options.report_file, FilesOf(options));
      !problem.empty()) {
    Tell(run, Utf8String("mardo-migrate: " + problem));
    return kExitUsage;
  }
  return std::nullopt;
}

// A transfer file that is the same file as one the run reads (a link or a
// hard link to Klan.dta or to Mardo.db, a file bound over another) would be
// written over by the conversion, or read as transfer records: refused
// before anything changes, in the conversion's words. Nothing, or the exit
// code after telling why.
std::optional<int> TransferFileClash(const MigrateOptions& options, RunRecord& run) {
  std::vector<std::string> read = {FileNameText(FolderPath(options.mardo_folder) / kMardoFileName)};
  for (const prep::Pass& pass : prep::kPasses)
    read.push_back(NativePath(options.kolvander_folder + pass.legacy_suffix));
  for (const prep::Pass& pass : prep::kPasses) {
    const std::string transfer = NativePath(TransferFolder(options) + pass.transfer_suffix);
    for (const std::string& path : read) {
      std::error_code ec;
      if (!std::filesystem::equivalent(FileSystemPath(transfer), FileSystemPath(path), ec) || ec)
        continue;
      const std::string named = MessagePath(TransferFolder(options), pass.transfer_suffix);
      if (options.transfer_only) {
        Tell(run, Utf8String("mardo-migrate: " + named + " is the same file as " +
                             PathText(FileSystemPath(path)) +
                             ": its bytes are no transfer records. Remove it and start again."));
        return kExitImport;
      }
      Tell(run, Utf8String(prep::FileFailure(prep::FileOperation::kCreate,
                                             {IoStatus::Kind::kLink, 0}, named)
                               .what() +
                           std::string("\nNothing was changed.")));
      return kExitConversion;
    }
  }
  return std::nullopt;
}

// Whether files can be made in the folder at path, or in the folder that
// making it would start from: 0, or the errno that says why not.
int CanWriteInto(std::filesystem::path folder) {
  std::error_code ec;
  folder = std::filesystem::absolute(folder, ec);
  while (!std::filesystem::exists(folder, ec) && folder.has_relative_path())
    folder = folder.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) return ENOTDIR;
  return platform::CanWriteInFolder(FileNameText(folder));
}

// What the run will write, looked at before anything changes, so that a
// dry run ends as the real run would, and the real run ends before its
// backup: the transfer folder (exit 3), Mardo.db and the folder its journal
// goes into (exit 5), the backup's folder (exit 5). Nothing, or the exit
// code after telling why.
std::optional<int> WhatCannotBeWritten(const MigrateOptions& options, RunRecord& run) {
  const std::filesystem::path transfer = FolderPath(TransferFolder(options));
  if (const int error = options.transfer_only ? 0 : CanWriteInto(transfer); error != 0) {
    Tell(run,
         Utf8String("mardo-migrate: the transfer files cannot be written into " +
                    PathText(transfer) + ": " + std::strerror(error) + "." +
                    (options.transfer_dir ? ""
                                          : " Give --transfer-dir DIR to write them into another"
                                            " folder: the Kolvander folder is then only read.") +
                    "\nNothing was changed."));
    run.stopped_in = "conversion";
    return kExitConversion;
  }
  const std::filesystem::path mardo_folder = FolderPath(options.mardo_folder);
  const std::filesystem::path mardo_db = mardo_folder / kMardoFileName;
  std::error_code ec;
  const bool exists = std::filesystem::exists(mardo_db, ec);
  if (exists && MarkedReadOnly(mardo_db, run)) {
    run.stopped_in = "database";
    return kExitDatabase;
  }
  // The file, or the folder its journal goes into.
  std::filesystem::path blocked = mardo_db;
  int error = exists ? platform::CanWriteFile(FileNameText(mardo_db)) : 0;
  if (error == 0 && (exists || options.create)) {
    blocked = mardo_folder;
    error = CanWriteInto(mardo_folder);
  }
  if (error != 0) {
    Tell(run, Utf8String(DisplayLineBreaks(
                             DatabaseErrorText({kSqliteReadOnly, kSqliteReadOnly,
                                                PathText(blocked) + ": " + std::strerror(error)})
                                 .utf8()) +
                         "\nNothing was changed."));
    run.stopped_in = "database";
    return kExitDatabase;
  }
  const std::filesystem::path backups =
      options.backup_dir ? FolderPath(*options.backup_dir) : mardo_folder;
  if (const int error = exists && options.backup ? CanWriteInto(backups) : 0; error != 0) {
    Tell(run, Utf8String("mardo-migrate: the backup of Mardo.db to " + PathText(backups) +
                         " cannot be made: " + std::strerror(error) + "\nNothing was changed."));
    run.stopped_in = "backup";
    return kExitDatabase;
  }
  return std::nullopt;
}

}  // namespace

bool MarkedReadOnly(const std::filesystem::path& mardo_db, RunRecord& run) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::perms perms = fs::status(mardo_db, ec).permissions();
  constexpr fs::perms kAnyWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (ec || (perms & kAnyWrite) != fs::perms::none) return false;
  Tell(run, Utf8String(DisplayLineBreaks(
                DatabaseErrorText(
                    {kSqliteReadOnly, kSqliteReadOnly,
                     PathText(mardo_db) +
                         " is marked read-only: no one may write it. Make it writable (chmod u+w)"
                         " and start again."})
                    .utf8())));
  return true;
}

namespace {

// A command line's text (UTF-8) as the window's field would hold it typed:
// legacy text, a character code page 850 lacks as "?".
Cp850Text AsTyped(const std::string& utf8) { return Cp850Text(Utf8ToCp850OrQuestionMarks(utf8)); }

}  // namespace

std::optional<ImportSettings> Settings(const MigrateOptions& options, RunRecord& run) {
  const std::optional<int> where = WhereItemNo(options.where);
  const std::optional<int> when = WhenItemNo(options.when);
  // Messages name the folder as given (a file name is UTF-8) in legacy text.
  const std::string folder = TransferFolder(options);
  ImportSettings settings = SettingsFromItems(AsTyped(folder), folder, where.value_or(0),
                                              when.value_or(0), AsTyped(options.term));
  switch (CheckCustomerSettings(settings)) {
    case CustomerSettingsProblem::kNotFilledIn:
      // The window's words for a setting left empty; an item that is no
      // item is named first.
      if (!where && !options.where.empty())
        Tell(run, ItemProblem("--waar", options.where, WhereItemMeant(options.where),
                              texts::kWhereItems));
      if (!when && !options.when.empty())
        Tell(run, ItemProblem("--wanneer", options.when, WhenItemMeant(options.when),
                              texts::kWhenItems));
      if (options.where.empty() || options.when.empty() || options.term.empty())
        Tell(run, Utf8String(Cp850Text(std::string(texts::kSettingsNotFilledIn) + "\n" +
                                       std::string(texts::kFillInAndStartAgain))));
      if (options.where.empty())
        Tell(run, ItemProblem("--waar", "", std::nullopt, texts::kWhereItems));
      if (options.when.empty())
        Tell(run, ItemProblem("--wanneer", "", std::nullopt, texts::kWhenItems));
      return std::nullopt;
    case CustomerSettingsProblem::kTermNotWhole:
      Tell(run, Utf8String(Cp850Text(texts::kTermNotWhole)));
      return std::nullopt;
    case CustomerSettingsProblem::kNone:
      break;
  }
  return settings;
}

RunFiles FilesOf(const MigrateOptions& options) {
  return {options.kolvander_folder, options.mardo_folder, options.transfer_dir.value_or("")};
}

std::optional<int> RefusedAtTheStart(const MigrateOptions& options, PdfLayout pdf,
                                     RunOutputs& outputs, RunRecord& run) {
  if (!Settings(options, run)) {
    run.stopped_in = "settings";
    return kExitSettings;
  }
  std::optional<int> exit_code = ReportTargetProblem(options, pdf, outputs, run);
  if (exit_code) {
    run.stopped_in = "output";
    return exit_code;
  }
  exit_code = TransferFileClash(options, run);
  if (exit_code) {
    run.stopped_in = options.transfer_only ? "import" : "conversion";
    return exit_code;
  }
  return WhatCannotBeWritten(options, run);
}

}  // namespace kit::migrate
