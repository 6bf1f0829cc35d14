// The files mardo-migrate writes besides Mardo.db (the report, the summary,
// the backup) never replace a file of the run, never write through a hard
// link, a device or a FIFO as if it were a file, tell only of a run that
// stayed, and are never more readable than what they copy; a stopped run
// leaves nothing of its own behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/migrate_fixture.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;
using prep::testing::ByteVector;
using prep::testing::MayMountAFileSystem;
using prep::testing::ReadWholeFile;
using prep::testing::SmallFileSystem;
using prep::testing::WriteWholeFile;

std::string TextOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Both folders of the shop, every file as it is.
class ResultFiles : public MigrateReport {
 protected:
  void Remember() {
    kolvander_before_ = Contents(kolvander_.path());
    mardo_before_ = Contents(mardo_.path());
  }
  void ExpectUnchanged() const {
    EXPECT_EQ(Contents(kolvander_.path()), kolvander_before_);
    EXPECT_EQ(Contents(mardo_.path()), mardo_before_);
  }
  std::map<std::string, std::string> kolvander_before_, mardo_before_;
};

// The summary may not replace the report, which is refused too.
TEST_F(ResultFiles, ASummaryThatIsTheReportIsRefusedAndNothingIsWritten) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  fs::create_directory(elsewhere_.path() / "rapport");
  const std::string report = (elsewhere_.path() / "rapport" / "r.txt").string();
  const std::string summary = (elsewhere_.path() / "rapport" / ".." / "rapport" / "r.txt").string();
  Remember();
  const auto elsewhere_before = Contents(elsewhere_.path());
  const ProcessResult run = Migrate(WithFolders({"--summary", summary, "--report", report}));
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_TRUE(Has(run.err, "the summary cannot go to " + summary + ": it is the report"))
      << run.err;
  ExpectUnchanged();
  EXPECT_EQ(Contents(elsewhere_.path()), elsewhere_before);
}

// A command line too wrong to name the run's files: a summary replaces
// only an earlier summary, and goes to a new file.
TEST_F(ResultFiles, AWrongCommandLineWritesItsSummaryOverNoFileOfTheShop) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  Remember();
  ProcessResult run = Migrate({"--summary", kolvander_.File("Klan.dta"), "--bogus"});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_TRUE(Has(run.err, "the summary is not written to " + kolvander_.File("Klan.dta")))
      << run.err;
  ExpectUnchanged();

  const std::string summary = elsewhere_.File("s.json");
  for (int round = 0; round < 2; ++round) {  // new, then over the earlier one
    run = Migrate({"--summary", summary, "--bogus"});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_TRUE(Has(TextOf(summary), "\"stopped_in\": \"command_line\"")) << TextOf(summary);
  }
}

// A transfer file that is Klan.dta or Mardo.db under another name would be
// written over by the conversion: refused before anything, the backup
// included, is made.
TEST_F(ResultFiles, ATransferFileHardLinkedToAFileOfTheRunIsRefusedFirst) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const std::pair<const char*, fs::path> cases[] = {
      {"WinKlant.dta", kolvander_.path() / "Klan.dta"},
      {"WinAbon.dta", MardoDbPath(mardo_)},
  };
  for (const auto& [transfer, file] : cases) {
    fs::remove(kolvander_.path() / transfer);
    fs::create_hard_link(file, kolvander_.path() / transfer);
    Remember();
    const ProcessResult run = Migrate(WithFolders({"--append"}));
    EXPECT_EQ(run.exit_code, 3) << transfer << ": " << run.err;
    EXPECT_TRUE(Has(run.err, "Runtime error 5: cannot create " +
                                 (kolvander_.path() / transfer).string() +
                                 ": it is a link, not a file\nNothing was changed."))
        << run.err;
    ExpectUnchanged();
    fs::remove(kolvander_.path() / transfer);
  }
}

// A device is written to as it is, a FIFO to its reader, and a link keeps
// its place while the file it leads to gets the report; nothing is made
// beside any of them.
TEST_F(ResultFiles, ResultsGoIntoDevicesFifosAndThroughLinks) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const fs::path devices = elsewhere_.path() / "devices";
  fs::create_directory(devices);
  auto run_with = [&](const std::string& report, const std::string& summary) {
    return Migrate(
        WithFolders({"--append", "--no-backup", "--report", report, "--summary", summary}));
  };

  // The null device, made here: replacing it by a file would take the
  // system's own away.
  const fs::path null = devices / "null";
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    const ProcessResult run = run_with(null.string(), null.string());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(fs::is_character_file(null));
  }

  const fs::path fifo = devices / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = TextOf(fifo); });
  ProcessResult run = run_with(fifo.string(), elsewhere_.File("s.json"));
  reader.join();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(Has(received, "Klanten geimporteerd\n")) << received;
  EXPECT_TRUE(fs::is_fifo(fifo));

  // A link to a report that is there, and one to a report not made yet.
  const fs::path real = elsewhere_.path() / "real";
  fs::create_directory(real);
  WriteWholeFile((real / "oud.txt").string(), {'o', 'u', 'd'});
  fs::create_symlink(real / "oud.txt", devices / "verslag.txt");
  fs::create_symlink(real / "nieuw.json", devices / "s.json");
  run = run_with((devices / "verslag.txt").string(), (devices / "s.json").string());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(fs::read_symlink(devices / "verslag.txt"), real / "oud.txt");
  EXPECT_TRUE(Has(TextOf(real / "oud.txt"), "Klanten geimporteerd\n"));
  EXPECT_TRUE(Has(TextOf(real / "nieuw.json"), "\"exit_code\": 0"));

  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(devices))
    names.push_back(entry.path().filename().string());
  for (const fs::directory_entry& entry : fs::directory_iterator(real))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected =
      fs::exists(null)
          ? std::vector<std::string>{"fifo",    "nieuw.json", "null",
                                     "oud.txt", "s.json",     "verslag.txt"}
          : std::vector<std::string>{"fifo", "nieuw.json", "oud.txt", "s.json", "verslag.txt"};
  EXPECT_EQ(names, expected);
}

// SQLite names the journal after the file a link leads to: that name is
// Mardo.db's journal too.
TEST_F(ResultFiles, TheJournalOfALinkedMardoDbIsNoTarget) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const fs::path real = elsewhere_.path() / "real";
  fs::create_directory(real);
  fs::rename(MardoDbPath(mardo_), real / "real.db");
  fs::create_symlink(real / "real.db", MardoDbPath(mardo_));
  Remember();
  for (const char* option : {"--report", "--summary"}) {
    const std::string journal = (real / "real.db-journal").string();
    const ProcessResult run = Migrate(WithFolders({option, journal}));
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_TRUE(Has(run.err, "cannot go to " + journal + ": it is the journal of Mardo.db"))
        << run.err;
    ExpectUnchanged();
    EXPECT_FALSE(fs::exists(journal));
  }
}

// A COMMIT that fails undoes the run: the older report stays as it was, and
// the summary at its path is the new one, telling that nothing stayed.
TEST_F(ResultFiles, AFailedCommitLeavesTheOlderReportAndATruthfulSummary) {
  if (!MayMountAFileSystem()) GTEST_SKIP() << "cannot mount a tmpfs here";
  ASSERT_NO_FATAL_FAILURE(Prepare(3000));
  SmallFileSystem small("commit_disk");
  ASSERT_TRUE(small.mounted());
  fs::copy_file(MardoDbPath(mardo_), small.path() / "Mardo.db");
  const std::string report = elsewhere_.File("verslag.txt"), summary = elsewhere_.File("s.json");
  WriteWholeFile(report, {'o', 'u', 'd'});
  WriteWholeFile(summary, {'{', '}'});
  // Room for the journal of the tables' first pages, none for their rows.
  ASSERT_NO_FATAL_FAILURE(small.FillUntilFree(8));
  const ProcessResult run =
      Migrate(Settings({"--no-backup", "--report", report, "--summary", summary,
                        FolderText(kolvander_), small.path().string()}));
  EXPECT_EQ(run.exit_code, 4) << run.err;
  EXPECT_TRUE(Has(run.err, kRunUndone)) << run.err;
  EXPECT_EQ(ReadWholeFile(report), (ByteVector{'o', 'u', 'd'}));
  const std::string json = TextOf(summary);
  EXPECT_TRUE(Has(json, "\"exit_code\": 4")) << json;
  EXPECT_TRUE(Has(json, "\"stopped_in\": \"commit\"")) << json;
  EXPECT_TRUE(Has(json, "\"undone\": true")) << json;
  EXPECT_EQ(Dump(small.path() / "Mardo.db"), empty_);
  // Nothing of the report's new file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere_.path()), fs::directory_iterator()), 2);
}

// A summary that cannot be written undoes the run, as a report that cannot
// be delivered does, and no older summary is left to be read as this run's;
// a report already in a FIFO gets a closing line that says so.
// A backup that finds its disk full names that disk.
TEST_F(ResultFiles, AFullDiskUnderTheSummaryUndoesTheRunAndUnderTheBackupIsNamed) {
  if (!MayMountAFileSystem()) GTEST_SKIP() << "cannot mount a tmpfs here";
  ASSERT_NO_FATAL_FAILURE(Prepare(300));
  SmallFileSystem small("summary_disk");
  ASSERT_TRUE(small.mounted());
  const std::string summary = (small.path() / "s.json").string();
  WriteWholeFile(summary, {'{', '}'});
  ASSERT_NO_FATAL_FAILURE(small.FillUntilFree(0));
  // The report goes to a FIFO, whose reader learns that the run was undone.
  const fs::path fifo = elsewhere_.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = TextOf(fifo); });
  Remember();
  ProcessResult run =
      Migrate(WithFolders({"--no-backup", "--summary", summary, "--report", fifo.string()}));
  reader.join();
  ExpectUndone(run, 6);
  EXPECT_TRUE(Has(received, "Klanten geimporteerd\n")) << received;
  EXPECT_TRUE(received.ends_with(std::string("\n") + kRunUndone +
                                 ": it is as it was before the command.\n"))
      << received;
  EXPECT_TRUE(Has(run.err, "cannot write the summary to " + summary + ": No space left on device"))
      << run.err;
  EXPECT_FALSE(fs::exists(summary));
  ExpectUnchanged();

  run = Migrate(WithFolders({"--backup-dir", small.path().string()}));
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_TRUE(Has(run.err, "the backup of Mardo.db to " + small.path().string() + "/Mardo-"))
      << run.err;
  EXPECT_TRUE(Has(run.err, "No space left on device") ||
              Has(run.err, "the disk of " + small.path().string() + " is full"))
      << run.err;
  ExpectUnchanged();
}

// A dry run reads Mardo.db as it is: a WAL that another program left
// unmerged stays unmerged, and the bytes of all three files as they were.
TEST_F(ResultFiles, ADryRunLeavesAnotherProgramsWalAsItIs) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  {
    kit::testing::OtherProgram other(MardoDbPath(mardo_));
    other.Exec("PRAGMA journal_mode=WAL");
    other.Exec("INSERT INTO \"Towns\" (\"IdNo\") VALUES (7)");
    other.LeaveTheWalAtClose();
  }
  ASSERT_TRUE(fs::exists(mardo_.File("Mardo.db-wal")));
  Remember();
  const ProcessResult run = Migrate(WithFolders({"--dry-run"}));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  ExpectUnchanged();
}

// A Mardo.db that nobody may write is refused whoever runs the command, the
// system's administrator too, and no backup is made of it.
TEST_F(ResultFiles, AMardoDbMarkedReadOnlyIsRefusedWhoeverRuns) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  fs::permissions(MardoDbPath(mardo_),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Remember();
  const ProcessResult run = Migrate(WithFolders({}));
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_TRUE(Has(run.err, "Mardo.db is alleen-lezen\n" + MardoDbPath(mardo_).string() +
                               " is marked read-only"))
      << run.err;
  ExpectUnchanged();
  fs::permissions(MardoDbPath(mardo_), fs::perms::owner_write, fs::perm_options::add);
}

// Under umask 022 a copy gets no bit that what it copies lacks: the backup
// those of Mardo.db (and its owner, where the command may set it), the
// transfer files those of their legacy files.
TEST_F(ResultFiles, NoCopyIsMoreReadableThanWhatItCopies) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  for (const char* transfer :
       {"WinKlant.dta", "WinAbon.dta", "WinArtik.dta", "WinAfrek.dta", "WinRonde.dta"})
    fs::remove(kolvander_.path() / transfer);
  const fs::perms private_file = fs::perms::owner_read | fs::perms::owner_write;
  for (const char* legacy : {"Klan.dta", "Arti.dta", "Afre99.dta", "Rond.dta"})
    fs::permissions(kolvander_.path() / legacy, private_file);
  fs::permissions(MardoDbPath(mardo_), private_file);
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    ASSERT_EQ(::chown(MardoDbPath(mardo_).c_str(), 65534, 65534), 0);
  }

  const mode_t umask_before = ::umask(022);
  const ProcessResult run = Migrate(WithFolders({"--backup-dir", elsewhere_.File("kopie")}));
  ::umask(umask_before);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const fs::directory_entry& entry : fs::directory_iterator(elsewhere_.path() / "kopie")) {
    EXPECT_EQ(fs::status(entry.path()).permissions(), private_file) << entry.path();
    struct stat st {};
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    if (as_root) {
      EXPECT_EQ(st.st_uid, 65534u) << entry.path();
    }
  }
  for (const char* transfer :
       {"WinKlant.dta", "WinAbon.dta", "WinArtik.dta", "WinAfrek.dta", "WinRonde.dta"})
    EXPECT_EQ(fs::status(kolvander_.path() / transfer).permissions(), private_file) << transfer;
}

struct StopCase {
  const char* name;
  std::vector<std::string> options;
  bool without_mardo_db;  // --create makes it
};

class StoppedRun : public ResultFiles, public ::testing::WithParamInterface<StopCase> {};

// SIGTERM at random moments: the run ends at once with 143 and one message,
// and TMPDIR and both folders hold nothing it made; or it had ended.
TEST_P(StoppedRun, LeavesNothingOfItsOwnBehind) {
  constexpr int kMoments = 8;
  ASSERT_NO_FATAL_FAILURE(Prepare(20000));
  const PrivateTemporaryFolder temp;
  if (GetParam().without_mardo_db) fs::remove(MardoDbPath(mardo_));
  std::vector<std::string> options = GetParam().options;
  options.insert(options.end(), {"--transfer-dir", elsewhere_.File("transfer")});
  const std::vector<std::string> args = WithFolders(options);
  Remember();
  const ByteVector mardo_db =
      GetParam().without_mardo_db ? ByteVector() : ReadWholeFile(MardoDbPath(mardo_).string());

  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Migrate(args).exit_code, 0);
  const auto took = std::chrono::steady_clock::now() - started;
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(took).count());
  int stopped = 0;
  for (int i = 0; i < kMoments; ++i) {
    // As before the run.
    fs::remove_all(mardo_.path());
    fs::create_directory(mardo_.path());
    if (!GetParam().without_mardo_db) WriteWholeFile(MardoDbPath(mardo_).string(), mardo_db);
    const long at = moment(random);
    prep::testing::ChildProcess child(kMigrate, args);
    std::this_thread::sleep_for(std::chrono::microseconds(at));
    child.Signal(SIGTERM);
    const ProcessResult run = child.Finish();
    const std::string when = "stopped after " + std::to_string(at) + " us (seed " +
                             std::to_string(seed) + "): " + run.err;
    if (run.exit_code == 0) continue;  // it had ended
    EXPECT_EQ(run.exit_code, 128 + SIGTERM) << when;
    // Told once; a stop before the command set its handlers is told by none.
    const std::string message = "stopped by SIGTERM";
    if (Has(run.err, message)) ++stopped;
    EXPECT_EQ(run.err.find(message), run.err.rfind(message)) << when;
    ExpectUnchanged();
    EXPECT_EQ(Contents(temp.path()), (std::map<std::string, std::string>{})) << when;
  }
  EXPECT_GT(stopped, 0) << "no stop came before the run's end";
}

// A report for a FIFO that no one reads waits for its reader until a stop.
TEST_F(ResultFiles, AStopEndsTheWaitForAFifosReader) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const fs::path fifo = elsewhere_.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Remember();
  prep::testing::ChildProcess child(kMigrate, WithFolders({"--report", fifo.string()}));
  std::this_thread::sleep_for(std::chrono::seconds(2));  // far longer than the run
  child.Signal(SIGTERM);
  const ProcessResult run = child.Finish();
  EXPECT_EQ(run.exit_code, 128 + SIGTERM) << run.err;
  EXPECT_TRUE(Has(run.err, "mardo-migrate: stopped by SIGTERM.")) << run.err;
  ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Moments, StoppedRun,
                         ::testing::Values(StopCase{"DryRun", {"--dry-run", "--append"}, false},
                                           StopCase{"Backup", {"--append"}, false},
                                           StopCase{"Create", {"--create", "--no-backup"}, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace kit::e2e
