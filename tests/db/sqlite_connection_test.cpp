// The connection's backup in steps, stopping a connection in use, and
// binding values to a statement.
#include "importer/db/sqlite_connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "importer/db/mardo_database.h"
#include "importer/db/sqlite_statement.h"
#include "tests/db/db_test_support.h"

namespace kit {
namespace {

using testing::FileNamesIn;
using testing::OtherProgram;
using testing::TempDir;
using testing::TempMardo;

std::unique_ptr<SqliteConnection> OpenOrFail(const std::filesystem::path& file,
                                             SqliteConnection::Mode mode, int busy_timeout_ms) {
  SqlError error;
  auto connection = SqliteConnection::Open(file, mode, busy_timeout_ms, &error);
  EXPECT_TRUE(connection) << error.message;
  return connection;
}

// A position the statement lacks is refused for every kind of value, as
// SQLite refuses it: the texts made for dates and non-ASCII texts have room
// only for the positions the statement has.
TEST(Binding, APositionTheStatementLacksIsRefusedForEveryKindOfValue) {
  TempDir folder;
  const auto connection = OpenOrFail(folder.path() / "bind.db", SqliteConnection::Mode::kCreate, 0);
  ASSERT_TRUE(connection);
  SqliteStatement select;
  ASSERT_TRUE(select.Prepare(*connection, "SELECT ?, ?"));
  const FieldValue values[] = {Null{}, std::int64_t{7}, 2.5, Date{36525}, std::string("caf\x82")};
  for (const FieldValue& value : values) {
    for (int position : {0, 3, 1000}) {
      EXPECT_FALSE(select.Bind(position, value)) << position << " of " << value.index();
      EXPECT_EQ(select.error().code, SQLITE_RANGE) << position << " of " << value.index();
    }
    EXPECT_TRUE(select.Bind(2, value)) << value.index();
  }
}

// Rows of the table t in a database of small pages: a backup of several steps.
constexpr int kRows = 4000;

void MakeDatabaseOfManyPages(const std::filesystem::path& file, const std::string& journal_mode) {
  const auto connection = OpenOrFail(file, SqliteConnection::Mode::kCreate, 0);
  ASSERT_TRUE(connection);
  const SqlError error = connection->Execute(
      "PRAGMA page_size = 512; PRAGMA journal_mode = " + journal_mode +
      "; CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
      "i < " +
      std::to_string(kRows) + ") INSERT INTO t SELECT zeroblob(400) FROM n");
  ASSERT_FALSE(error) << error.message;
}

// A source database, and a folder of its own for the copy.
class BackingUp : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    MakeDatabaseOfManyPages(source_path, GetParam());
    std::filesystem::create_directory(copy_folder);
  }

  TempDir folder;
  const std::filesystem::path source_path = folder.path() / "source.db";
  const std::filesystem::path copy_folder = folder.path() / "copy";
  const std::filesystem::path copy_path = copy_folder / "copy.db";
};

// In rollback-journal mode another program cannot commit while the copy is
// made (it would wait for its busy timeout; here it waits for none); in WAL
// mode it commits, and the copy is of the moment before. A copy that
// started over after each write would never end.
TEST_P(BackingUp, ACopyInStepsIsOfTheMomentItBeganThoughAnotherProgramWritesBetweenSteps) {
  const bool wal = std::string(GetParam()) == "WAL";
  std::ofstream(copy_path).close();  // the caller makes the file first, empty
  const auto source = OpenOrFail(source_path, SqliteConnection::Mode::kExisting, 0);
  ASSERT_TRUE(source);
  OtherProgram other(source_path);
  int between_steps = 0;
  const SqlError error = source->BackUpTo(copy_path, [&] {
    ++between_steps;
    // No journal beside the copy: a process killed now leaves the copy alone.
    EXPECT_EQ(FileNamesIn(copy_folder), std::vector<std::string>{"copy.db"});
    EXPECT_EQ(other.ResultOf("INSERT INTO t VALUES (1)"), wal ? SQLITE_OK : SQLITE_BUSY);
    return between_steps > 100;
  });
  ASSERT_FALSE(error) << error.message;
  EXPECT_GE(between_steps, 2);
  EXPECT_EQ(FileNamesIn(copy_folder), std::vector<std::string>{"copy.db"});

  OtherProgram copy(copy_path);
  EXPECT_EQ(copy.Value("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(copy.Value("SELECT COUNT(*) FROM t"), std::to_string(kRows));
  // The copy's read has ended: other programs commit again.
  EXPECT_FALSE(source->InTransaction());
  other.Exec("INSERT INTO t VALUES (2)");
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM t"),
            std::to_string(kRows + (wal ? between_steps : 0) + 1));
}

TEST_P(BackingUp, AStopBetweenStepsEndsTheCopyAsInterruptedAndItsRead) {
  const auto source = OpenOrFail(source_path, SqliteConnection::Mode::kExisting, 0);
  ASSERT_TRUE(source);
  int between_steps = 0;
  const SqlError error = source->BackUpTo(copy_path, [&] { return ++between_steps == 1; });
  EXPECT_EQ(error.code, SQLITE_INTERRUPT);
  EXPECT_EQ(between_steps, 1);
  // The partial copy is left to the caller, and nothing beside it.
  EXPECT_EQ(FileNamesIn(copy_folder), std::vector<std::string>{"copy.db"});
  EXPECT_FALSE(source->InTransaction());
  EXPECT_EQ(OtherProgram(source_path).ResultOf("INSERT INTO t VALUES (1)"), SQLITE_OK);
}

INSTANTIATE_TEST_SUITE_P(JournalModes, BackingUp, ::testing::Values("DELETE", "WAL"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

using namespace std::chrono_literals;

// Runs call while another thread interrupts connection, after a while and
// then again and again until call returns (a statement that had not begun
// at the first Interrupt would not see it).
template <typename Call>
auto WhileInterrupted(SqliteConnection& connection, Call call) {
  std::atomic<bool> returned{false};
  std::thread interrupter([&] {
    std::this_thread::sleep_for(100ms);
    while (!returned) {
      connection.Interrupt();
      std::this_thread::sleep_for(20ms);
    }
  });
  auto result = call();
  returned = true;
  interrupter.join();
  return result;
}

constexpr std::chrono::milliseconds kLongBusyTimeout{10'000};

// Interrupt ends a wait for another program's lock long before the busy
// timeout: a statement's, in SQLite's busy handler, and the wait of
// BeginWork, which tries BEGIN again itself.
TEST(Interrupting, AWaitForAnotherProgramsLockEndsLongBeforeTheBusyTimeout) {
  struct Wait {
    const char* other_holds;
    bool (*fails)(MardoDatabase& db);
  };
  const Wait waits[] = {
      {"BEGIN EXCLUSIVE",
       [](MardoDatabase& db) {
         return static_cast<bool>(db.connection().Execute("SELECT COUNT(*) FROM \"Rounds\""));
       }},
      {"BEGIN IMMEDIATE",
       [](MardoDatabase& db) {
         try {
           db.BeginWork();
           return false;
         } catch (const TableError&) {
           return true;
         }
       }},
  };
  for (const Wait& wait : waits) {
    SCOPED_TRACE(wait.other_holds);
    TempMardo folder;
    std::string error;
    const auto db = MardoDatabase::Open(
        folder.path(), &error,
        MardoOptions{.busy_timeout_ms = static_cast<int>(kLongBusyTimeout.count())});
    ASSERT_TRUE(db) << error;
    OtherProgram other(folder.db_path());
    other.Exec(wait.other_holds);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(WhileInterrupted(db->connection(), [&] { return wait.fails(*db); }));
    EXPECT_LT(std::chrono::steady_clock::now() - began, kLongBusyTimeout / 2);
    EXPECT_TRUE(db->connection().interrupted());
    other.Exec("ROLLBACK");
  }
}

TEST(Interrupting, ARunningStatementEndsAsInterruptedAndItsTransactionRollsBack) {
  TempMardo folder;
  const auto connection =
      OpenOrFail(folder.db_path(), SqliteConnection::Mode::kExisting, testing::kTestBusyTimeoutMs);
  ASSERT_TRUE(connection);
  ASSERT_FALSE(connection->Execute("BEGIN; INSERT INTO \"Rounds\" (\"IdNo\") VALUES (1)"));
  const SqlError error = WhileInterrupted(*connection, [&] {
    return connection->Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) "
        "SELECT COUNT(*) FROM n");
  });
  EXPECT_EQ(error.code, SQLITE_INTERRUPT) << error.message;
  ASSERT_TRUE(connection->InTransaction());
  const SqlError rollback = connection->Execute("ROLLBACK");
  EXPECT_FALSE(rollback) << rollback.message;
  EXPECT_FALSE(connection->InTransaction());
  EXPECT_EQ(OtherProgram(folder.db_path()).Value("SELECT COUNT(*) FROM \"Rounds\""), "0");
}

}  // namespace
}  // namespace kit
