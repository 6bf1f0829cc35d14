#include "migration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "code_page_850.h"
#include "command_host.h"
#include "conversion_console.h"
#include "create_mardo_db.h"
#include "customer_settings.h"
#include "kit_version.h"
#include "legacy_text.h"
#include "operation_error.h"
#include "preparation_run.h"
#include "report_output.h"
#include "report_pdf.h"
#include "travin_texts.h"
#include "workflow.h"

namespace kit::migrate {

namespace {

void Error(const std::string& text) { std::fputs((text + "\n").c_str(), stderr); }

std::string ItemList(const char* option, const auto& items) {
  std::string list = "Valid items for " + std::string(option) + ":";
  for (std::size_t i = 0; i < items.size(); ++i)
    list += "\n  " + std::to_string(i + 1) + " " + std::string(items[i]);
  return list;
}

// Where the transfer files are written and read: --transfer-dir, or the
// Kolvander folder.
const std::string& TransferFolder(const MigrateOptions& options) {
  return options.transfer_dir ? *options.transfer_dir : options.kolvander_folder;
}

// The settings as the window would hold them, or nothing after telling why
// in the window's words.
std::optional<CommandSettings> Settings(const MigrateOptions& options) {
  const std::optional<int> where = WhereItemNo(options.where);
  const std::optional<int> when = WhenItemNo(options.when);
  if (!where || !when || options.term.empty()) {
    Error(std::string(texts::kSettingsNotFilledIn) + "\n" +
          std::string(texts::kFillInAndStartAgain));
    if (!where)
      Error((options.where.empty() ? std::string("--waar is missing")
                                   : "--waar: no item '" + options.where + "'") +
            "\n" + ItemList("--waar", texts::kWhereItems));
    if (!when)
      Error((options.when.empty() ? std::string("--wanneer is missing")
                                  : "--wanneer: no item '" + options.when + "'") +
            "\n" + ItemList("--wanneer", texts::kWhenItems));
    return std::nullopt;
  }
  if (!TermFromText(options.term)) {
    Error(std::string(texts::kTermNotWhole));
    return std::nullopt;
  }
  return CommandSettings{TransferFolder(options), *where, *when, options.term};
}

// plinda's five passes on the folder, ended in plinda's words.
bool Convert(const MigrateOptions& options, ProgressLine& progress,
             std::vector<prep::PassFigures>& passes) {
  ConversionConsole console(progress);
  if (options.transfer_dir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.transfer_dir, ec);
    if (ec) {
      Error("mardo-migrate: cannot make the transfer folder " + *options.transfer_dir + ": " +
            ec.message());
      return false;
    }
  }
  const prep::ConversionEnd end =
      prep::ConvertKolvanderFolder(console, options.kolvander_folder, TransferFolder(options));
  progress.End();
  passes = end.passes;
  if (end.kind == prep::ConversionEnd::Kind::kDone) return true;
  Error(end.message);
  if (!passes.empty()) Error(ConversionTable(passes));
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
    std::filesystem::remove(made_->string() + "-journal", ignored);
  }
  void Made(std::filesystem::path file) { made_ = std::move(file); }
  bool made() const { return made_.has_value(); }
  void Keep() { kept_ = true; }

 private:
  std::optional<std::filesystem::path> made_;
  bool kept_ = false;
};

std::unique_ptr<MardoDatabase> OpenMardo(const MigrateOptions& options,
                                         DatabaseMadeByTheRun& made) {
  const QString folder = QFile::decodeName(QByteArray::fromStdString(options.mardo_folder));
  const QFileInfo mardo_db(QDir(folder).filePath(QString::fromLatin1(kMardoFileName)));
  if (options.create && mardo_db.isSymLink() && !mardo_db.exists()) {
    // Creating the database where the link points would write through it.
    Error("mardo-migrate: " + QDir::toNativeSeparators(mardo_db.filePath()).toStdString() +
          " is a link to a file that does not exist: remove the link, or make it point at"
          " Mardo's database");
    return nullptr;
  }
  if (options.create && !mardo_db.exists()) {
    const std::string error = CreateMardoDatabase(options.mardo_folder, ExistingDatabase::kKeep);
    if (!error.empty()) {
      Error("mardo-migrate: " + error);
      return nullptr;
    }
    made.Made(std::filesystem::path(options.mardo_folder) / kMardoFileName);
  }
  std::string error;
  std::unique_ptr<MardoDatabase> database = MardoDatabase::Open(options.mardo_folder, &error);
  if (!database) Error(error);
  return database;
}

// Without --append the five tables must be empty: a second run would add
// every row again.
bool TablesAreEmpty(MardoDatabase& database) {
  std::string filled;
  for (const RecordKindInfo& kind : kRecordKinds) {
    const std::int64_t rows = database.table(kind.table_name).RowCount();
    if (rows > 0)
      filled += "\n  " + std::string(kind.table_name) + ": " + std::to_string(rows) + " rows";
  }
  if (filled.empty()) return true;
  Error("Mardo.db already holds rows:" + filled +
        "\nNothing was imported. Use --append to add the rows behind them.");
  return false;
}

// The local time now, as strftime writes it with format.
std::string LocalTimeNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// What a report file says of its migration before the report's lines, so
// that the reports of many shops can be told apart (UTF-8).
std::vector<std::string> ReportHeader(const MigrateOptions& options, const std::string& mardo_db) {
  return {"Kolvander folder: " + options.kolvander_folder, "Mardo.db: " + mardo_db,
          "Migrated: " + LocalTimeNow("%Y-%m-%d %H:%M"),
          std::string("mardo-migrate (Kolvander-Mardo kit) ") + kKitVersion};
}

// The report as it is delivered: to standard output its lines as the window
// shows them; to a file under a header, as a PDF or as UTF-8 text.
std::string ReportBytes(const MigrateOptions& options, const std::string& mardo_db,
                        const std::vector<std::string>& lines) {
  const std::vector<std::string> header =
      options.report_file ? ReportHeader(options, mardo_db) : std::vector<std::string>();
  if (ReportIsPdf(options)) return ReportPdf(header, lines);
  std::string text;
  for (const std::string& line : header) text += line + "\n";
  if (!header.empty()) text += "\n";
  for (const std::string& line : lines) text += Cp850ToUtf8(line) + "\n";
  return text;
}

// Delivers the report whole: empty, or why it could not.
std::string DeliverReport(const MigrateOptions& options, const std::string& bytes) {
  return options.report_file ? DeliverReportFile(*options.report_file, bytes)
                             : DeliverToStandardOutput(bytes);
}

// Whether the report can go where the command line says, known before
// anything changes: nothing, or the exit code after telling why.
std::optional<int> ReportTargetProblem(const MigrateOptions& options) {
  if (!options.report_file) {
    const std::string problem = StandardOutputProblem();
    if (problem.empty()) return std::nullopt;
    Error("mardo-migrate: " + problem + "\nNothing was changed.");
    return kExitReport;
  }
  std::string problem = ReportClash(
      *options.report_file,
      {options.kolvander_folder, options.mardo_folder, options.transfer_dir.value_or("")});
  if (problem.empty()) problem = ReportFileProblem(*options.report_file);
  if (problem.empty()) return std::nullopt;
  Error("mardo-migrate: " + problem);
  return kExitUsage;
}

// A message of the database layer (legacy bytes), as the import's messages.
void DatabaseError(const std::exception& e) {
  Error(DisplayLineBreaks(LegacyText(e.what())).toUtf8().toStdString());
}

// The whole run is one transaction: Mardo.db changes for good only once the
// report is delivered, and a run killed at any moment leaves it as before.
bool BeginRun(MardoDatabase& database) {
  try {
    database.BeginRun();
    return true;
  } catch (const TableError& e) {
    DatabaseError(e);
    return false;
  }
}

// The copy of Mardo.db made before the run begins, through SQLite's online
// backup: consistent even while other programs read the file. (SQLite copies
// no database whose connection is writing, so it comes just before the run's
// transaction.) It is written under a name of its own and renamed when
// whole, so a run killed meanwhile leaves no half copy under the backup's
// name. Its path, or nothing after telling why the run stops.
std::optional<std::string> BackUp(const MigrateOptions& options, MardoDatabase& database) {
  namespace fs = std::filesystem;
  const fs::path folder =
      options.backup_dir ? fs::path(*options.backup_dir) : fs::path(options.mardo_folder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string stamp = LocalTimeNow("%Y-%m-%d-%H%M%S");
  fs::path target = folder / ("Mardo-" + stamp + ".db");
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
    target = folder / ("Mardo-" + stamp + "-" + std::to_string(n) + ".db");
  const fs::path partial = target.string() + ".part";
  fs::remove(partial, ec);
  SqlError error = database.connection().BackUpTo(partial);
  if (!error) {
    fs::rename(partial, target, ec);
    if (ec) error = SqlError{1, 1, ec.message()};
  }
  if (!error) return PathText(fs::absolute(target, ec));
  fs::remove(partial, ec);
  Error("mardo-migrate: the backup of Mardo.db to " + PathText(target) +
        " failed: " + DatabaseErrorText(error) + "\nNothing was changed.");
  return std::nullopt;
}

constexpr char kRunUndone[] =
    "Nothing of this run stays in Mardo.db: it is as it was before the command.";

}  // namespace

bool ReportIsPdf(const MigrateOptions& options) {
  return options.report_file && options.report_file->size() > 4 &&
         QString::fromStdString(*options.report_file)
             .endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

namespace {

// The run itself. Its Mardo.db is named as shown_mardo_db in the report and
// the summary, or by its own path when that is empty.
int RunMigrationNamed(const MigrateOptions& options, std::string shown_mardo_db) {
  const auto started = std::chrono::steady_clock::now();
  const std::optional<CommandSettings> settings = Settings(options);
  if (!settings) return kExitSettings;
  if (const std::optional<int> exit_code = ReportTargetProblem(options)) return *exit_code;
  DatabaseMadeByTheRun made;
  std::unique_ptr<MardoDatabase> database = OpenMardo(options, made);
  if (!database) return kExitDatabase;
  if (shown_mardo_db.empty()) shown_mardo_db = PathText(database->path());
  // A Mardo.db this run made holds nothing to keep.
  std::optional<std::string> backup;
  if (options.backup && !made.made()) {
    backup = BackUp(options, *database);
    if (!backup) return kExitDatabase;
  }
  if (!BeginRun(*database)) return kExitDatabase;
  // Leaving early, the run is rolled back when the database closes.
  if (!options.append && !TablesAreEmpty(*database)) return kExitDatabase;

  ProgressLine progress;
  std::vector<prep::PassFigures> conversion;
  if (!options.transfer_only && !Convert(options, progress, conversion)) return kExitConversion;

  CommandHost host(*database, *settings, progress);
  const bool completed = RunAutomaticImport(host.ForImports());
  host.EndKinds(!completed);
  // An import undone whole (a full disk) undoes the run: once the cause is
  // gone, the same command runs again on tables as they were.
  bool undone = host.work_undone();
  if (undone) database->RollBackRun();

  int exit_code = !completed || host.showed_message() ? kExitImport : kExitDone;
  const std::string delivery =
      DeliverReport(options, ReportBytes(options, shown_mardo_db, host.report()));
  if (!delivery.empty()) {
    Error("mardo-migrate: " + delivery);
    database->RollBackRun();
    undone = true;
    exit_code = kExitReport;
  } else if (!undone) {
    try {
      database->CommitRun();
      made.Keep();
    } catch (const WorkUndoneError& e) {
      if (*e.what()) DatabaseError(e);
      undone = true;
      exit_code = kExitImport;
    }
  }
  if (undone) {
    host.UndoKinds();
    Error(kRunUndone);
  }
  std::string summary =
      ConversionTable(conversion) +
      SummaryTable(
          host.kinds(), shown_mardo_db,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  if (backup) summary += "Backup of Mardo.db before the run: " + *backup + "\n";
  Error(summary);
  return exit_code;
}

// A folder of the dry run's own in the system's temporary folder, removed
// with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name =
        (std::filesystem::temp_directory_path() / "mardo-migrate-dry-run-XXXXXX").string();
    if (::mkdtemp(name.data())) path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole run on copies: the transfer files into a scratch folder, and the
// import, checks and repairs into a copy of Mardo.db made with SQLite's
// online backup. The shop's Mardo.db and Kolvander folder are only read.
int RunDryRun(const MigrateOptions& given) {
  if (!Settings(given)) return kExitSettings;
  if (const std::optional<int> exit_code = ReportTargetProblem(given)) return *exit_code;
  const ScratchFolder scratch;
  if (scratch.path().empty()) {
    Error("mardo-migrate: no scratch folder for the dry run: " + std::string(std::strerror(errno)));
    return kExitDatabase;
  }
  MigrateOptions options = given;
  options.dry_run = false;
  options.backup = false;
  if (!options.transfer_only) options.transfer_dir = (scratch.path() / "transfer").string();
  options.mardo_folder = (scratch.path() / "mardo").string();
  std::filesystem::create_directories(options.mardo_folder);

  const std::filesystem::path shop_db = std::filesystem::path(given.mardo_folder) / kMardoFileName;
  std::string shown = PathText(std::filesystem::absolute(shop_db));
  std::error_code ec;
  if (std::filesystem::exists(shop_db, ec) || !given.create) {
    std::string problem;
    const std::unique_ptr<MardoDatabase> shop = MardoDatabase::Open(given.mardo_folder, &problem);
    if (!shop) {
      Error(problem);
      return kExitDatabase;
    }
    shown = PathText(shop->path());
    const SqlError error =
        shop->connection().BackUpTo(std::filesystem::path(options.mardo_folder) / kMardoFileName);
    if (error) {
      Error("mardo-migrate: the copy of Mardo.db for the dry run failed: " +
            DatabaseErrorText(error));
      return kExitDatabase;
    }
  }
  const int exit_code = RunMigrationNamed(options, shown);
  Error(
      "Dry run: nothing was changed. Mardo.db and the Kolvander folder are as they were;\n"
      "the figures above are those of copies, removed again.");
  return exit_code;
}

}  // namespace

int RunMigration(const MigrateOptions& options) {
  return options.dry_run ? RunDryRun(options) : RunMigrationNamed(options, "");
}

}  // namespace kit::migrate
