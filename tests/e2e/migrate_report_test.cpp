// mardo-migrate keeps a run only once its report has arrived: a report that
// would overwrite a file of the run is refused before anything changes, a
// report that cannot be delivered undoes the whole run, and a run killed at
// any moment leaves Mardo.db as it was before the command or as after it.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "importer/core/record_kinds.h"
#include "importer/core/report_lines.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/migrate_fixture.h"
#include "transfer/win_klant.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;
using prep::testing::ByteVector;
using prep::testing::MayMountAFileSystem;
using prep::testing::ReadWholeFile;
using prep::testing::SmallFileSystem;
using prep::testing::WhyNoUnprivilegedChild;
using prep::testing::WriteWholeFile;

// mardo-migrate with its standard output redirected as the shell text says.
ProcessResult MigrateWithOutput(const std::string& redirection,
                                const std::vector<std::string>& args) {
  std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" " + redirection, kMigrate};
  shell.insert(shell.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", shell, "");
}

// mardo-migrate writing into a pipe whose reader reads the first line and
// goes away, as `| head -1` does. The pipe holds less than the report, so
// the report cannot all be taken before the reader leaves.
ProcessResult MigrateIntoPipeClosedAfterFirstLine(const std::vector<std::string>& args) {
  int out[2], err[2];
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  ::fcntl(out[1], F_SETPIPE_SZ, 4096);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    std::vector<char*> argv = {const_cast<char*>(kMigrate.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProcessResult result;
  for (char c = 0; c != '\n' && ::read(out[0], &c, 1) == 1;) result.out += c;
  ::close(out[0]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, n);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

struct ClashCase {
  const char* name;
  std::string (*target)(const fs::path& kolvander, const fs::path& mardo,
                        const fs::path& elsewhere);
  const char* what;
};

// Each of the run's files, as the report's and as the summary's target.
class ReportClash : public MigrateReport,
                    public ::testing::WithParamInterface<std::tuple<const char*, ClashCase>> {};

// Each is refused before anything changes: every file of both folders stays
// as it was, byte for byte, and nothing is written elsewhere.
TEST_P(ReportClash, IsRefusedBeforeAnythingChanges) {
  const auto& [option, clash] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const std::string target = clash.target(kolvander_.path(), mardo_.path(), elsewhere_.path());
  const auto kolvander_before = Contents(kolvander_.path());
  const auto mardo_before = Contents(mardo_.path());
  const auto elsewhere_before = Contents(elsewhere_.path());
  const ProcessResult run = Migrate(WithFolders({option, target}));
  EXPECT_EQ(run.exit_code, 1) << run.err;
  const std::string what = std::string(option) == "--report" ? "the report" : "the summary";
  EXPECT_NE(run.err.find(what + " cannot go to " + target + ": it is " + clash.what),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Contents(kolvander_.path()), kolvander_before);
  EXPECT_EQ(Contents(mardo_.path()), mardo_before);
  EXPECT_EQ(Contents(elsewhere_.path()), elsewhere_before);
}

INSTANTIATE_TEST_SUITE_P(
    RunFiles, ReportClash,
    ::testing::Combine(
        ::testing::Values("--report", "--summary"),
        ::testing::Values(
            ClashCase{"MardoDb",
                      [](auto&, auto& mardo, auto&) { return (mardo / "Mardo.db").string(); },
                      "Mardo.db"},
            ClashCase{"MardoDbThroughALink",
                      [](auto&, auto& mardo, auto& elsewhere) {
                        fs::create_symlink(mardo / "Mardo.db", elsewhere / "verslag.txt");
                        return (elsewhere / "verslag.txt").string();
                      },
                      "Mardo.db"},
            ClashCase{"MardoDbThroughDotDot",
                      [](auto&, auto& mardo, auto&) {
                        return (mardo / ".." / mardo.filename() / "Mardo.db").string();
                      },
                      "Mardo.db"},
            ClashCase{
                "TheJournalOfMardoDb",
                [](auto&, auto& mardo, auto&) { return (mardo / "Mardo.db-journal").string(); },
                "the journal of Mardo.db"},
            ClashCase{
                "KlanDta",
                [](auto& kolvander, auto&, auto&) { return (kolvander / "Klan.dta").string(); },
                "Klan.dta in the Kolvander folder"},
            ClashCase{
                "WinKlantDta",
                [](auto& kolvander, auto&, auto&) { return (kolvander / "WinKlant.dta").string(); },
                "WinKlant.dta in the Kolvander folder"},
            ClashCase{
                "ANewFileInTheKolvanderFolder",
                [](auto& kolvander, auto&, auto&) { return (kolvander / "verslag.txt").string(); },
                "in the Kolvander folder"},
            ClashCase{"TheKolvanderFolder",
                      [](auto& kolvander, auto&, auto&) { return kolvander.string(); },
                      "the Kolvander folder"},
            ClashCase{"TheMardoFolder", [](auto&, auto& mardo, auto&) { return mardo.string(); },
                      "the Mardo folder"})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) + 2) + "_" + std::get<1>(info.param).name;
    });

// A report beside Mardo.db, under another name, is no clash.
TEST_F(MigrateReport, AReportBesideMardoDbIsWrittenWholeOverTheOldOne) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const std::string report = mardo_.File("verslag.txt");
  WriteWholeFile(report, {'o', 'u', 'd'});
  // No backup either, so that the folder holds what the report leaves.
  const ProcessResult run = Migrate(WithFolders({"--report", report, "--no-backup"}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const ByteVector written = ReadWholeFile(report);
  EXPECT_NE(std::string(written.begin(), written.end()).find("Klanten geimporteerd\n"),
            std::string::npos);
  ExpectImported();
  // Nothing of the way it was written is left beside it.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(mardo_.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
}

TEST_F(MigrateReport, StandardOutputClosedOrFullUndoesTheRun) {
  ASSERT_NO_FATAL_FAILURE(Prepare(300));
  ProcessResult run = MigrateWithOutput(">&-", WithFolders({}));
  EXPECT_EQ(run.exit_code, 6) << run.err;
  EXPECT_NE(run.err.find("the report cannot go to standard output: it is closed"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Dump(MardoDbPath(mardo_)), empty_);

  run = MigrateWithOutput(">/dev/full", WithFolders({}));
  ExpectUndone(run, 6);
  EXPECT_NE(
      run.err.find("the report could not be written to standard output: No space left on device"),
      std::string::npos)
      << run.err;

  // 2,000 customers give a report far larger than the pipe holds.
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander_, 2000, kSeed));
  run = MigrateIntoPipeClosedAfterFirstLine(WithFolders({}));
  ExpectUndone(run, 6);
  EXPECT_NE(run.err.find("standard output: Broken pipe"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.ends_with('\n')) << "the reader took one line: " << run.out;

  // Delivered, the same command keeps the run.
  run = MigrateWithOutput(">/dev/null", WithFolders({}));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  ExpectImported();
}

class ReportOnAFullDisk : public MigrateReport,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(ReportOnAFullDisk, UndoesTheRunAndSucceedsOnceThereIsRoom) {
  if (!MayMountAFileSystem()) GTEST_SKIP() << "cannot mount a tmpfs here";
  ASSERT_NO_FATAL_FAILURE(Prepare(300));
  SmallFileSystem small("report_disk");
  ASSERT_TRUE(small.mounted());
  const std::string report = (small.path() / GetParam()).string();
  WriteWholeFile(report, {'o', 'u', 'd'});
  ASSERT_NO_FATAL_FAILURE(small.FillUntilFree(0));
  ProcessResult run = Migrate(WithFolders({"--report", report}));
  ExpectUndone(run, 6);
  EXPECT_NE(run.err.find("cannot write the report to " + report + ": No space left on device"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadWholeFile(report), (ByteVector{'o', 'u', 'd'}));

  small.Free();
  run = Migrate(WithFolders({"--report", report}));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_GT(fs::file_size(report), 1000u);
  ExpectImported();
}

INSTANTIATE_TEST_SUITE_P(TextAndPdf, ReportOnAFullDisk,
                         ::testing::Values("verslag.txt", "verslag.pdf"),
                         [](const auto& info) { return std::string(info.param).substr(8); });

// Before its first change the run copies Mardo.db beside it, or into
// --backup-dir, under a name of date and time, and names the copy; a copy
// that fails stops the run with Mardo.db as it was.
TEST_F(MigrateReport, ABackupOfMardoDbAsItWasBeforeTheRun) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  kit::testing::OtherProgram(MardoDbPath(mardo_))
      .Exec("INSERT INTO \"Towns\" (\"IdNo\") VALUES (7)");
  const std::string before = Dump(MardoDbPath(mardo_));
  auto backups_in = [](const fs::path& folder) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (std::regex_match(entry.path().filename().string(),
                           std::regex(R"(Mardo-\d{4}-\d{2}-\d{2}-\d{6}(-\d+)?\.db)")))
        found.push_back(entry.path());
    return found;
  };

  ProcessResult run = Migrate(WithFolders({}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<fs::path> backups = backups_in(mardo_.path());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(Dump(backups[0]), before);
  EXPECT_NE(run.err.find("Backup of Mardo.db before the run: " + backups[0].string()),
            std::string::npos)
      << run.err;

  const ScratchFolder elsewhere("report_backups");
  const fs::path backup_dir = elsewhere.path() / "kopie";
  const std::string after_first = Dump(MardoDbPath(mardo_));
  run = Migrate(WithFolders({"--append", "--backup-dir", backup_dir.string()}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  backups = backups_in(backup_dir);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(Dump(backups[0]), after_first);

  run = Migrate(WithFolders({"--append", "--no-backup"}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(backups_in(mardo_.path()).size(), 1u);
  EXPECT_EQ(run.err.find("Backup of Mardo.db"), std::string::npos) << run.err;

  // A backup folder that cannot be made: nothing changes.
  const std::string unchanged = Dump(MardoDbPath(mardo_));
  WriteWholeFile(elsewhere.File("a-file"), {'x'});
  run = Migrate(WithFolders({"--append", "--backup-dir", elsewhere.File("a-file")}));
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_NE(run.err.find("the backup of Mardo.db to "), std::string::npos) << run.err;
  EXPECT_EQ(Dump(MardoDbPath(mardo_)), unchanged);
}

// kill -9 while the backup is being written leaves Mardo.db byte for byte
// as it was, and nothing under a backup's own name: only the partial copy,
// named so.
TEST_F(MigrateReport, AKillDuringTheBackupLeavesMardoDbUntouched) {
  ASSERT_NO_FATAL_FAILURE(Prepare(50000));
  ASSERT_EQ(Migrate(WithFolders({"--transfer-only", "--no-backup"})).exit_code, 0);
  const fs::path mardo_db = MardoDbPath(mardo_);
  const ByteVector before = ReadWholeFile(mardo_db.string());
  const std::string dump_before = Dump(mardo_db);
  auto partial_backup = [&] {
    for (const fs::directory_entry& entry : fs::directory_iterator(mardo_.path()))
      if (entry.path().extension() == ".part") return true;
    return false;
  };
  int killed_in_the_backup = 0;
  for (int attempt = 0; attempt < 5 && killed_in_the_backup == 0; ++attempt) {
    prep::testing::ChildProcess run(kMigrate, WithFolders({"--append", "--transfer-only",
                                                           "--report", elsewhere_.File("r.txt")}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!partial_backup() && std::chrono::steady_clock::now() < deadline) {
    }
    run.Signal(SIGKILL);
    run.Finish();
    // Still partial after the kill: the backup had not been renamed.
    if (partial_backup()) ++killed_in_the_backup;
    // The backup is made inside the run's write lock, which has begun its
    // journal: SQLite rolls that back at the next open, a change of nothing.
    for (const fs::directory_entry& entry : fs::directory_iterator(mardo_.path()))
      EXPECT_TRUE(entry.path() == mardo_db || entry.path().extension() == ".part" ||
                  entry.path() == mardo_.File("Mardo.db-journal"))
          << entry.path();
    EXPECT_EQ(ReadWholeFile(mardo_db.string()), before);
    EXPECT_EQ(Dump(mardo_db), dump_before);
  }
  EXPECT_EQ(killed_in_the_backup, 1) << "no kill landed in the backup";
}

// The summary without what moves from run to run: the seconds, the lines a
// dry run adds, and the backup's name.
std::string WithoutTimes(const std::string& summary) {
  std::string kept;
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Dry run:", 0) == 0 || line.rfind("the figures above", 0) == 0 ||
        line.rfind("Backup of Mardo.db", 0) == 0)
      continue;
    kept += std::regex_replace(line, std::regex(R"(\d+\.\d{3})"), "s") + "\n";
  }
  return kept;
}

// A dry run does all a real run does, on copies: both folders stay byte for
// byte as they were, and its report, summary and exit status are those of
// the real run that follows.
TEST_F(MigrateReport, ADryRunChangesNothingAndTellsWhatTheRunWillDo) {
  ASSERT_NO_FATAL_FAILURE(Prepare(300));
  fs::remove(kolvander_.File("WinKlant.dta"));  // the conversion makes it again
  const auto kolvander_before = Contents(kolvander_.path());
  const auto mardo_before = Contents(mardo_.path());

  ProcessResult dry;
  {
    // Other tests' dry runs use the system's temporary folder meanwhile.
    const PrivateTemporaryFolder temp;
    dry = Migrate(WithFolders({"--dry-run"}));
    EXPECT_EQ(Contents(temp.path()), (std::map<std::string, std::string>{}));
  }
  ASSERT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(Contents(kolvander_.path()), kolvander_before);
  EXPECT_EQ(Contents(mardo_.path()), mardo_before);
  EXPECT_NE(dry.err.find("Dry run: nothing was changed."), std::string::npos) << dry.err;

  const ProcessResult real = Migrate(WithFolders({}));
  ASSERT_EQ(real.exit_code, 0) << real.err;
  EXPECT_EQ(
      dry.out,
      "Dry run: nothing was changed. This report tells what the real run would do.\n\n" + real.out);
  EXPECT_EQ(WithoutTimes(dry.err), WithoutTimes(real.err));
  ExpectImported();
}

// The summary accounts for every record: per kind the records read are the
// rows imported and those skipped by the import's rules, or it says how
// many rows the records gave; and it tells the run's wall time.
TEST_F(MigrateReport, TheSummaryTellsWhereEveryRecordWent) {
  ASSERT_NO_FATAL_FAILURE(Prepare(50000));
  const ProcessResult run = Migrate(WithFolders({"--no-backup"}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const char* title : {"Klanten", "Artikels", "Afrekeningen", "Ronden"}) {
    std::smatch row, went;
    ASSERT_TRUE(std::regex_search(run.err, row,
                                  std::regex("\n" + std::string(title) + R"( +(\d+) +(\d+) )")))
        << title << run.err;
    ASSERT_TRUE(std::regex_search(
        run.err, went,
        std::regex("\n" + std::string(title) +
                   R"(: (\d+) read = (\d+) imported(?: \+ (\d+) skipped \([^)]+\))?\n)")))
        << title << run.err;
    const std::int64_t read = std::stoll(went[1]), imported = std::stoll(went[2]),
                       skipped = went[3].matched ? std::stoll(went[3]) : 0;
    EXPECT_EQ(read, imported + skipped) << title;
    EXPECT_EQ(read, std::stoll(row[1])) << title;
    EXPECT_EQ(imported, std::stoll(row[2])) << title;
    EXPECT_EQ(imported,
              RowCount(MardoDbPath(mardo_), InfoOf(KindTitled(title)->kind).table_name.data()))
        << title;
  }
  EXPECT_TRUE(std::regex_search(
      run.err,
      std::regex(
          R"(\nKlanten: \d+ read = \d+ imported \+ [1-9]\d* skipped \(name and street blank\)\n)")))
      << run.err;
  EXPECT_TRUE(std::regex_search(
      run.err,
      std::regex(
          R"(\nAbonnementen: \d+ records gave \d+ rows, one row per subscription of a customer\n)")))
      << run.err;
  EXPECT_TRUE(std::regex_search(run.err, std::regex(R"(\nWall time: \d+\.\d{3} s\n)"))) << run.err;
  // The conversion's passes: the transfer records each wrote are those the
  // import read.
  std::smatch pass, row;
  ASSERT_TRUE(std::regex_search(
      run.err, pass, std::regex(R"(\nKlan\.dta > WinKlant\.dta +(\d+) +(\d+) +[0-9.]+\n)")))
      << run.err;
  ASSERT_TRUE(std::regex_search(run.err, row, std::regex(R"(\nKlanten +(\d+) )")));
  EXPECT_EQ(pass[2], row[1]);
  EXPECT_EQ(std::stoll(pass[1]), 50001);
}

// With --transfer-dir the Kolvander folder is only read: a shop's folder on
// a CD or a read-only share migrates, and stays as it was.
TEST_F(MigrateReport, ATransferFolderLetsTheKolvanderFolderBeReadOnly) {
  if (!MayMountAFileSystem()) GTEST_SKIP() << "cannot mount here";
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const auto before = Contents(kolvander_.path());
  const ReadOnlyView view(kolvander_.path());
  ASSERT_TRUE(view.read_only());

  ProcessResult run = Migrate(Settings({"--no-backup", view.text(), mardo_.path().string()}));
  EXPECT_EQ(run.exit_code, 3) << run.err;  // the conversion cannot write its files

  const ScratchFolder elsewhere("report_transfers");
  const fs::path transfers = elsewhere.path() / "winbestanden";
  run = Migrate(Settings(
      {"--no-backup", "--transfer-dir", transfers.string(), view.text(), mardo_.path().string()}));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ExpectImported();
  EXPECT_TRUE(fs::exists(transfers / "WinKlant.dta"));
  EXPECT_EQ(Contents(kolvander_.path()), before);

  // The report may not replace a transfer file there either.
  run = Migrate(
      Settings({"--append", "--no-backup", "--transfer-dir", transfers.string(), "--report",
                (transfers / "WinAbon.dta").string(), view.text(), mardo_.path().string()}));
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("WinAbon.dta in the transfer folder"), std::string::npos) << run.err;
}

// A full disk under Mardo.db undoes the whole run, and the summary counts
// no row or repair of it.
TEST_F(MigrateReport, AFullDiskUnderMardoDbUndoesTheWholeRun) {
  if (!MayMountAFileSystem()) GTEST_SKIP() << "cannot mount a tmpfs here";
  ASSERT_NO_FATAL_FAILURE(Prepare(300));
  SmallFileSystem small("report_full_mardo");
  ASSERT_TRUE(small.mounted());
  fs::copy_file(MardoDbPath(mardo_), small.path() / "Mardo.db");
  ASSERT_NO_FATAL_FAILURE(small.FillUntilFree(2));
  // No room for a backup either: this is about the run's own writes.
  const std::vector<std::string> args =
      Settings({"--no-backup", FolderText(kolvander_), small.path().string()});
  ProcessResult run = Migrate(args);
  EXPECT_EQ(run.exit_code, 4) << run.err;
  EXPECT_NE(run.err.find("De schijf van Mardo.db is vol"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(kRunUndone), std::string::npos) << run.err;
  std::smatch total;
  ASSERT_TRUE(std::regex_search(run.err, total, std::regex(R"(\nTotal +\d+ +(\d+) +(\d+) )")))
      << run.err;
  EXPECT_EQ(total[1], "0") << "no row kept: " << run.err;
  EXPECT_EQ(total[2], "0") << "no repair kept: " << run.err;
  EXPECT_EQ(Dump(small.path() / "Mardo.db"), empty_);

  small.Free();
  run = Migrate(args);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_GT(RowCount(small.path() / "Mardo.db", "Customers"), 0);
}

// A run killed at any moment leaves Mardo.db as before the command or as
// after the whole run, and whole.
TEST_F(MigrateReport, AKilledRunLeavesMardoDbBeforeOrAfterTheWholeRun) {
  constexpr int kCustomers = 50000;
  constexpr int kMoments = 24;
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander_, kCustomers, kSeed));
  ASSERT_NO_FATAL_FAILURE(CreateMardoDb(elsewhere_));
  const fs::path empty_db = MardoDbPath(elsewhere_);
  const std::vector<std::string> args =
      WithFolders({"--transfer-only", "--report", elsewhere_.File("r.txt")});
  auto counts = [](const fs::path& db) {
    std::array<std::int64_t, 5> n{};
    const char* tables[] = {"Customers", "Parts", "Subscriptions", "Bills", "Rounds"};
    for (int i = 0; i < 5; ++i) n[i] = RowCount(db, tables[i]);
    return n;
  };

  fs::copy_file(empty_db, MardoDbPath(mardo_));
  const auto started = std::chrono::steady_clock::now();
  const ProcessResult whole = Migrate(args);
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  const std::array<std::int64_t, 5> after = counts(MardoDbPath(mardo_));
  const std::array<std::int64_t, 5> before{};

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(took * 11 / 10).count();
  std::uniform_int_distribution<long> moment(0, span);
  int killed_before = 0, found_after = 0;
  for (int i = 0; i < kMoments; ++i) {
    fs::remove(MardoDbPath(mardo_));
    fs::remove(mardo_.File("Mardo.db-journal"));
    fs::copy_file(empty_db, MardoDbPath(mardo_));
    const long at = moment(random);
    {
      prep::testing::ChildProcess run(kMigrate, args);
      std::this_thread::sleep_for(std::chrono::microseconds(at));
      run.Signal(SIGKILL);
      run.Finish();
    }
    const std::array<std::int64_t, 5> found = counts(MardoDbPath(mardo_));
    EXPECT_TRUE(found == before || found == after) << "killed after " << at << " us (seed " << seed
                                                   << "): " << ::testing::PrintToString(found);
    EXPECT_EQ(ShowRow(Query(MardoDbPath(mardo_), "PRAGMA integrity_check").at(0)), "'ok'");
    (found == after ? found_after : killed_before) += 1;
  }
  RecordProperty("killed_before_the_commit", killed_before);
  RecordProperty("found_after_the_run", found_after);
}

// The file read-only, or the folder its journal goes into.
TEST_F(MigrateReport, MardoDbThatCannotBeWrittenIsRefusedBeforeAnythingChanges) {
  if (const std::string why = WhyNoUnprivilegedChild(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read |
                              fs::perms::others_read | fs::perms::owner_exec |
                              fs::perms::group_exec | fs::perms::others_exec;
  for (const fs::path& locked : {MardoDbPath(mardo_), mardo_.path()}) {
    fs::permissions(MardoDbPath(mardo_), fs::perms::all & ~fs::perms::owner_exec &
                                             ~fs::perms::group_exec & ~fs::perms::others_exec);
    fs::permissions(locked, read_only);
    const auto kolvander_before = Contents(kolvander_.path());
    const ProcessResult run =
        RunProgram(kMigrate, WithFolders({"--no-backup"}), "", /*run_as_nobody=*/true);
    EXPECT_EQ(run.exit_code, 5) << locked << ": " << run.err;
    EXPECT_NE(run.err.find("Mardo.db is alleen-lezen"), std::string::npos) << run.err;
    EXPECT_EQ(Contents(kolvander_.path()), kolvander_before);
    fs::permissions(locked, fs::perms::all);
    EXPECT_EQ(Dump(MardoDbPath(mardo_)), empty_);
  }
}

TEST_F(MigrateReport, CreateRefusesADanglingLinkAsMardoDb) {
  ASSERT_NO_FATAL_FAILURE(PrepareKolvanderFolder(kolvander_, 20, kSeed));
  const fs::path nowhere = elsewhere_.path() / "nieuw.db";
  fs::create_symlink(nowhere, mardo_.path() / "Mardo.db");
  const ProcessResult run = Migrate(WithFolders({"--create"}));
  EXPECT_EQ(run.exit_code, 5) << run.err;
  EXPECT_NE(run.err.find("is a link to a file that does not exist"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("--replace"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(nowhere));
}

// What Mardo.db refuses stops the import with a Dutch lead line before the
// refusal's own text: a row that a trigger of another program refuses, and
// a date beyond the year 9999.
TEST_F(MigrateReport, WhatMardoDbRefusesIsToldInDutchFirst) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  Query(MardoDbPath(mardo_),
        "CREATE TRIGGER refuse BEFORE INSERT ON Customers WHEN NEW.IdNo = 5 "
        "BEGIN SELECT RAISE(ABORT, 'no customer five'); END");
  ProcessResult run = Migrate(WithFolders({"--transfer-only"}));
  EXPECT_EQ(run.exit_code, 4) << run.err;
  EXPECT_NE(run.err.find("Mardo.db weigert de rij: een regel van de database laat ze niet toe\n"
                         "no customer five"),
            std::string::npos)
      << run.err;

  Query(MardoDbPath(mardo_), "DROP TRIGGER refuse");
  Query(MardoDbPath(mardo_), "DELETE FROM Customers");
  // Customer 3 billed to a day of the year 10,114.
  ByteVector customers = ReadWholeFile(kolvander_.File("WinKlant.dta"));
  const std::size_t billed_to = 3 * winklant::kRecordSize + winklant::kBilledTo;
  for (int i = 0; i < 4; ++i)
    customers[billed_to + i] = static_cast<std::uint8_t>(3000000 >> (8 * i));
  WriteWholeFile(kolvander_.File("WinKlant.dta"), customers);
  run = Migrate(WithFolders({"--transfer-only"}));
  EXPECT_EQ(run.exit_code, 4) << run.err;
  EXPECT_NE(run.err.find("Mardo.db weigert de waarde voor het veld BilledTo\n'3000366' is not a "
                         "valid date value for field BilledTo"),
            std::string::npos)
      << run.err;
}

// A database's message keeps every character it has, those Kolvander's
// code page lacks too.
TEST_F(MigrateReport, ATriggersRefusalIsToldWhole) {
  // Ł, ź and € are not in code page 850, ó is.
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  Query(MardoDbPath(mardo_),
        "CREATE TRIGGER refuse BEFORE INSERT ON \"Customers\" "
        "BEGIN SELECT RAISE(ABORT, 'Łódź € geweigerd'); END");
  const ProcessResult run = Migrate(WithFolders({"--transfer-only"}));
  EXPECT_EQ(run.exit_code, 4) << run.err;
  EXPECT_NE(run.err.find("\nŁódź € geweigerd\n"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace kit::e2e
