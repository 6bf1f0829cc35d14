// A dry run ends as the real run would: the same exit code for every
// condition the real run meets before it changes anything, a report that
// says it was a trial, and a message and a summary for whatever goes
// wrong, a working folder that is gone too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/migrate_fixture.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;
using prep::testing::MayMountAFileSystem;
using prep::testing::SmallFileSystem;
using prep::testing::WriteWholeFile;

constexpr char kDryRunLine[] =
    "Dry run: nothing was changed. This report tells what the real run would do.";

// The shop's folders, as a condition sets them up.
struct Shop {
  const ScratchFolder &kolvander, &mardo, &elsewhere;
  std::vector<std::unique_ptr<ReadOnlyView>> views;
  std::vector<std::string> Args(std::vector<std::string> options) const {
    options.insert(options.end(), {FolderText(kolvander), mardo.path().string()});
    return Settings(options);
  }
};

struct Condition {
  const char* name;
  int exit_code;  // of both runs
  bool needs_a_mount;
  // Sets the shop up; returns the options and folders of the command.
  std::vector<std::string> (*make)(Shop& shop);
};

const Condition kConditions[] = {
    {"AsItIs", 0, false, [](Shop& shop) { return shop.Args({}); }},
    {"KolvanderFolderReadOnlyWithoutTransferDir", 3, true,
     [](Shop& shop) {
       shop.views.push_back(std::make_unique<ReadOnlyView>(shop.kolvander.path()));
       return Settings({shop.views.back()->text(), shop.mardo.path().string()});
     }},
    {"MardoDbMarkedReadOnly", 5, false,
     [](Shop& shop) {
       fs::permissions(MardoDbPath(shop.mardo), fs::perms::owner_read | fs::perms::group_read);
       return shop.Args({});
     }},
    {"MardoFolderReadOnly", 5, true,
     [](Shop& shop) {
       shop.views.push_back(std::make_unique<ReadOnlyView>(shop.mardo.path()));
       return Settings({"--no-backup", FolderText(shop.kolvander), shop.views.back()->text()});
     }},
    {"BackupFolderCannotBeMade", 5, false,
     [](Shop& shop) {
       WriteWholeFile(shop.elsewhere.File("a-file"), {'x'});
       return shop.Args({"--backup-dir", shop.elsewhere.File("a-file")});
     }},
};

class DryRun : public MigrateReport, public ::testing::WithParamInterface<Condition> {};

TEST_P(DryRun, EndsWithTheExitCodeOfTheRealRun) {
  if (GetParam().needs_a_mount && !MayMountAFileSystem()) GTEST_SKIP() << "cannot mount here";
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  Shop shop{kolvander_, mardo_, elsewhere_, {}};
  const std::vector<std::string> args = GetParam().make(shop);
  std::vector<std::string> dry_args = args;
  dry_args.insert(dry_args.begin(), "--dry-run");
  const ProcessResult dry = Migrate(dry_args);
  const ProcessResult real = Migrate(args);
  EXPECT_EQ(dry.exit_code, GetParam().exit_code) << dry.err;
  EXPECT_EQ(real.exit_code, GetParam().exit_code) << real.err;
}

INSTANTIATE_TEST_SUITE_P(Conditions, DryRun, ::testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.name); });

// Copies that find their disk full tell nothing of the real run: the dry
// run says so, with an exit code of its own, and the real run goes on.
TEST_F(MigrateReport, ADryRunWithoutRoomForItsCopiesSaysSo) {
  if (!MayMountAFileSystem()) GTEST_SKIP() << "cannot mount a tmpfs here";
  ASSERT_NO_FATAL_FAILURE(Prepare(30000));
  SmallFileSystem small("dry_run_tmp");
  ASSERT_TRUE(small.mounted());
  ProcessResult dry;
  {
    const PrivateTemporaryFolder temp(small.path());
    dry = Migrate(WithFolders({"--dry-run", "--no-backup"}));
  }
  EXPECT_EQ(dry.exit_code, 7) << dry.err;
  EXPECT_NE(dry.err.find("the dry run has no room left for its copies"), std::string::npos)
      << dry.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(small.path()), fs::directory_iterator()), 0);
  EXPECT_EQ(Migrate(WithFolders({"--no-backup"})).exit_code, 0);
}

// A dry run's report, as text or as a PDF, says first what it is.
TEST_F(MigrateReport, ADryRunsReportSaysItWasATrial) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const std::string text = elsewhere_.File("verslag.txt"), pdf = elsewhere_.File("verslag.pdf");
  ASSERT_EQ(Migrate(WithFolders({"--dry-run", "--report", text})).exit_code, 0);
  ASSERT_EQ(Migrate(WithFolders({"--dry-run", "--report", pdf})).exit_code, 0);
  const prep::testing::ByteVector written = prep::testing::ReadWholeFile(text);
  const std::string report(written.begin(), written.end());
  EXPECT_EQ(report.rfind(std::string(kDryRunLine) + "\nKolvander folder: ", 0), 0u) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex("\nDry run on: [0-9]{4}-[0-9]{2}-[0-9]{2} ")))
      << report;
  EXPECT_EQ(report.find("Migrated:"), std::string::npos) << report;
  const ProcessResult info = RunProgram("/usr/bin/pdfinfo", {pdf}, "");
  EXPECT_TRUE(std::regex_search(info.out,
                                std::regex("(^|\n)Title: +.*\\(dry run: nothing was changed\\)\n")))
      << info.out;
  const ProcessResult shown = RunProgram("/usr/bin/pdftotext", {pdf, "-"}, "");
  EXPECT_EQ(shown.out.rfind(kDryRunLine, 0), 0u) << shown.out;
}

// The working folder removed under a dry run with a relative Mardo folder:
// it ends as the real run would, with its message, its summary and no
// scratch folder left.
TEST_F(MigrateReport, ADryRunWhoseWorkingFolderIsGoneEndsWithAMessage) {
  ASSERT_NO_FATAL_FAILURE(Prepare(20));
  const PrivateTemporaryFolder temp;
  const std::string summary = elsewhere_.File("s.json");
  const fs::path before = fs::current_path();
  const fs::path gone = elsewhere_.path() / "gone";
  fs::create_directory(gone);
  fs::current_path(gone);
  fs::remove(gone);
  ProcessResult dry =
      Migrate(Settings({"--dry-run", "--summary", summary, FolderText(kolvander_), "mardo"}));
  ProcessResult real = Migrate(Settings({"--summary", summary, FolderText(kolvander_), "mardo"}));
  fs::current_path(before);
  EXPECT_EQ(dry.exit_code, 5) << dry.err;
  EXPECT_EQ(real.exit_code, 5) << real.err;
  EXPECT_NE(dry.err.find("add --create"), std::string::npos) << dry.err;
  EXPECT_TRUE(fs::exists(summary));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace kit::e2e
