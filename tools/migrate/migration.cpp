#include "migration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "code_page_850.h"
#include "command_host.h"
#include "conversion_console.h"
#include "create_mardo_db.h"
#include "customer_settings.h"
#include "preparation_run.h"
#include "report_pdf.h"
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

// The settings as the window would hold them, or nothing after telling why
// in the window's words.
std::optional<CommandSettings> Settings(const MigrateOptions& options) {
  const std::optional<int> where = WhereItemNo(options.where);
  const std::optional<int> when = WhenItemNo(options.when);
  if (!where || !when || options.term.empty()) {
    Error("[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld\nInvullen en herbeginnen");
    if (!where) Error((options.where.empty() ? std::string("--waar is missing")
                                             : "--waar: no item '" + options.where + "'") +
                      "\n" + ItemList("--waar", kWhereItems));
    if (!when) Error((options.when.empty() ? std::string("--wanneer is missing")
                                           : "--wanneer: no item '" + options.when + "'") +
                     "\n" + ItemList("--wanneer", kWhenItems));
    return std::nullopt;
  }
  if (!TermFromText(options.term)) {
    Error(std::string(kTermNotWholeMessage));
    return std::nullopt;
  }
  return CommandSettings{options.kolvander_folder, *where, *when, options.term};
}

// plinda's five passes on the folder, ended in plinda's words.
bool Convert(const MigrateOptions& options, ProgressLine& progress) {
  ConversionConsole console(progress);
  const prep::ConversionEnd end = prep::ConvertKolvanderFolder(console, options.kolvander_folder);
  progress.End();
  if (end.kind == prep::ConversionEnd::Kind::kDone) return true;
  Error(end.message);
  return false;
}

std::unique_ptr<MardoDatabase> OpenMardo(const MigrateOptions& options) {
  const QString folder = QFile::decodeName(QByteArray::fromStdString(options.mardo_folder));
  if (options.create && !QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(kMardoFileName)))) {
    const std::string error = CreateMardoDatabase(options.mardo_folder, ExistingDatabase::kKeep);
    if (!error.empty()) {
      Error("mardo-migrate: " + error);
      return nullptr;
    }
  }
  QString error;
  std::unique_ptr<MardoDatabase> database = MardoDatabase::Open(folder, &error);
  if (!database) Error(error.toStdString());
  return database;
}

// Without --append the five tables must be empty: a second run would add
// every row again.
bool TablesAreEmpty(MardoDatabase& database) {
  std::string filled;
  for (const RecordKindInfo& kind : kRecordKinds) {
    const std::int64_t rows = database.table(kind.table_name).RowCount();
    if (rows > 0) filled += "\n  " + std::string(kind.table_name) + ": " + std::to_string(rows) + " rows";
  }
  if (filled.empty()) return true;
  Error("Mardo.db already holds rows:" + filled +
        "\nNothing was imported. Use --append to add the rows behind them.");
  return false;
}

bool WriteReport(const MigrateOptions& options, const std::vector<std::string>& lines) {
  if (ReportIsPdf(options)) {
    const std::string error = WriteReportPdf(lines, *options.report_file);
    if (error.empty()) return true;
    Error("mardo-migrate: " + error);
    return false;
  }
  std::string text;
  for (const std::string& line : lines) text += Cp850ToUtf8(line) + "\n";
  if (!options.report_file) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  std::ofstream file(std::filesystem::path(*options.report_file), std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (file) return true;
  Error("mardo-migrate: cannot write the report to " + *options.report_file);
  return false;
}

}  // namespace

bool ReportIsPdf(const MigrateOptions& options) {
  return options.report_file && options.report_file->size() > 4 &&
         QString::fromStdString(*options.report_file).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

int RunMigration(const MigrateOptions& options) {
  const std::optional<CommandSettings> settings = Settings(options);
  if (!settings) return kExitSettings;
  // A report file that cannot be written is known before anything changes.
  if (options.report_file &&
      !std::ofstream(std::filesystem::path(*options.report_file), std::ios::binary | std::ios::app)) {
    Error("mardo-migrate: cannot write the report to " + *options.report_file);
    return kExitUsage;
  }
  std::unique_ptr<MardoDatabase> database = OpenMardo(options);
  if (!database) return kExitDatabase;
  if (!options.append && !TablesAreEmpty(*database)) return kExitDatabase;

  ProgressLine progress;
  if (!options.transfer_only && !Convert(options, progress)) return kExitConversion;

  CommandHost host(*database, *settings, progress);
  const bool completed = RunAutomaticImport(host);
  host.EndKinds(!completed);

  const bool written = WriteReport(options, host.report());
  Error(SummaryTable(host.kinds(), QDir::toNativeSeparators(database->path()).toStdString()));
  if (!completed || host.showed_message()) return kExitImport;
  return written ? kExitDone : kExitUsage;
}

}  // namespace kit::migrate
