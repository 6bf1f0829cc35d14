/*
 * Builds an empty database from the schema in a folder. CreateMardoDatabase checks the folder and
 * the target before it writes a database, lets WriteSchema fill a file beside the target, and
 * renames that into place. Failures travel as texts, an empty one meaning success.
 */
#include "tools/mardo_db/create_mardo_db.h"

#include <system_error>

#include "importer/core/mardo_schema.h"
#include "importer/db/mardo_database.h"
#include "importer/db/sqlite_connection.h"
#include "transfer/file_names.h"

namespace kit {

namespace {

// Writes the schema into a new database file at path.
std::string WriteSchema(const std::filesystem::path& path) {
  SqlError error;
  // The connection is local, so it is gone on return, before the caller renames or removes the
  // file.
  const auto db = SqliteConnection::Open(path, SqliteConnection::Mode::kCreate, 0, &error);
  if (db) error = db->Execute(std::string("BEGIN;\n") + MardoSchemaSql() + "\nCOMMIT;");
  return error ? PathText(path) + ": " + error.message : std::string();
}

}  // namespace

std::string CreateMardoDatabase(const std::filesystem::path& folder, ExistingDatabase existing,
                                MissingFolder missing) {
  if (missing == MissingFolder::kCreate) {
    if (const std::string reason = MakeFolder(folder); !reason.empty())
      return PathText(folder) + ": cannot create the folder: " + reason;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return PathText(folder) + ": no such folder";
  const std::filesystem::path target = folder / kMardoFileName;
  // symlink_status does not follow links, so a link that leads nowhere still counts as existing.
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(target, ec));
  if (exists && existing == ExistingDatabase::kKeep)
    return PathText(target) + " already exists (use --replace to replace it)";
  // This check does follow links: a link to a file may be replaced, a folder or a dangling link
  // may not.
  if (exists && !std::filesystem::is_regular_file(target, ec))
    return PathText(target) + " is not a file";

  // Built beside the target under another name, then renamed over it, so
  // that a failure leaves any existing database as it was.
  const std::filesystem::path building = folder / (std::string(kMardoFileName) + ".new");
  // Clears what an interrupted run may have left under this name.
  std::filesystem::remove(building, ec);
  std::string error = WriteSchema(building);
  if (error.empty()) {
    std::filesystem::rename(building, target, ec);
    if (ec) error = PathText(target) + ": " + ec.message();
  }
  if (!error.empty()) std::filesystem::remove(building, ec);
  return error;
}

std::string MardoDbPathText(const std::filesystem::path& folder) {
  return PathText(folder / kMardoFileName);
}

}  // namespace kit
