// The start from the desktop menu, and the plain start that turns into it
// in the program's own folder: the folder dialog's answers scripted, the
// working folder changed for real and put back after each case.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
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

// The folders of a case, and the folder dialog that answers with them in
// turn and is then cancelled, recording what the user sees.
class StartTest : public ::testing::Test {
 protected:
  StartTest() : previous_(std::filesystem::current_path()) {}
  ~StartTest() override { std::filesystem::current_path(previous_); }

  // A fresh folder holding what pick says.
  std::filesystem::path Folder(Pick pick) {
    if (pick == Pick::kMardo) return folders_.emplace_back(std::make_unique<TempMardo>())->path();
    const std::filesystem::path& folder =
        folders_.emplace_back(std::make_unique<TempDir>())->path();
    if (pick == Pick::kNotEnterable) return folder / "gone";
    if (pick == Pick::kNotADatabase) std::ofstream(folder / "Mardo.db") << "geen database\n";
    return folder;
  }

  MardoFolderChoice Answering(const std::vector<Pick>& picks) {
    for (Pick pick : picks) answers_.push_back(Folder(pick));
    return {
        .ask = [this]() -> std::optional<ChosenFolder> {
          seen_.push_back(kDialog);
          if (answered_ == answers_.size()) return std::nullopt;
          const std::filesystem::path& folder = answers_[answered_++];
          return ChosenFolder{folder, Utf8String(folder.string())};
        },
        .enter =
            [](const std::filesystem::path& folder) {
              std::error_code error;
              std::filesystem::current_path(folder, error);
              return !error;
            },
        .tell = [this](const Utf8String& text) { seen_.push_back(text.utf8()); },
    };
  }

  // What the user saw, each the start of what seen says; and the start's
  // end, with its database on opened (a folder of the case).
  void ExpectStart(const MardoStart& start, const std::vector<std::string>& seen, int exit_code,
                   const std::optional<std::filesystem::path>& opened) {
    ASSERT_EQ(seen_.size(), seen.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
      EXPECT_TRUE(seen_[i].starts_with(seen[i])) << seen_[i];
    EXPECT_EQ(start.exit_code, exit_code);
    ASSERT_EQ(start.database != nullptr, opened.has_value());
    if (!opened) return;
    EXPECT_TRUE(std::filesystem::equivalent(start.database->path(), *opened / "Mardo.db"));
    // The rest of the program runs as if started there.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), *opened));
  }

  // The last folder the dialog answered with.
  std::optional<std::filesystem::path> LastAnswer() const {
    if (answers_.empty()) return std::nullopt;
    return answers_.back();
  }

 private:
  std::filesystem::path previous_;
  std::vector<std::unique_ptr<TempDir>> folders_;
  std::vector<std::filesystem::path> answers_;
  std::size_t answered_ = 0;
  std::vector<std::string> seen_;
};

class ChosenFolderTest : public StartTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ChosenFolderTest, AsksAgainOnlyAfterAFolderWithoutMardoDb) {
  const Case& c = GetParam();
  const MardoStart start = OpenChosenMardoOrTell(Answering(c.picks));
  ExpectStart(start, c.seen, c.exit_code, c.opened ? LastAnswer() : std::nullopt);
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

// A spelling of a folder that names it, or another folder, or none.
struct Spelling {
  const char* name;
  std::function<std::filesystem::path(const std::filesystem::path&)> of;
  bool same;
};

void PrintTo(const Spelling& s, std::ostream* out) { *out << s.name; }

// StartTest puts the working folder back (Relative changes it).
class ProgramFolderTest : public StartTest, public ::testing::WithParamInterface<Spelling> {};

TEST_P(ProgramFolderTest, IsTheSameFolderHoweverItIsSpelled) {
  TempDir program;
  std::filesystem::create_directory(program.path() / "sub");
  const std::filesystem::path folder = GetParam().of(program.path());
  SCOPED_TRACE(folder.string());
  EXPECT_EQ(IsProgramFolder(folder, program.path()), GetParam().same);
  EXPECT_EQ(IsProgramFolder(program.path(), folder), GetParam().same);
}

std::vector<Spelling> Spellings() {
  using Path = std::filesystem::path;
  std::vector<Spelling> spellings = {
      {"AsItIs", [](const Path& p) { return p; }, true},
      {"WithASeparatorAtTheEnd", [](const Path& p) { return p / ""; }, true},
      {"ThroughASubfolderAndBack", [](const Path& p) { return p / "sub" / ".."; }, true},
      {"Relative",
       [](const Path& p) {
         std::filesystem::current_path(p.parent_path());
         return p.filename();
       },
       true},
      {"ASubfolder", [](const Path& p) { return p / "sub"; }, false},
      {"ItsParent", [](const Path& p) { return p.parent_path(); }, false},
      {"Missing", [](const Path& p) { return p / "gone"; }, false},
      {"Empty", [](const Path&) { return Path(); }, false},
  };
#ifdef _WIN32
  spellings.push_back({"InCapitals",
                       [](const Path& p) {
                         std::wstring name = p.wstring();
                         CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
                         return Path(name);
                       },
                       true});
  spellings.push_back({"ByItsShortName",
                       [](const Path& p) {
                         std::wstring name(MAX_PATH, L'\0');
                         name.resize(GetShortPathNameW(p.c_str(), name.data(), MAX_PATH));
                         return Path(name);
                       },
                       true});
#else
  spellings.push_back({"ThroughALink",
                       [](const Path& p) {
                         std::filesystem::create_directory_symlink(p, p / "sub" / "link");
                         return p / "sub" / "link";
                       },
                       true});
#endif
  return spellings;
}

INSTANTIATE_TEST_SUITE_P(Spellings, ProgramFolderTest, ::testing::ValuesIn(Spellings()),
                         [](const ::testing::TestParamInfo<Spelling>& info) {
                           return std::string(info.param.name);
                         });

// The plain start: where the working folder is.
enum class Working {
  kProgramFolderEmpty,         // the program's own folder, without Mardo.db
  kProgramFolderMardo,         // the program's own folder, with a Mardo.db
  kProgramFolderNotADatabase,  // the program's own folder, with a Mardo.db of text
  kOtherFolderEmpty,           // another folder, without Mardo.db
};

struct PlainCase {
  const char* name;
  Working working;
  std::vector<Pick> picks;  // the dialog's answers, if it asks; then it is cancelled
  std::vector<std::string> seen;
  int exit_code;
  bool opened;
};

void PrintTo(const PlainCase& c, std::ostream* out) { *out << c.name; }

class PlainStartTest : public StartTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainStartTest, AsksForTheFolderOnlyInTheProgramsOwnFolderWithoutMardoDb) {
  const PlainCase& c = GetParam();
  const std::filesystem::path program =
      Folder(c.working == Working::kProgramFolderMardo          ? Pick::kMardo
             : c.working == Working::kProgramFolderNotADatabase ? Pick::kNotADatabase
                                                                : Pick::kNoMardo);
  const std::filesystem::path working =
      c.working == Working::kOtherFolderEmpty ? Folder(Pick::kNoMardo) : program;
  std::filesystem::current_path(working);
  const MardoStart start = OpenWorkingMardoOrTell(working, program, Answering(c.picks));
  std::optional<std::filesystem::path> opened;
  if (c.opened) opened = c.picks.empty() ? working : *LastAnswer();
  ExpectStart(start, c.seen, c.exit_code, opened);
}

const std::string kNotFound = "De database Mardo is niet te vinden: ";

INSTANTIATE_TEST_SUITE_P(
    WorkingFolders, PlainStartTest,
    ::testing::Values(
        PlainCase{"OwnFolderThenCancelled", Working::kProgramFolderEmpty, {}, {kDialog}, 0, false},
        PlainCase{"OwnFolderThenWithoutMardoThenMardo",
                  Working::kProgramFolderEmpty,
                  {Pick::kNoMardo, Pick::kMardo},
                  {kDialog, kChooseAgain, kDialog},
                  0,
                  true},
        PlainCase{"OwnFolderWithMardo", Working::kProgramFolderMardo, {}, {}, 0, true},
        // Only a missing Mardo.db asks: one that cannot be opened is told.
        PlainCase{"OwnFolderNotADatabase",
                  Working::kProgramFolderNotADatabase,
                  {},
                  {"De database Mardo is niet te openen ("},
                  1,
                  false},
        PlainCase{"OtherFolder", Working::kOtherFolderEmpty, {}, {kNotFound}, 1, false}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit
