/*
 * Copies the database into a time-stamped file and returns its absolute path. BackUp first fills a
 * staged copy through a read-only connection of its own, then gives it the first free name. On
 * failure it tells the run why and returns nothing.
 */
#include "tools/migrate/backup.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "importer/core/line_breaks.h"
#include "importer/db/sql_error.h"
#include "importer/db/sqlite_connection.h"
#include "tools/migrate/result_file.h"
#include "tools/migrate/stop_signals.h"
#include "transfer/file_names.h"

namespace kit::migrate {

namespace {

// Why the backup could not be written into folder.
std::string BackupFailure(const SqlError& error, const std::filesystem::path& folder) {
  if (error.code == kSqliteFull)
    return "the disk of " + PathText(folder) + " is full\n" + error.message;
  return DatabaseErrorText(error).utf8();
}

}  // namespace

std::optional<std::string> BackUp(const MigrateOptions& options, MardoDatabase& database,
                                  RunRecord& run) {
  namespace fs = std::filesystem;
  const fs::path folder =
      FolderPath(options.backup_dir ? *options.backup_dir : options.mardo_folder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Taken once, so that the names tried below differ only in their number.
  const std::string stamp = LocalTimeNow("%Y-%m-%d-%H%M%S");
  // The first name has no number: Mardo-STAMP.db, then Mardo-STAMP-2.db, and so on.
  auto named = [&](int n) {
    return folder / ("Mardo-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".db");
  };
  const ResultTarget target{PathText(named(1)), FileNameText(named(1))};
  StagedResult copy;
  std::string problem = copy.StageFilled(
      target,
      [&](const std::string& part) {
        SqlError error;
        const std::unique_ptr<SqliteConnection> reader =
            SqliteConnection::Open(database.path(), SqliteConnection::Mode::kReadOnly,
                                   MardoOptions{}.busy_timeout_ms, &error);
        // The copy is handed StopRequested, so that a stop can be noticed while it runs.
        if (reader) error = reader->BackUpTo(FileSystemPath(part), &StopRequested);
        return error ? BackupFailure(error, folder) : std::string();
      },
      FileNameText(database.path()), "the backup");
  // Comes before problem is looked at, so that a stop during the copy is not told as a failed
  // backup.
  ThrowIfStopped();
  // Two runs in the same second each take a name of their own.
  for (int n = 1; problem.empty(); ++n) {
    // EEXIST means the name is taken and the next number is tried, up to 99; any other error ends
    // the loop at once by setting problem.
    const int error = copy.DeliverAsNew(FileNameText(named(n)));
    if (error == 0) return PathText(fs::absolute(named(n), ec));
    if (error != EEXIST || n == 99) problem = std::strerror(error);
  }
  Tell(run, Utf8String("mardo-migrate: the backup of Mardo.db to " + target.named +
                       " failed: " + DisplayLineBreaks(problem) + "\nNothing was changed."));
  return std::nullopt;
}

}  // namespace kit::migrate
