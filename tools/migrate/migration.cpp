#include "tools/migrate/migration.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "command_line/generated/kit_version.h"
#include "importer/core/code_page_850.h"
#include "importer/core/line_breaks.h"
#include "importer/core/operation_error.h"
#include "importer/core/workflow.h"
#include "prep/preparation_run.h"
#include "tools/mardo_db/create_mardo_db.h"
#include "tools/migrate/backup.h"
#include "tools/migrate/command_host.h"
#include "tools/migrate/conversion_console.h"
#include "tools/migrate/folder_lock.h"
#include "tools/migrate/platform_io.h"
#include "tools/migrate/run_outputs.h"
#include "tools/migrate/run_record.h"
#include "tools/migrate/scratch_folder.h"
#include "tools/migrate/start_checks.h"
#include "tools/migrate/stop_signals.h"
#include "transfer/file_names.h"

namespace kit::migrate {

namespace {

// plinda's five passes on the folder, ended in plinda's words. The transfer
// files are written in blocks of whole records: a run that fails or is
// killed imports none of them, and the next run writes them anew.
bool Convert(const MigrateOptions& options, ProgressLine& progress, RunRecord& run) {
  ConversionConsole console(progress);
  const prep::ConversionEnd end = prep::ConvertKolvanderFolder(
      console, options.kolvander_folder, TransferFolder(options), RecordWrites::InBlocks());
  progress.End();
  run.conversion = end.passes;
  if (end.kind == prep::ConversionEnd::Kind::kDone) return true;
  // plinda's words (ASCII) around the folder as given, which is UTF-8 here.
  Tell(run, Utf8String(end.message));
  if (!end.passes.empty()) Print(ConversionTable(end.passes));
  return false;
}

// A Mardo.db that this run made (--create) goes again, with its journal,
// unless the run was committed: a run that fails leaves the folder as it was.
// Declared before the database, it removes the file once that is closed.
class DatabaseMadeByTheRun {
 public:
  DatabaseMadeByTheRun() = default;
  DatabaseMadeByTheRun(const DatabaseMadeByTheRun&) = delete;
  DatabaseMadeByTheRun& operator=(const DatabaseMadeByTheRun&) = delete;
  ~DatabaseMadeByTheRun() {
    if (!made_ || kept_) return;
    std::error_code ignored;
    std::filesystem::remove(*made_, ignored);
    std::filesystem::remove(FileSystemPath(FileNameText(*made_) + "-journal"), ignored);
  }
  void Made(std::filesystem::path file) { made_ = std::move(file); }
  bool made() const { return made_.has_value(); }
  void Keep() { kept_ = true; }

 private:
  std::optional<std::filesystem::path> made_;
  bool kept_ = false;
};

// Why Mardo.db could not be opened, in the database layer's words; for a
// missing one its first line, and what the command can do about it.
Utf8String OpenProblem(const MardoOpenError& error) {
  const std::string& message = error.message.utf8();
  if (!error.missing) return Utf8String(DisplayLineBreaks(message));
  return Utf8String(message.substr(0, message.find("\r\n")) +
                    "\nGive the folder that holds Mardo.db, or add --create to make an empty"
                    " Mardo.db there.");
}

std::unique_ptr<MardoDatabase> OpenMardo(const MigrateOptions& options, DatabaseMadeByTheRun& made,
                                         RunRecord& run) {
  const std::filesystem::path mardo_db = FolderPath(options.mardo_folder) / kMardoFileName;
  std::error_code ec;
  const bool exists = std::filesystem::exists(mardo_db, ec);
  if (options.create && !exists && std::filesystem::is_symlink(mardo_db, ec)) {
    // Creating the database where the link points would write through it.
    Tell(run,
         Utf8String("mardo-migrate: " + PathText(mardo_db) +
                    " is a link to a file that does not exist: remove the link, or make it point at"
                    " Mardo's database"));
    return nullptr;
  }
  if (options.create && !exists) {
    const std::string error =
        CreateMardoDatabase(FolderPath(options.mardo_folder), ExistingDatabase::kKeep);
    if (!error.empty()) {
      Tell(run, Utf8String("mardo-migrate: " + error));
      return nullptr;
    }
    made.Made(mardo_db);
  }
  MardoOpenError error;
  std::unique_ptr<MardoDatabase> database =
      MardoDatabase::Open(FolderPath(options.mardo_folder), &error);
  if (!database) Tell(run, OpenProblem(error));
  return database;
}

// "1 row", "2 rows".
std::string Rows(std::int64_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

// Without --append the five tables must be empty: a second run would add
// every row again. Asked inside the run's write lock, where every table has
// just counted its rows in the file: a run that got the lock first, or
// another program, has stored its rows by then.
bool TablesAreEmpty(MardoDatabase& database, RunRecord& run) {
  std::string filled;
  for (const RecordKindInfo& kind : kRecordKinds) {
    SqlTable& table = database.table(kind.table_name);
    const std::int64_t rows = table.counted() ? table.RowCount() : -1;
    if (rows != 0)
      filled += "\n  " + std::string(kind.table_name) + ": " +
                (rows < 0 ? std::string("its rows could not be counted") : Rows(rows));
  }
  if (filled.empty()) return true;
  Tell(run,
       Utf8String("Mardo.db already holds rows:" + filled +
                  "\nAnother run of mardo-migrate or another program may have stored them. Nothing"
                  " was imported. Use --append to add the rows behind them."));
  return false;
}

// The first line of a dry run's report, whatever its form.
constexpr char kDryRunLine[] =
    "Dry run: nothing was changed. This report tells what the real run would do.";

// What a report file says of its migration before the report's lines, so
// that the reports of many shops can be told apart (UTF-8); a dry run's
// says so first.
std::vector<std::string> ReportHeader(const MigrateOptions& options, const std::string& mardo_db,
                                      bool dry_run) {
  std::vector<std::string> header;
  if (dry_run) header.emplace_back(kDryRunLine);
  header.insert(header.end(),
                {"Kolvander folder: " + options.kolvander_folder, "Mardo.db: " + mardo_db,
                 (dry_run ? "Dry run on: " : "Migrated: ") + LocalTimeNow("%Y-%m-%d %H:%M"),
                 std::string("mardo-migrate (") + kKitName + ") " + kKitVersion});
  return header;
}

// The report as it is delivered: to standard output its lines as the window
// shows them (after the dry run's line); to a file under a header, as a PDF
// or as UTF-8 text.
std::string ReportBytes(const MigrateOptions& options, PdfLayout pdf, const std::string& mardo_db,
                        bool dry_run, const std::vector<Cp850Text>& lines) {
  std::vector<std::string> header;
  if (options.report_file)
    header = ReportHeader(options, mardo_db, dry_run);
  else if (dry_run)
    header = {kDryRunLine};
  if (ReportIsPdf(options)) return pdf(header, lines, dry_run);
  std::string text;
  for (const std::string& line : header) text += line + "\n";
  if (!header.empty()) text += "\n";
  for (const Cp850Text& line : lines) text += Utf8String(line).utf8() + "\n";
  return text;
}

// The transfer folder, made when --transfer-dir names one not there yet,
// and locked for the run: nothing, or the exit code after telling why.
std::optional<int> LockTransferFolder(const MigrateOptions& options,
                                      std::optional<FolderLock>& lock, RunRecord& run) {
  if (options.transfer_dir) {
    std::error_code ec;
    std::filesystem::create_directories(FolderPath(*options.transfer_dir), ec);
    if (ec) {
      Tell(run, Utf8String("mardo-migrate: cannot make the transfer folder " +
                           *options.transfer_dir + ": " + ec.message()));
      return kExitConversion;
    }
  }
  lock.emplace(FileNameText(FolderPath(TransferFolder(options))), MardoOptions{}.busy_timeout_ms);
  ThrowIfStopped();
  if (lock->outcome() != FolderLock::Outcome::kBusy) return std::nullopt;
  Tell(run,
       Utf8String(
           "mardo-migrate: another run of mardo-migrate is converting into or importing from the"
           " transfer folder " +
           TransferFolder(options) +
           ": wait until it ends, and start again, or give each run a --transfer-dir of its"
           " own.\nNothing was changed."));
  return kExitDatabase;
}

// A message of the database layer, as the import's messages.
void DatabaseError(const OperationError& e, RunRecord& run) {
  Tell(run, Utf8String(DisplayLineBreaks(e.message().utf8())));
}

// The whole run is one transaction: Mardo.db changes for good only once the
// report is delivered, and a run killed at any moment leaves it as before.
bool BeginRun(MardoDatabase& database, RunRecord& run) {
  try {
    database.BeginRun();
    return true;
  } catch (const DatabaseBusyError& e) {
    // A wait for another program's lock that a stop ended is no failure of
    // the database.
    ThrowIfStopped();
    DatabaseError(e, run);
    Tell(run, Utf8String("mardo-migrate: another run of mardo-migrate or another program"
                         " (Mardo, travin) is using Mardo.db: wait until it ends, and start"
                         " again. Nothing was changed."));
    return false;
  } catch (const TableError& e) {
    ThrowIfStopped();
    DatabaseError(e, run);
    return false;
  }
}

constexpr char kRunUndone[] =
    "Nothing of this run stays in Mardo.db: it is as it was before the command.";

}  // namespace

bool ReportIsPdf(const MigrateOptions& options) {
  if (!options.report_file || options.report_file->size() <= 4) return false;
  std::string suffix = options.report_file->substr(options.report_file->size() - 4);
  for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return suffix == ".pdf";
}

namespace {

// The record as the summary tells it at this moment.
std::string SummaryNow(RunRecord run) {
  run.ended = LocalTimeStamp();
  run.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - run.clock_started).count();
  return SummaryJson(run);
}

// The run itself. Its Mardo.db is named as shown_mardo_db in the report and
// the summary, or by its own path when that is empty. What it does goes into
// run as it goes; returns the exit code. A stop throws RunStopped up to
// the command, up to the moment the commit begins.
int RunMigrationNamed(const MigrateOptions& options, PdfLayout pdf, RunOutputs& outputs,
                      std::string shown_mardo_db, RunRecord& run) {
  const auto started = std::chrono::steady_clock::now();
  auto stop = [&](const char* step, int exit_code) {
    run.stopped_in = step;
    return exit_code;
  };
  if (const std::optional<int> exit_code = RefusedAtTheStart(options, pdf, outputs, run))
    return *exit_code;
  const ImportSettings settings = *Settings(options, run);
  DatabaseMadeByTheRun made;
  std::unique_ptr<MardoDatabase> database = OpenMardo(options, made, run);
  if (!database) return stop("database", kExitDatabase);
  const InterruptedOnStop interrupted(database->connection());
  if (shown_mardo_db.empty()) shown_mardo_db = PathText(database->path());
  run.mardo_db = shown_mardo_db;
  ThrowIfStopped();
  if (!BeginRun(*database, run)) return stop("database", kExitDatabase);
  // Inside the write lock, from here on; leaving early, the run is rolled
  // back when the database closes.
  if (MarkedReadOnly(database->path(), run)) return stop("database", kExitDatabase);
  if (!options.append && !TablesAreEmpty(*database, run)) return stop("database", kExitDatabase);
  std::optional<FolderLock> transfer_lock;
  if (const std::optional<int> exit_code = LockTransferFolder(options, transfer_lock, run))
    return stop(*exit_code == kExitDatabase ? "database" : "conversion", *exit_code);
  // A Mardo.db this run made holds nothing to keep.
  if (options.backup && !made.made()) {
    run.backup = BackUp(options, *database, run);
    if (!run.backup) return stop("backup", kExitDatabase);
  }
  ThrowIfStopped();

  ProgressLine progress;
  if (!options.transfer_only && !Convert(options, progress, run))
    return stop("conversion", kExitConversion);

  CommandHost host(*database, settings, progress);
  const bool completed = host.RunImports();
  ThrowIfStopped();
  run.messages.insert(run.messages.end(), host.messages().begin(), host.messages().end());
  // An import undone whole (a full disk) undoes the run: once the cause is
  // gone, the same command runs again on tables as they were. So does an
  // import of records other than those the conversion wrote.
  bool undone = host.work_undone();
  if (const std::string changed = RecordsChangedAfterTheConversion(run.conversion, host.kinds());
      !changed.empty()) {
    Tell(run, Utf8String(changed));
    undone = true;
  }
  if (undone) database->RollBackRun();
  if (!completed || undone) run.stopped_in = "import";

  int exit_code = !completed || undone || host.showed_message() ? kExitImport : kExitDone;
  // The report and the summary are written whole before the commit, and put
  // in place only once it succeeded.
  std::string delivery =
      outputs.StageReport(ReportBytes(options, pdf, shown_mardo_db, run.dry_run, host.report()));
  if (delivery.empty() && !undone) {
    RunRecord kept = run;
    kept.exit_code = exit_code;
    kept.kinds = host.kinds();
    delivery = outputs.StageSummary(SummaryNow(kept));
  }
  ThrowIfStopped();
  if (!delivery.empty()) {
    Tell(run, Utf8String("mardo-migrate: " + delivery));
    database->RollBackRun();
    undone = true;
    exit_code = stop("report", kExitReport);
  } else if (!undone) {
    try {
      database->CommitRun();
      made.Keep();
    } catch (const WorkUndoneError& e) {
      if (*e.what()) DatabaseError(e, run);
      undone = true;
      exit_code = stop("commit", kExitImport);
    }
  }
  if (undone) {
    host.UndoKinds();
    outputs.ReportRunUndone(kRunUndone);
    Tell(run, Utf8String(kRunUndone));
  } else if (const std::string problem = outputs.DeliverReport(); !problem.empty()) {
    // Mardo.db keeps the run: the report is still there, under another name.
    Tell(run, Utf8String("mardo-migrate: " + problem));
  }
  run.undone = undone;
  run.kinds = host.kinds();
  std::string summary =
      ConversionTable(run.conversion) +
      SummaryTable(
          run.kinds, shown_mardo_db,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  if (run.backup) summary += "Backup of Mardo.db before the run: " + *run.backup + "\n";
  Print(summary);
  return exit_code;
}

// Whether the disk of the scratch folder has no room left (less than a
// page of SQLite's, a record or two).
bool ScratchIsFull(const ScratchFolder& scratch) {
  std::error_code ec;
  const std::filesystem::space_info space = std::filesystem::space(scratch.path(), ec);
  return !ec && space.available < 64 * 1024;
}

int NoRoomForTheDryRun(const ScratchFolder& scratch, RunRecord& run) {
  Tell(run,
       Utf8String("mardo-migrate: the dry run has no room left for its copies of Mardo.db and the"
                  " transfer files in " +
                  PathText(scratch.path().parent_path()) +
                  ": what the real run would do is not known. Set TMPDIR to a folder with room for"
                  " them, and start again.\nNothing was changed."));
  run.stopped_in = "scratch";
  return kExitDryRunRoom;
}

// The whole run on copies: the transfer files into a scratch folder, and the
// import, checks and repairs into a copy of Mardo.db made with SQLite's
// online backup. The shop's Mardo.db and Kolvander folder are only read.
int RunDryRun(const MigrateOptions& given, PdfLayout pdf, RunOutputs& outputs, RunRecord& run) {
  if (const std::optional<int> exit_code = RefusedAtTheStart(given, pdf, outputs, run))
    return *exit_code;
  auto stop = [&](const Utf8String& message) {
    Tell(run, message);
    run.stopped_in = "database";
    return kExitDatabase;
  };
  RemoveLeftoverScratchFolders();
  const ScratchFolder scratch;
  if (scratch.path().empty())
    return stop(Utf8String("mardo-migrate: no scratch folder for the dry run: " +
                           std::string(std::strerror(errno))));
  MigrateOptions options = given;
  options.dry_run = false;
  options.backup = false;
  if (!options.transfer_only) options.transfer_dir = FileNameText(scratch.path() / "transfer");
  options.mardo_folder = FileNameText(scratch.path() / "mardo");
  std::error_code ec;
  std::filesystem::create_directories(scratch.path() / "mardo", ec);

  const std::filesystem::path shop_db = FolderPath(given.mardo_folder) / kMardoFileName;
  const std::filesystem::path absolute = std::filesystem::absolute(shop_db, ec);
  std::string shown = PathText(ec ? shop_db : absolute);
  if (std::filesystem::exists(shop_db, ec) || !given.create) {
    MardoOpenError problem;
    // Read only: another program's unmerged WAL stays as it is.
    MardoOptions read_only;
    read_only.read_only = true;
    const std::unique_ptr<MardoDatabase> shop =
        MardoDatabase::Open(FolderPath(given.mardo_folder), &problem, read_only);
    if (!shop) return stop(OpenProblem(problem));
    const InterruptedOnStop interrupted(shop->connection());
    shown = PathText(shop->path());
    const SqlError error =
        shop->connection().BackUpTo(scratch.path() / "mardo" / kMardoFileName, &StopRequested);
    ThrowIfStopped();
    if (error && !ScratchIsFull(scratch))
      return stop(Utf8String("mardo-migrate: the copy of Mardo.db for the dry run failed: " +
                             DisplayLineBreaks(DatabaseErrorText(error).utf8())));
    if (error) return NoRoomForTheDryRun(scratch, run);
  }
  int exit_code = RunMigrationNamed(options, pdf, outputs, shown, run);
  // A run that failed on copies whose disk is full tells nothing of the
  // real run.
  if (exit_code != kExitDone && ScratchIsFull(scratch))
    exit_code = NoRoomForTheDryRun(scratch, run);
  Print(
      "Dry run: nothing was changed. Mardo.db and the Kolvander folder are as they were;\n"
      "the figures above are those of copies, removed again.");
  return exit_code;
}

// The summary at the end, as the run ended; said when it could not be
// written.
void EndSummary(RunOutputs& outputs, bool as_staged, const RunRecord& run) {
  if (!outputs.has_summary()) return;
  const std::string problem = outputs.EndSummary(as_staged, SummaryJson(run));
  if (!problem.empty()) Print("mardo-migrate: " + problem);
}

RunRecord NewRunRecord() {
  RunRecord run;
  run.started = LocalTimeStamp();
  run.clock_started = std::chrono::steady_clock::now();
  return run;
}

}  // namespace

int RunMigration(const MigrateOptions& options, PdfLayout pdf) {
  RunRecord run = NewRunRecord();
  run.dry_run = options.dry_run;
  run.kolvander_folder = options.kolvander_folder;
  run.mardo_folder = options.mardo_folder;
  run.transfer_folder = TransferFolder(options);
  RunOutputs outputs;
  const RunFiles files = FilesOf(options);
  // A summary that may not be written is refused before anything else, and
  // none is written.
  if (options.summary_file) {
    if (const std::string problem = outputs.CheckSummary(*options.summary_file, &files);
        !problem.empty()) {
      Print("mardo-migrate: " + problem);
      return kExitUsage;
    }
  }
  try {
    run.exit_code = options.dry_run ? RunDryRun(options, pdf, outputs, run)
                                    : RunMigrationNamed(options, pdf, outputs, "", run);
  } catch (const std::exception& e) {
    // Everything the run made is gone by now, and Mardo.db rolled back.
    run.exit_code = kExitImport;
    run.stopped_in = "unexpected_error";
    run.undone = true;
    Tell(run, Utf8String(std::string("mardo-migrate: the run stopped on an unexpected error: ") +
                         e.what() + "\n" + kRunUndone));
  } catch (const RunStopped&) {
    // Everything else the run made is gone by now, and Mardo.db rolled
    // back: its backup is of a Mardo.db that did not change.
    if (run.backup) platform::RemoveFile(FileNameText(FileSystemPath(*run.backup)));
    run.backup.reset();
    outputs.ReportRunUndone(kRunUndone);
    run.exit_code = StopExitCode();
    run.stopped_in = "signal";
    run.undone = true;
    Tell(run, Utf8String("mardo-migrate: stopped by " + StopName() + ". " + kRunUndone));
  }
  run.ended = LocalTimeStamp();
  run.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - run.clock_started).count();
  // The summary staged before the commit tells the run once it was kept.
  EndSummary(outputs, !run.undone, run);
  return run.exit_code;
}

bool WriteSummaryOfUsageError(const std::string& file, const std::string& error) {
  RunRecord run = NewRunRecord();
  run.ended = run.started;
  run.exit_code = kExitUsage;
  run.stopped_in = "command_line";
  run.messages = {Utf8String(error)};
  RunOutputs outputs;
  if (const std::string problem = outputs.CheckSummary(file, nullptr); !problem.empty()) {
    Print("mardo-migrate: " + problem);
    return false;
  }
  EndSummary(outputs, false, run);
  return true;
}

}  // namespace kit::migrate
