// travin against a Mardo.db that does not take its rows: a write-protected
// file, a database another program holds, a full or failing disk, SQLite
// out of memory, and a travin killed half-way through an import. The user is
// told why in one message, and the tables keep exactly the rows they held.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QProgressBar>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>

#include "importer/gui/for_omv.h"
#include "importer/gui/start_up.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/faulty_disk.h"
#include "transfer/win_klant.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kSmallShop = 40;
// Large enough that half of its customers fill many more pages than travin
// keeps in memory when it is told to keep few (kFewPagesKiB).
constexpr int kLargeShop = 2000;
// A unit of work's cache of ten pages: an import then writes into Mardo.db
// before its commit.
constexpr int kFewPagesKiB = 40;
constexpr std::int64_t kEarlierCustomers = 25;
// More earlier customers than a grid reads at once: the customers' grid then
// keeps its read open, and with a read open on the connection SQLite does not
// wait out its busy timeout for a write lock.
constexpr std::int64_t kMoreCustomersThanAGridReads = 1000;

// Rows from an earlier session, so that "unchanged" means more than "empty".
void PutEarlierRows(const fs::path& db, std::int64_t customers = kEarlierCustomers) {
  testing::OtherProgram other(db);
  other.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(customers) +
             R"() INSERT INTO "Customers" ("IdNo", "Name", "BankNo", "BilledTo")
                  SELECT i, 'Klant ' || i, '000-0000001-02', '1999-12-31' FROM n)");
  other.Exec(R"(INSERT INTO "Bills" ("IdNo", "CusNo", "Total") VALUES (1, 3, 450), (2, 7, 120))");
}

// The message boxes travin_headless wrote, one per line.
std::vector<std::string> MessagesIn(const std::string& out) {
  std::vector<std::string> messages;
  const std::string mark = "message: ";
  for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at)) {
    at += mark.size();
    messages.push_back(out.substr(at, out.find('\n', at) - at));
  }
  return messages;
}

std::string Messages(const testing::FakeDialogs& dialogs) {
  std::string all;
  for (const QString& message : dialogs.messages) all += "[" + message.toStdString() + "] ";
  return all;
}

TEST(DatabaseFaults, AWriteProtectedMardoDbStopsTheImportWithItsMessageAndKeepsEveryRow) {
  if (const std::string why = prep::testing::WhyNoUnprivilegedChild(); !why.empty())
    GTEST_SKIP() << why;
  ScratchFolder kolvander("e2e_readonly_kolvander"), mardo("e2e_readonly_mardo");
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander, kSmallShop, 5));
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo));
  const fs::path db_path = MardoDbPath(mardo);
  PutEarlierRows(db_path);
  const auto bytes_before = prep::testing::ReadWholeFile(db_path.string());
  ASSERT_EQ(::chmod(db_path.c_str(), 0444), 0);

  // The superuser writes to any file; travin then runs as user nobody, to
  // whom the permission applies.
  const ProcessResult run = RunProgram(
      kTravinHeadless, {mardo.path().string(), FolderText(kolvander)}, "", /*run_as_nobody=*/true);
  ::chmod(db_path.c_str(), 0644);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

  const std::vector<std::string> messages = MessagesIn(run.out);
  ASSERT_EQ(messages.size(), 1u) << run.out;
  EXPECT_EQ(messages[0].rfind("Mardo.db is alleen-lezen\\r\\n", 0), 0u) << messages[0];
  EXPECT_EQ(prep::testing::ReadWholeFile(db_path.string()), bytes_before);
}

// travin's window in this process on a Mardo.db that holds rows of an
// earlier session, its settings filled for a sample shop.
class WindowOnMardo : public ::testing::Test {
 protected:
  // Prepares the shop and opens the window (assert with
  // ASSERT_NO_FATAL_FAILURE).
  void OpenWindow(int customers, int seed, const MardoOptions& options,
                  std::int64_t earlier = kEarlierCustomers) {
    ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander, customers, seed));
    ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo));
    db_path = MardoDbPath(mardo);
    earlier_customers = earlier;
    PutEarlierRows(db_path, earlier);
    before = Dump(db_path);
    in_mardo = std::make_unique<WorkingFolder>(mardo.path());
    db = OpenMardoOrReport(QDir::currentPath(), dialogs, options);
    ASSERT_TRUE(db) << Messages(dialogs);
    window = std::make_unique<ImportWindow>(*db, dialogs);
    window->show();
    ASSERT_NO_FATAL_FAILURE(FillSettings(*window, FolderText(kolvander), QStringLiteral("Bank"),
                                         QStringLiteral("7 dagen"), QStringLiteral("14")));
  }

  // Clicks "Alle bestanden importeren" and returns how long the click took.
  std::chrono::milliseconds TimedAutomaticImport() {
    const auto start = std::chrono::steady_clock::now();
    ClickAutomaticImport(*window);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }

  // Clicks once more, after a click that stopped with one message: this one
  // shows none and imports everything.
  void ExpectTheNextClickImportsEverything() {
    ASSERT_NO_FATAL_FAILURE(ClickAutomaticImport(*window));
    EXPECT_EQ(dialogs.messages.size(), 1u) << Messages(dialogs);
    ExpectEverythingImported();
  }

  // The report of the last click holds the whole import, and Mardo.db every
  // row of the transfer files besides the earlier ones.
  void ExpectEverythingImported() {
    const ExpectedRows expected = ExpectedFromTransferFiles(kolvander);
    RunReport run;
    EXPECT_EQ(ReadRunReport(ReportLines(*window), 0, run), "");
    EXPECT_EQ(run.customers,
              earlier_customers + static_cast<std::int64_t>(expected.customer_ids.size()));
    EXPECT_EQ(run.parts, static_cast<std::int64_t>(expected.part_ids.size()));
    EXPECT_EQ(run.bills, 2 + static_cast<std::int64_t>(expected.bills.size()));
    EXPECT_EQ(run.customers, RowCount(db_path, "Customers"));
    EXPECT_EQ(run.parts, RowCount(db_path, "Parts"));
    EXPECT_EQ(run.subscriptions, RowCount(db_path, "Subscriptions"));
    EXPECT_EQ(run.bills, RowCount(db_path, "Bills"));
    EXPECT_EQ(run.rounds, RowCount(db_path, "Rounds"));
  }

  ScratchFolder kolvander{"e2e_window_kolvander"}, mardo{"e2e_window_mardo"};
  fs::path db_path;
  std::int64_t earlier_customers = 0;
  std::string before;  // Mardo.db's rows before the first click
  testing::FakeDialogs dialogs;
  std::unique_ptr<WorkingFolder> in_mardo;
  std::unique_ptr<MardoDatabase> db;
  std::unique_ptr<ImportWindow> window;
};

struct OtherProgramsLock {
  const char* name;
  const char* begin;  // what the other program does to hold the database
  std::int64_t earlier_customers;
};

void PrintTo(const OtherProgramsLock& lock, std::ostream* out) { *out << lock.begin; }

class LockedMardoDb : public WindowOnMardo,
                      public ::testing::WithParamInterface<OtherProgramsLock> {};

// travin waits for the lock once, as long as its busy timeout, and then
// says so: it neither fails at once nor waits a second time while it gives up.
TEST_P(LockedMardoDb,
       StopsTheAutomaticImportAfterOneWaitWithOneMessageAndTheNextClickImportsEverything) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow(kSmallShop, 6, MardoOptions{testing::kTestBusyTimeoutMs},
                                     GetParam().earlier_customers));
  {
    testing::OtherProgram other(db_path);
    other.Exec(GetParam().begin);
    const std::chrono::milliseconds waited = TimedAutomaticImport();
    ASSERT_EQ(dialogs.messages.size(), 1u) << Messages(dialogs);
    EXPECT_TRUE(dialogs.messages[0].startsWith(
        QStringLiteral("Mardo.db is in gebruik door een ander programma\r\n")))
        << dialogs.messages[0].toStdString();
    EXPECT_GE(waited.count(), testing::kTestBusyTimeoutMs * 9 / 10);
    EXPECT_LE(waited.count(), testing::kTestBusyTimeoutMs * 3 / 2);
    // It stopped at the customers: no import got as far as its count line.
    EXPECT_EQ(ReportLines(*window), std::vector<std::string>{""});
    other.Exec("ROLLBACK");
  }
  EXPECT_EQ(Dump(db_path), before);

  // Once the other program is done, the same click imports everything.
  ExpectTheNextClickImportsEverything();
}

INSTANTIATE_TEST_SUITE_P(
    ByAnotherProgram, LockedMardoDb,
    ::testing::Values(OtherProgramsLock{"Writing", "BEGIN IMMEDIATE", kEarlierCustomers},
                      // A table larger than one page of a grid.
                      OtherProgramsLock{"WritingWhileAGridReads", "BEGIN IMMEDIATE",
                                        kMoreCustomersThanAGridReads},
                      OtherProgramsLock{"HoldingItWhole", "BEGIN EXCLUSIVE", kEarlierCustomers}),
    [](const ::testing::TestParamInfo<OtherProgramsLock>& info) { return info.param.name; });

TEST_F(WindowOnMardo, AnImportWaitsForAWriteLockOfOneSecondAndThenImportsEverything) {
  // travin's own busy timeout, which is longer than the lock is held.
  ASSERT_NO_FATAL_FAILURE(OpenWindow(kSmallShop, 7, MardoOptions{}, kMoreCustomersThanAGridReads));
  constexpr std::chrono::milliseconds kHeld{1000};
  std::promise<void> locked;
  std::thread other_program([&] {
    testing::OtherProgram other(db_path);
    other.Exec("BEGIN IMMEDIATE");
    locked.set_value();
    std::this_thread::sleep_for(kHeld);
    other.Exec("ROLLBACK");
  });
  locked.get_future().wait();
  const std::chrono::milliseconds waited = TimedAutomaticImport();
  other_program.join();
  EXPECT_TRUE(dialogs.messages.empty()) << Messages(dialogs);
  EXPECT_GE(waited, kHeld / 2) << "the import did not meet the lock";
  ExpectEverythingImported();
}

// Faults after which SQLite rolls the transaction back by itself, each
// striking half-way through the customers' import, once rows of it are
// stored in Mardo.db's file (travin keeps few pages in memory here). None of
// that import may stay, and travin must not commit after it.
struct RollingBackFault {
  const char* name;
  void (*strike)(MardoDatabase& db);
  void (*lift)(MardoDatabase& db);
  const char* message_head;  // how the message begins
};

void PrintTo(const RollingBackFault& fault, std::ostream* out) { *out << fault.name; }

void Pragma(MardoDatabase& db, const std::string& pragma) {
  const SqlError error = db.connection().Execute(pragma);
  EXPECT_FALSE(error) << error.message;
}

// The file may not grow beyond the pages it has (SQLite raises a lower
// limit to those).
void FillTheDatabase(MardoDatabase& db) { Pragma(db, "PRAGMA max_page_count = 1"); }
void GiveRoom(MardoDatabase& db) { Pragma(db, "PRAGMA max_page_count = 1073741823"); }
void FillTheDisk(MardoDatabase&) { SetWriteFault(SQLITE_FULL); }
void BreakTheDisk(MardoDatabase&) { SetWriteFault(SQLITE_IOERR_WRITE); }
void RepairTheDisk(MardoDatabase&) { SetWriteFault(0); }
// SQLite may use no more memory than it holds now.
void TakeTheMemory(MardoDatabase&) { sqlite3_hard_heap_limit64(sqlite3_memory_used()); }
void GiveTheMemoryBack(MardoDatabase&) {
  sqlite3_hard_heap_limit64(0);
  sqlite3_soft_heap_limit64(0);
}

const char kFullDiskHead[] = "De schijf van Mardo.db is vol\r\ndatabase or disk is full";
const char kUndoneTail[] =
    "\r\nDe import die bezig was, is helemaal ongedaan gemaakt: de tabellen zijn zoals voor die "
    "import.";

class FaultThatRollsBack : public WindowOnMardo,
                           public ::testing::WithParamInterface<RollingBackFault> {};

TEST_P(FaultThatRollsBack, UndoesTheImportUnderWayWholeSaysSoAndTheNextClickImportsEverything) {
  const RollingBackFault& fault = GetParam();
  InstallFaultyDisk();  // before travin opens Mardo.db, so that it writes through it
  ASSERT_NO_FATAL_FAILURE(OpenWindow(kLargeShop, 11,
                                     MardoOptions{.busy_timeout_ms = testing::kTestBusyTimeoutMs,
                                                  .work_cache_kib = kFewPagesKiB}));
  bool struck = false;
  QProgressBar* bar = ControlOf<QProgressBar>(*window, "PbaAlg");
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
    if (struck || bar->maximum() < kLargeShop || value < kLargeShop / 2) return;
    struck = true;
    fault.strike(*db);
  });
  ASSERT_NO_FATAL_FAILURE(ClickAutomaticImport(*window));
  fault.lift(*db);
  ASSERT_TRUE(struck);
  ASSERT_EQ(dialogs.messages.size(), 1u) << Messages(dialogs);
  const std::string message = dialogs.messages[0].toStdString();
  EXPECT_EQ(message.rfind(fault.message_head, 0), 0u) << message;
  EXPECT_TRUE(message.ends_with(kUndoneTail)) << message;
  EXPECT_EQ(message.find("cannot"), std::string::npos) << message;  // no second commit
  EXPECT_EQ(ReportLines(*window), std::vector<std::string>{""});
  EXPECT_EQ(testing::OtherProgram(db_path).Value("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Dump(db_path), before);

  // With the fault gone the same click imports everything, and travin
  // counts the rows it holds right again (the count lines say so).
  ExpectTheNextClickImportsEverything();
}

INSTANTIATE_TEST_SUITE_P(
    DuringAnImport, FaultThatRollsBack,
    ::testing::Values(RollingBackFault{"FullDatabase", FillTheDatabase, GiveRoom, kFullDiskHead},
                      RollingBackFault{"FullDisk", FillTheDisk, RepairTheDisk, kFullDiskHead},
                      RollingBackFault{"WriteError", BreakTheDisk, RepairTheDisk, "disk I/O error"},
                      RollingBackFault{"OutOfMemory", TakeTheMemory, GiveTheMemoryBack,
                                       "out of memory"}),
    [](const ::testing::TestParamInfo<RollingBackFault>& info) { return info.param.name; });

TEST(DatabaseFaults, TravinKilledHalfWayThroughAnImportLeavesMardoDbWholeAndAsItWas) {
  ScratchFolder kolvander("e2e_killed_kolvander"), mardo("e2e_killed_mardo");
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander, kLargeShop, 9));
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(mardo));
  const fs::path db_path = MardoDbPath(mardo);
  PutEarlierRows(db_path);
  const std::string before = Dump(db_path);
  const auto bytes_before = prep::testing::ReadWholeFile(db_path.string());
  const std::size_t records =
      TransferRecords(kolvander, winklant::kFileName, winklant::kRecordSize).size();

  ChildProcess travin(kTravinHeadless,
                      {mardo.path().string(), FolderText(kolvander), std::to_string(records / 2)});
  ASSERT_TRUE(travin.WaitForOutput("under way")) << travin.Finish().err;
  // Half the customers are in Mardo.db itself by now, the pages they
  // replaced in its journal: only the journal can undo them.
  EXPECT_TRUE(fs::exists(mardo.path() / "Mardo.db-journal"));
  EXPECT_NE(prep::testing::ReadWholeFile(db_path.string()), bytes_before)
      << "nothing of the import reached Mardo.db before the kill";
  travin.Signal(SIGKILL);
  const ProcessResult run = travin.Finish();
  EXPECT_EQ(run.exit_code, 128 + SIGKILL);
  EXPECT_EQ(run.out.find("finished"), std::string::npos) << run.out;

  // The next start of travin finds the database whole and as it was.
  testing::FakeDialogs dialogs;
  std::unique_ptr<MardoDatabase> db =
      OpenMardoOrReport(QString::fromStdString(mardo.path().string()), dialogs);
  ASSERT_TRUE(db) << Messages(dialogs);
  EXPECT_EQ(testing::OtherProgram(db_path).Value("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Dump(db_path), before);
  EXPECT_EQ(db->table("Customers").RowCount(), kEarlierCustomers);
}

}  // namespace
}  // namespace kit::e2e
