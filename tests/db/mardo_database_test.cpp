// Opening Mardo.db, and the unit of work of an import.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "create_mardo_db.h"
#include "db_test_support.h"
#include "sql_error.h"

namespace kit {
namespace {

using testing::OtherProgram;
using testing::TempDir;
using testing::TempMardo;

// SQLite takes each name as a file's, not as a URI, and as UTF-8 on
// Windows whatever the system's code page. Windows file names cannot hold
// "?".
TEST(OpeningMardo, AFolderNameWithUriCharactersOrAccentedLettersOpensTheFileInIt) {
  for (const std::u8string name : {
#ifndef _WIN32
           u8"Mardo 2 #1?x=%20",
#endif
           u8"Mardo 2 #1&x=%20", u8"Winkel Zoë", u8"Café Noël"}) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    TempDir parent;
    const std::filesystem::path folder = parent.path() / name;
    std::filesystem::create_directories(folder);
    ASSERT_EQ(CreateMardoDatabase(folder, ExistingDatabase::kKeep), "");
    std::string error;
    auto db = MardoDatabase::Open(folder, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->path(), folder / "Mardo.db");
    // Another program finds the same file by the same name.
    OtherProgram(folder / "Mardo.db").Exec("INSERT INTO \"Rounds\" (\"IdNo\") VALUES (1)");
    // Nothing was made beside it under a name cut short at "#" or "?", or
    // spelt in another code page.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parent.path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(OpeningMardo, AWriteProtectedFileOpensButRefusesWritesWithItsMessage) {
  TempMardo folder;
  // Read-only for all: on Windows the file's read-only attribute.
  std::filesystem::permissions(folder.db_path(), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
  if (std::fstream(folder.db_path(), std::ios::in | std::ios::out | std::ios::binary).is_open())
    GTEST_SKIP() << "the superuser writes to write-protected files (and so does Wine run by it)";
  auto db = folder.Open();
  ASSERT_TRUE(db);
  SqlTable& rounds = db->table("Rounds");
  rounds.Append();
  try {
    rounds.Post();
    FAIL() << "stored a row in a write-protected file";
  } catch (const TableError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Mardo.db is alleen-lezen", 0), 0u) << e.what();
  }
}

// travin says at start when the SQLite it finds is older than it needs.
TEST(OpeningMardo, AnSqliteOlderThanTheKitNeedsIsNamed) {
  EXPECT_EQ(SqliteVersionProblem(3'019'004, "3.19.4"),
            "SQLite 3.19.4 is te oud: het programma heeft SQLite 3.20.0 of nieuwer nodig");
  EXPECT_EQ(SqliteVersionProblem(kOldestSqliteVersion, kOldestSqliteVersionText), "");
  EXPECT_EQ(SqliteVersionProblem(sqlite3_libversion_number(), sqlite3_libversion()), "");
}

class UnitOfWork : public ::testing::Test {
 protected:
  TempMardo folder;
  std::unique_ptr<MardoDatabase> db = folder.Open();

  void AppendRounds(int count) {
    SqlTable& rounds = db->table("Rounds");
    for (int i = 0; i < count; ++i) {
      rounds.Append();
      rounds.SetField("IdNo", std::int64_t{i});
    }
  }
  std::string StoredRounds() {
    return OtherProgram(folder.db_path()).Value("SELECT COUNT(*) FROM \"Rounds\"");
  }
  // After a unit of work that was undone: none of its rows is stored, the
  // table counts them again, and the next unit of work starts cleanly.
  void ExpectUndoneAndTheNextUnitStores() {
    EXPECT_FALSE(db->in_work());
    EXPECT_EQ(db->table("Rounds").RowCount(), 0);
    EXPECT_EQ(StoredRounds(), "0");
    db->BeginWork();
    AppendRounds(1);
    db->CommitWork();
    EXPECT_EQ(StoredRounds(), "1");
  }
};

TEST_F(UnitOfWork, CommitStoresEveryRowTheLastPendingOneIncluded) {
  db->BeginWork();
  AppendRounds(3);
  EXPECT_EQ(StoredRounds(), "0");  // nothing is seen before the commit
  db->CommitWork();
  EXPECT_EQ(StoredRounds(), "3");
}

TEST_F(UnitOfWork, AnImportCutOffBeforeItsCommitLeavesTheTableAsItWas) {
  db->BeginWork();
  AppendRounds(50);
  db.reset();  // the program ends half-way
  EXPECT_EQ(StoredRounds(), "0");
  EXPECT_EQ(folder.Open()->table("Rounds").RowCount(), 0);
}

TEST_F(UnitOfWork, ACommitThatFailsChangesNothingAndTheTablesCountAgain) {
  OtherProgram reader(folder.db_path());
  db->BeginWork();
  AppendRounds(2);
  db->table("Rounds").Post();
  // Another program reading holds off the commit.
  reader.Exec("BEGIN; SELECT COUNT(*) FROM \"Rounds\"");
  try {
    db->CommitWork();
    FAIL() << "committed while another program held the database";
  } catch (const WorkUndoneError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Mardo.db is in gebruik door een ander programma", 0), 0u)
        << e.what();
  }
  reader.Exec("COMMIT");
  ExpectUndoneAndTheNextUnitStores();
}

TEST_F(UnitOfWork, BeginTakesTheWriteLockAtOnce) {
  OtherProgram other(folder.db_path());
  EXPECT_FALSE(db->connection().InTransaction());
  db->BeginWork();
  EXPECT_TRUE(db->connection().InTransaction());
  // Another program can no longer begin to write, before travin wrote anything.
  EXPECT_EQ(other.ResultOf("BEGIN IMMEDIATE"), SQLITE_BUSY);
  db->CommitWork();
  EXPECT_FALSE(db->connection().InTransaction());
  EXPECT_EQ(other.ResultOf("BEGIN IMMEDIATE; ROLLBACK"), SQLITE_OK);
}

TEST_F(UnitOfWork, ACommitAfterSQLiteRolledBackByItselfStoresNothing) {
  db->BeginWork();
  AppendRounds(2);
  db->table("Rounds").Post();
  AppendRounds(1);  // pending: it must not be stored on its own
  // As after an error that nobody passed on: SQLite's transaction is gone.
  ASSERT_FALSE(db->connection().Execute("ROLLBACK"));
  try {
    db->CommitWork();
    FAIL() << "the commit reported nothing";
  } catch (const WorkUndoneError& e) {
    EXPECT_STREQ(e.what(), "");  // not "cannot commit - no transaction is active"
  }
  ExpectUndoneAndTheNextUnitStores();
}

TEST_F(UnitOfWork, RollBackLeavesTheTablesAsTheyWere) {
  db->BeginWork();
  AppendRounds(3);
  db->table("Rounds").Post();
  db->RollBackWork();
  ExpectUndoneAndTheNextUnitStores();
}

}  // namespace
}  // namespace kit
