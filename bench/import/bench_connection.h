// A connection of the benchmark's own to a Mardo.db: the kit's
// SqliteConnection, opened as MardoDatabase opens travin's (the same busy
// timeout and page cache), so that what runs on it runs as it would in
// travin. Closed with the object.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "importer/core/mardo_schema.h"
#include "importer/db/mardo_database.h"
#include "importer/db/sql_error.h"
#include "importer/db/sqlite_connection.h"

namespace kit::bench {

class BenchConnection {
 public:
  // Opens folder/Mardo.db, which must exist. Throws std::runtime_error
  // naming the file when SQLite cannot open it.
  explicit BenchConnection(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kMardoFileName;
    SqlError error;
    connection_ = SqliteConnection::Open(file, SqliteConnection::Mode::kExisting,
                                         MardoOptions{}.busy_timeout_ms, &error);
    if (!connection_) throw std::runtime_error(file.string() + ": " + error.message);
    Execute("PRAGMA cache_size = -" + std::to_string(kMardoCacheKiB), "the page cache");
  }
  BenchConnection(const BenchConnection&) = delete;
  BenchConnection& operator=(const BenchConnection&) = delete;

  // Runs sql to its end. Throws std::runtime_error with what and SQLite's
  // message when it fails.
  void Execute(std::string_view sql, const std::string& what) {
    if (const SqlError error = connection_->Execute(sql))
      throw std::runtime_error(what + ": " + error.message);
  }

  SqliteConnection& get() { return *connection_; }

 private:
  std::unique_ptr<SqliteConnection> connection_;
};

}  // namespace kit::bench
