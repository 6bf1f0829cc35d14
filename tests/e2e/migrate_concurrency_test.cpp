// Two mardo-migrate runs at once never double a shop: on one Mardo.db one
// imports and the other refuses; two shops migrated from one Kolvander
// folder never read each other's half-written transfer files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/migrate_fixture.h"

namespace kit::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kCustomers = 20000;

// The two runs, the second started `delay` after the first.
std::pair<ProcessResult, ProcessResult> RunTwo(const std::vector<std::string>& first,
                                               const std::vector<std::string>& second,
                                               std::chrono::milliseconds delay) {
  prep::testing::ChildProcess a(kMigrate, first);
  std::this_thread::sleep_for(delay);
  prep::testing::ChildProcess b(kMigrate, second);
  ProcessResult b_result = b.Finish();
  return {a.Finish(), std::move(b_result)};
}

class TwoRuns : public MigrateReport, public ::testing::WithParamInterface<int> {
 protected:
  // What one run alone leaves in an empty Mardo.db.
  std::string AloneInto(const ScratchFolder& mardo) {
    CreateMardoDb(mardo);
    EXPECT_EQ(
        Migrate(Settings({"--no-backup", FolderText(kolvander_), mardo.path().string()})).exit_code,
        0);
    return Dump(MardoDbPath(mardo));
  }
};

// On one shop: one run imports, the other finds the rows and refuses.
TEST_P(TwoRuns, OnOneShopOneImportsAndTheOtherRefuses) {
  ASSERT_NO_FATAL_FAILURE(Prepare(kCustomers));
  const ScratchFolder alone("alone_mardo");
  const std::string once = AloneInto(alone);
  const std::vector<std::string> args = WithFolders({});
  const auto [first, second] = RunTwo(args, args, std::chrono::milliseconds(GetParam()));
  const int imported = (first.exit_code == 0) + (second.exit_code == 0);
  EXPECT_EQ(imported, 1) << first.err << "\n---\n" << second.err;
  for (const ProcessResult* run : {&first, &second})
    if (run->exit_code != 0) {
      EXPECT_EQ(run->exit_code, 5) << run->err;
      EXPECT_NE(run->err.find("Nothing"), std::string::npos) << run->err;
    }
  EXPECT_EQ(Dump(MardoDbPath(mardo_)), once);
  // A refused run makes no backup: one, of the empty Mardo.db.
  int backups = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(mardo_.path()))
    backups += entry.path().filename().string().starts_with("Mardo-");
  EXPECT_EQ(backups, 1);
}

// Two shops from one Kolvander folder: each Mardo.db holds one whole run,
// or, where its run found the folder busy for too long, nothing.
TEST_P(TwoRuns, FromOneKolvanderFolderNeitherReadsTheOthersTransferFiles) {
  ASSERT_NO_FATAL_FAILURE(Prepare(kCustomers));
  const ScratchFolder alone("alone_mardo"), other("other_mardo");
  const std::string once = AloneInto(alone);
  CreateMardoDb(other);
  const std::string empty = Dump(MardoDbPath(other));
  const auto [first, second] =
      RunTwo(WithFolders({"--no-backup"}),
             Settings({"--no-backup", FolderText(kolvander_), other.path().string()}),
             std::chrono::milliseconds(GetParam()));
  int imported = 0;
  for (const auto& [run, db] :
       {std::pair{&first, MardoDbPath(mardo_)}, std::pair{&second, MardoDbPath(other)}}) {
    if (run->exit_code == 0) {
      ++imported;
      EXPECT_EQ(Dump(db), once);
    } else {
      EXPECT_EQ(run->exit_code, 5) << run->err;
      EXPECT_NE(run->err.find("is converting into or importing from the transfer folder"),
                std::string::npos)
          << run->err;
      EXPECT_EQ(Dump(db), empty);
    }
  }
  EXPECT_GE(imported, 1);
}

INSTANTIATE_TEST_SUITE_P(SecondLater, TwoRuns, ::testing::Values(0, 100, 400, 1000),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
}  // namespace kit::e2e
