// What the database's tests share, and the window's tests too: a folder with
// a fresh Mardo.db, and another program's connection to it. No Qt: these
// tests run in the sanitizer build as well.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "importer/db/mardo_database.h"

struct sqlite3;

namespace kit::testing {

// A temporary folder, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The folder as a user types it into "Map van Kolvander?".
  std::string text() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// A folder holding an empty Mardo.db made from the schema.
class TempMardo : public TempDir {
 public:
  TempMardo();
  std::filesystem::path db_path() const { return path() / "Mardo.db"; }
  // Opens it as travin does, with a short wait for locks.
  std::unique_ptr<MardoDatabase> Open() const;
};

inline constexpr int kTestBusyTimeoutMs = 200;

// Another program's connection to a database file, through SQLite itself.
// It waits busy_timeout_ms for a lock travin holds (none by default: it
// fails at once).
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& db_path, int busy_timeout_ms = 0);
  ~OtherProgram();
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  // Runs statements; fails the test when SQLite refuses them.
  void Exec(const std::string& sql);
  // Runs statements and returns SQLite's primary result code (0 when done).
  int ResultOf(const std::string& sql);
  // The first column of the first row, as text ("NULL" for Null).
  std::string Value(const std::string& sql);
  // As a program killed while it used a WAL: at close nothing of the WAL
  // is merged into the file, and the -wal and -shm stay as they are.
  void LeaveTheWalAtClose();

 private:
  sqlite3* db_ = nullptr;
};

// Another program stores count rows in table, IdNo 1 to count, the other
// columns empty.
void InsertRows(const std::filesystem::path& db_path, const char* table, int count);

// The bytes of a file.
std::string ReadFile(const std::filesystem::path& path);

// The names of the files in folder, sorted.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder);

}  // namespace kit::testing
