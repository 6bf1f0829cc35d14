/*
 * Gives database tests a scratch folder with a new Mardo.db and a second, plain SQLite connection
 * to it. Folder and connection are tied to object lifetime: the constructors create and open, the
 * destructors delete and close. Failures are mostly reported through EXPECT, so the test is marked
 * failed but carries on.
 */
#include "tests/db/db_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/new_scratch_folder.h"
#include "tools/mardo_db/create_mardo_db.h"

namespace kit::testing {

TempDir::TempDir() : path_(NewScratchFolder("kit_test")) {}

TempDir::~TempDir() {
  // Windows removes no read-only file: a test's write-protected Mardo.db
  // is made writable first.
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

TempMardo::TempMardo() {
  const std::string error = CreateMardoDatabase(path(), ExistingDatabase::kKeep);
  EXPECT_EQ(error, "");
}

std::unique_ptr<MardoDatabase> TempMardo::Open() const {
  std::string error;
  auto db = MardoDatabase::Open(path(), &error, MardoOptions{kTestBusyTimeoutMs});
  EXPECT_TRUE(db) << error;
  return db;
}

OtherProgram::OtherProgram(const std::filesystem::path& db_path, int busy_timeout_ms) {
  // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
  EXPECT_EQ(sqlite3_open_v2(SqliteFileName(db_path).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  sqlite3_busy_timeout(db_, busy_timeout_ms);
}

OtherProgram::~OtherProgram() { sqlite3_close(db_); }

void OtherProgram::Exec(const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
  sqlite3_free(message);
}

int OtherProgram::ResultOf(const std::string& sql) {
  // The low byte is the primary code: an extended 517 (5 + 2 * 256) comes back as 5, SQLITE_BUSY.
  return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) & 0xFF;
}

void InsertRows(const std::filesystem::path& db_path, const char* table, int count) {
  // The temporary connection closes at the end of this statement, so it holds no lock afterwards.
  // With count 3, n starts at 1, adds 2 and 3, and stops as 3 < 3 fails.
  OtherProgram(db_path).Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(count) + ") INSERT INTO \"" + table + "\" (\"IdNo\") SELECT i FROM n");
}

std::string OtherProgram::Value(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
  std::string value = "(no row)";
  if (statement && sqlite3_step(statement) == SQLITE_ROW) {
    if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
      value = "NULL";
    } else {
      // The text call comes first because it may convert the value; the byte count then measures
      // that text, so an integer 12 gives "12" and 2.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      value.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
  }
  // Ends the read even when rows remain, which would otherwise keep its lock and block closing.
  sqlite3_finalize(statement);
  return value;
}

void OtherProgram::LeaveTheWalAtClose() {
  EXPECT_EQ(sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  // directory_iterator promises no order, and tests compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps Windows from translating line ends, so comparisons see the stored bytes.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace kit::testing
