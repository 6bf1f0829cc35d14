// The start from the desktop menu: the folder dialog's answers scripted,
// the working folder changed for real and put back after each case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "importer/app/open_mardo.h"
#include "tests/db/db_test_support.h"

namespace kit {
namespace {

using testing::TempDir;
using testing::TempMardo;

// What a folder picked in the dialog holds.
enum class Pick {
  kMardo,         // a Mardo.db of the schema
  kNoMardo,       // nothing
  kNotADatabase,  // a Mardo.db of text
  kNotEnterable,  // no folder at all: it cannot be made the working folder
};

struct Case {
  const char* name;
  // The dialog's answers in turn; then it is cancelled.
  std::vector<Pick> picks;
  // What the user sees in turn: kDialog, or the start of a message told.
  std::vector<std::string> seen;
  int exit_code;
  bool opened;  // on the last folder picked
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::string kDialog = "the folder dialog";
const std::string kChooseAgain = "In deze map staat geen Mardo.db. Kies de map van Mardo.";

class ChosenFolderTest : public ::testing::TestWithParam<Case> {
 protected:
  ChosenFolderTest() : previous_(std::filesystem::current_path()) {}
  ~ChosenFolderTest() override { std::filesystem::current_path(previous_); }

  // A fresh folder holding what pick says.
  std::filesystem::path Folder(Pick pick) {
    if (pick == Pick::kMardo) return folders_.emplace_back(std::make_unique<TempMardo>())->path();
    const std::filesystem::path& folder =
        folders_.emplace_back(std::make_unique<TempDir>())->path();
    if (pick == Pick::kNotEnterable) return folder / "gone";
    if (pick == Pick::kNotADatabase) std::ofstream(folder / "Mardo.db") << "geen database\n";
    return folder;
  }

  std::filesystem::path previous_;
  std::vector<std::unique_ptr<TempDir>> folders_;
};

TEST_P(ChosenFolderTest, AsksAgainOnlyAfterAFolderWithoutMardoDb) {
  const Case& c = GetParam();
  std::vector<std::filesystem::path> folders;
  for (Pick pick : c.picks) folders.push_back(Folder(pick));

  std::size_t answered = 0;
  std::vector<std::string> seen;
  MardoStart start = OpenChosenMardoOrTell({
      .ask = [&]() -> std::optional<ChosenFolder> {
        seen.push_back(kDialog);
        if (answered == folders.size()) return std::nullopt;
        const std::filesystem::path& folder = folders[answered++];
        return ChosenFolder{folder, Utf8String(folder.string())};
      },
      .enter =
          [](const std::filesystem::path& folder) {
            std::error_code error;
            std::filesystem::current_path(folder, error);
            return !error;
          },
      .tell = [&](const Utf8String& text) { seen.push_back(text.utf8()); },
  });

  ASSERT_EQ(seen.size(), c.seen.size());
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_TRUE(seen[i].starts_with(c.seen[i])) << seen[i];
  EXPECT_EQ(start.exit_code, c.exit_code);
  ASSERT_EQ(start.database != nullptr, c.opened);
  if (c.opened) {
    EXPECT_TRUE(std::filesystem::equivalent(start.database->path(), folders.back() / "Mardo.db"));
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folders.back()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChosenFolderTest,
    ::testing::Values(Case{"CancelledAtOnce", {}, {kDialog}, 0, false},
                      Case{"MardoAtOnce", {Pick::kMardo}, {kDialog}, 0, true},
                      Case{"WithoutMardoThenCancelled",
                           {Pick::kNoMardo},
                           {kDialog, kChooseAgain, kDialog},
                           0,
                           false},
                      Case{"WithoutMardoThenMardo",
                           {Pick::kNoMardo, Pick::kMardo},
                           {kDialog, kChooseAgain, kDialog},
                           0,
                           true},
                      Case{"WithoutMardoTwiceThenMardo",
                           {Pick::kNoMardo, Pick::kNoMardo, Pick::kMardo},
                           {kDialog, kChooseAgain, kDialog, kChooseAgain, kDialog},
                           0,
                           true},
                      // Every other failure ends the start as it always did.
                      Case{"NotADatabase",
                           {Pick::kNotADatabase},
                           {kDialog, "De database Mardo is niet te openen ("},
                           1,
                           false},
                      Case{"NotEnterable", {Pick::kNotEnterable}, {kDialog, "De map "}, 1, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit
