// Opening Mardo.db, and the unit of work of an import.
#include <gtest/gtest.h>
#include <sqlite3.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "importer/db/sql_error.h"
#include "importer/db/sqlite_statement.h"
#include "tests/db/db_test_support.h"
#include "tools/mardo_db/create_mardo_db.h"

namespace kit {
namespace {

using testing::OtherProgram;
using testing::TempDir;
using testing::TempMardo;

// SQLite takes each name as a file's (a name it is given as a URI, to open
// the file read-only, encoded as one), and as UTF-8 on Windows whatever the
// system's code page. Windows file names cannot hold "?".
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
    for (const bool read_only : {false, true}) {
      SCOPED_TRACE(read_only ? "read-only" : "read and written");
      std::string error;
      auto db = MardoDatabase::Open(folder, &error, MardoOptions{.read_only = read_only});
      ASSERT_TRUE(db) << error;
      EXPECT_EQ(db->path(), folder / "Mardo.db");
      // Another program finds the same file by the same name.
      OtherProgram(folder / "Mardo.db").Exec("INSERT INTO \"Rounds\" (\"IdNo\") VALUES (1)");
      // Nothing was made beside it under a name cut short at "#" or "?", or
      // spelt in another code page.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parent.path()),
                              std::filesystem::directory_iterator()),
                1);
      EXPECT_EQ(testing::FileNamesIn(folder), std::vector<std::string>{"Mardo.db"});
    }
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

// Rows of Rounds another program stores with the WAL on.
constexpr char kStoreRowsInTheWal[] =
    "PRAGMA journal_mode = WAL; INSERT INTO \"Rounds\" (\"IdNo\") VALUES (1), (2), (3)";

#ifndef _WIN32
// Another program in a process of its own (a connection of travin's process
// would share SQLite's view of the -shm with travin): it stores the rows,
// says so through a pipe, and stays open until the test closes its end of
// a second one.
class ProgramStillOpen {
 public:
  explicit ProgramStillOpen(const std::filesystem::path& db_path) {
    int ready[2];
    int hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) throw std::runtime_error("pipe failed");
    const std::string name = SqliteFileName(db_path);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(hold[1]);
      sqlite3* db = nullptr;
      const char stored =
          sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, kStoreRowsInTheWal, nullptr, nullptr, nullptr) == SQLITE_OK
              ? 'y'
              : 'n';
      char until_closed = 0;
      if (::write(ready[1], &stored, 1) == 1) (void)!::read(hold[0], &until_closed, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    hold_ = hold[1];
    char stored = 'n';
    EXPECT_EQ(::read(ready[0], &stored, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(stored, 'y');
  }
  ~ProgramStillOpen() {
    ::close(hold_);
    ::waitpid(pid_, nullptr, 0);
  }
  ProgramStillOpen(const ProgramStillOpen&) = delete;
  ProgramStillOpen& operator=(const ProgramStillOpen&) = delete;

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
};
#endif

// Three rows of Rounds another program stored in Mardo.db, and how it left
// the file. What leave returns is the program, while it is still running.
struct LeftByAnotherProgram {
  const char* name;
  std::shared_ptr<void> (*leave)(const std::filesystem::path& db_path);
  bool rows_in_wal;     // unmerged, in Mardo.db-wal
  bool wal_files_kept;  // Mardo.db-wal and -shm, there or not, as they were
};

void PrintTo(const LeftByAnotherProgram& left, std::ostream* out) { *out << left.name; }

const LeftByAnotherProgram kLeftByAnotherProgram[] = {
    {"InTheFile",
     [](const std::filesystem::path& db_path) {
       testing::InsertRows(db_path, "Rounds", 3);
       return std::shared_ptr<void>();
     },
     false, true},
    {"InTheWalOfAKilledProgram",
     [](const std::filesystem::path& db_path) {
       OtherProgram other(db_path);
       other.Exec(kStoreRowsInTheWal);
       other.LeaveTheWalAtClose();
       return std::shared_ptr<void>();
     },
     true, true},
#ifndef _WIN32
    {"InTheWalOfAProgramStillOpen",
     [](const std::filesystem::path& db_path) {
       return std::shared_ptr<void>(std::make_shared<ProgramStillOpen>(db_path));
     },
     true, true},
#endif
    // Its WAL merged and removed as it closed: SQLite cannot read the
    // file without a -shm it may write, and makes one.
    {"InAWalModeFileClosedCleanly",
     [](const std::filesystem::path& db_path) {
       OtherProgram(db_path).Exec(kStoreRowsInTheWal);
       return std::shared_ptr<void>();
     },
     false, false},
};

// The bytes of Mardo.db, Mardo.db-wal and Mardo.db-shm; "(none)" for a file
// that is not there.
constexpr const char* kMardoFileSuffixes[] = {"", "-wal", "-shm"};

std::vector<std::string> BytesOfMardoFiles(const std::filesystem::path& db_path) {
  std::vector<std::string> bytes;
  for (const char* suffix : kMardoFileSuffixes) {
    std::filesystem::path file = db_path;
    file += suffix;
    bytes.push_back(std::filesystem::exists(file) ? testing::ReadFile(file) : "(none)");
  }
  return bytes;
}

class ReadingOnly : public ::testing::TestWithParam<LeftByAnotherProgram> {};

// The dry run reads the shop's Mardo.db so, and copies it.
TEST_P(ReadingOnly, ReadsAndCopiesEveryRowAndLeavesTheFilesAsTheyWere) {
  TempMardo folder;
  const std::shared_ptr<void> other_program = GetParam().leave(folder.db_path());
  const std::vector<std::string> before = BytesOfMardoFiles(folder.db_path());
  if (GetParam().rows_in_wal) {
    ASSERT_NE(before[1], "(none)");
  }
  TempDir copy_folder;
  const std::filesystem::path copy = copy_folder.path() / "Mardo.db";
  {
    std::string error;
    const auto db = MardoDatabase::Open(
        folder.path(), &error,
        MardoOptions{.busy_timeout_ms = testing::kTestBusyTimeoutMs, .read_only = true});
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->table("Rounds").RowCount(), 3);
    EXPECT_THROW(db->BeginWork(), TableError);
    const SqlError copied = db->connection().BackUpTo(copy);
    EXPECT_FALSE(copied) << copied.message;
  }
  const std::vector<std::string> after = BytesOfMardoFiles(folder.db_path());
  for (std::size_t i = 0; i < (GetParam().wal_files_kept ? after.size() : 1); ++i)
    EXPECT_TRUE(after[i] == before[i]) << "Mardo.db" << kMardoFileSuffixes[i] << " changed";
  EXPECT_EQ(OtherProgram(copy).Value("SELECT COUNT(*) FROM \"Rounds\""), "3");
}

INSTANTIATE_TEST_SUITE_P(RowsOfAnotherProgram, ReadingOnly,
                         ::testing::ValuesIn(kLeftByAnotherProgram),
                         [](const ::testing::TestParamInfo<LeftByAnotherProgram>& info) {
                           return std::string(info.param.name);
                         });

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

// The page cache's size in KiB, and the bytes its pages take.
int CacheKiB(MardoDatabase& db) {
  SqliteStatement pragma;
  EXPECT_TRUE(pragma.Prepare(db.connection(), "PRAGMA cache_size") && pragma.Next());
  return static_cast<int>(-WholeNumberOf(pragma.Column(0)));
}
int CacheBytes(MardoDatabase& db) {
  int bytes = 0, highest = 0;
  EXPECT_EQ(
      sqlite3_db_status(db.connection().handle(), SQLITE_DBSTATUS_CACHE_USED, &bytes, &highest, 0),
      SQLITE_OK);
  return bytes;
}

// A unit of work that fills some hundred pages and ends one way or another.
struct UnitEnd {
  const char* name;
  void (*end)(MardoDatabase& db, OtherProgram& other);
};

void FillPages(MardoDatabase& db) {
  ASSERT_FALSE(db.connection().Execute(
      R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
         INSERT INTO "Rounds" ("IdNo", "CusNo", "RoundNo") SELECT i, i, i FROM n)"));
}

const UnitEnd kUnitEnds[] = {
    {"Committed", [](MardoDatabase& db, OtherProgram&) { db.CommitWork(); }},
    {"RolledBack", [](MardoDatabase& db, OtherProgram&) { db.RollBackWork(); }},
    {"CommitRefused",
     [](MardoDatabase& db, OtherProgram& other) {
       other.Exec("BEGIN; SELECT COUNT(*) FROM \"Rounds\"");
       EXPECT_THROW(db.CommitWork(), WorkUndoneError);
       other.Exec("COMMIT");
     }},
};

TEST_F(UnitOfWork, HoldsTheBigCacheAndGivesItBackWithItsPagesHoweverItEnds) {
  OtherProgram other(folder.db_path());
  EXPECT_EQ(CacheKiB(*db), kMardoSmallCacheKiB);
  for (const UnitEnd& unit : kUnitEnds) {
    SCOPED_TRACE(unit.name);
    db->BeginWork();
    EXPECT_EQ(CacheKiB(*db), kMardoCacheKiB);
    ASSERT_NO_FATAL_FAILURE(FillPages(*db));
    const int filled = CacheBytes(*db);
    unit.end(*db, other);
    EXPECT_FALSE(db->in_work());
    EXPECT_EQ(CacheKiB(*db), kMardoSmallCacheKiB);
    EXPECT_LT(CacheBytes(*db), filled / 4) << "the pages are still kept";
  }
  // A unit that cannot begin never takes it.
  other.Exec("BEGIN IMMEDIATE");
  EXPECT_THROW(db->BeginWork(), TableError);
  EXPECT_EQ(CacheKiB(*db), kMardoSmallCacheKiB);
  other.Exec("ROLLBACK");
}

// A run's units: one undone goes alone, and the run's commit stores the others.
class RunOfUnits : public UnitOfWork {
 protected:
  // A run with a unit of one row committed and a unit of two rows under way.
  void BeginTheSecondUnitOfARun() {
    db->BeginRun();
    db->BeginWork();
    AppendRounds(1);
    db->CommitWork();
    db->BeginWork();
    AppendRounds(2);
    db->table("Rounds").Post();
  }
};

TEST_F(RunOfUnits, AUnitUndoneUndoesOnlyThatUnit) {
  BeginTheSecondUnitOfARun();
  db->RollBackWork();
  db->CommitRun();
  EXPECT_EQ(StoredRounds(), "1");
}

TEST_F(RunOfUnits, HoldTheBigCacheFromTheRunsBeginToItsEnd) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    BeginTheSecondUnitOfARun();
    db->RollBackWork();
    // Between its units too: the run's pages stay in memory until its commit.
    EXPECT_EQ(CacheKiB(*db), kMardoCacheKiB);
    if (commit) {
      db->CommitRun();
    } else {
      db->RollBackRun();
    }
    EXPECT_EQ(CacheKiB(*db), kMardoSmallCacheKiB);
  }
}

TEST_F(RunOfUnits, AUnitThatCannotBeUndoneAloneUndoesTheWholeRun) {
  BeginTheSecondUnitOfARun();
  // The unit's savepoint goes behind the database's back: there is nothing
  // to go back to, and releasing it would keep the unit's rows for the run.
  ASSERT_FALSE(db->connection().Execute("RELEASE unit"));
  db->RollBackWork();
  EXPECT_THROW(db->CommitRun(), WorkUndoneError);
  EXPECT_EQ(StoredRounds(), "0");
  EXPECT_EQ(db->table("Rounds").RowCount(), 0);
}

}  // namespace
}  // namespace kit
