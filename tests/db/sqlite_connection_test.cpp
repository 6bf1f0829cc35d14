// Stopping a connection in use.
#include "sqlite_connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "db_test_support.h"
#include "mardo_database.h"

namespace kit {
namespace {

using testing::OtherProgram;
using testing::TempMardo;

std::unique_ptr<SqliteConnection> OpenOrFail(const std::filesystem::path& file,
                                             SqliteConnection::Mode mode, int busy_timeout_ms) {
  SqlError error;
  auto connection = SqliteConnection::Open(file, mode, busy_timeout_ms, &error);
  EXPECT_TRUE(connection) << error.message;
  return connection;
}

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
