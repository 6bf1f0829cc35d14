// The demo window (win32-demo.exe, beside this test) driven from this
// process through window messages, as the native window's tests will drive
// travin.exe.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/win32/demo_window.h"
#include "tests/win32/driver.h"

namespace kit::win32 {
namespace {

using namespace driver;

// Looks beside the test's own executable, so the folder the test is started from does not matter.
std::filesystem::path DemoProgram() {
  wchar_t self[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path() / L"win32-demo.exe";
}

// A working folder whose name the ANSI code page lacks, removed when the
// test is over.
class WorkingFolder {
 public:
  // A folder left behind by an earlier run is no error: create_directories accepts one that
  // exists.
  WorkingFolder() : path_(std::filesystem::temp_directory_path() / L"Winkel Zoë Łódź") {
    std::filesystem::create_directories(path_);
  }
  ~WorkingFolder() {
    // The overload with an error code does not throw for a folder that cannot be removed, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class DemoDrivenTest : public testing::Test {
 protected:
  DemoDrivenTest() : demo_(DemoProgram(), folder_.path()) {
    // Stays null when the window does not come in time, which is why the tests assert form_ first.
    form_ = demo_.WaitForWindow(demo::kTitle);
  }

  HWND Control(int id) const { return FindControl(form_, id); }
  // The demo handles a click in its own process and time, so its status is polled instead of read
  // once.
  bool StatusBecomes(std::wstring_view text) const {
    return WaitUntil([&] { return Text(Control(demo::kStatus)) == text; });
  }

  WorkingFolder folder_;  // outlives the program that works in it
  Program demo_;
  HWND form_ = nullptr;
};

TEST_F(DemoDrivenTest, StartsInItsWorkingFolderWithItsControlsAndAMillionRows) {
  ASSERT_NE(form_, nullptr);
  EXPECT_EQ(Text(Control(demo::kReport)), L"Map: " + folder_.path().wstring() + L"\r\n");
  EXPECT_EQ(Text(Control(demo::kNameLabel)), L"&Naam");
  EXPECT_EQ(Text(Control(demo::kEmptyButton)), L"&Ledigen");
  EXPECT_TRUE(IsEnabled(Control(demo::kEmptyButton)));
  const HWND grid = Control(demo::kGrid);
  EXPECT_EQ(ListViewRowCount(grid), demo::kRowCount);
  EXPECT_EQ(ListViewColumnHead(grid, 1), L"Naam");
  EXPECT_EQ(ListViewCell(grid, 0, 0), L"1");
  // Rows are counted from 0 but numbered from 1, so the last index, 999999, shows 1000000.
  EXPECT_EQ(ListViewCell(grid, demo::kRowCount - 1, 2), L"Straat 1000000");
}

TEST_F(DemoDrivenTest, AMessageBoxGreetsTheNameTypedAndTheReportTabShowsIt) {
  ASSERT_NE(form_, nullptr);
  TypeText(Control(demo::kNameEdit), L"Zoë Łódź");
  // The click is posted and returns at once; a sent one would wait while the demo sits in its
  // message box.
  ASSERT_TRUE(Click(Control(demo::kShowButton)));
  const HWND box = demo_.WaitForBox(demo::kMessageTitle);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxText(box), L"Hallo Zoë Łódź");
  EXPECT_TRUE(AnswerBox(box, IDOK));

  EXPECT_TRUE(IsShown(Control(demo::kGrid)));
  EXPECT_FALSE(IsShown(Control(demo::kReport)));
  ASSERT_TRUE(SelectTab(Control(demo::kPages), 1));
  EXPECT_FALSE(IsShown(Control(demo::kGrid)));
  EXPECT_TRUE(IsShown(Control(demo::kReport)));
  // The demo adds this line after its box has closed, so it may come a moment after AnswerBox
  // returns.
  EXPECT_TRUE(WaitUntil(
      [&] { return Text(Control(demo::kReport)).ends_with(L"\r\nGetoond: Zoë Łódź\r\n"); }));
}

TEST_F(DemoDrivenTest, APickedItemReachesTheWindow) {
  ASSERT_NE(form_, nullptr);
  // Index 2 of kChoices is "Thuis".
  PickComboItem(Control(demo::kChoiceList), 2);
  EXPECT_TRUE(StatusBecomes(L"Gekozen: Thuis"));
}

TEST_F(DemoDrivenTest, EmptyingAnsweredNoKeepsTheRowsAndAnsweredYesEmptiesThem) {
  ASSERT_NE(form_, nullptr);
  const HWND empty = Control(demo::kEmptyButton);
  // No has to come first: Yes empties the grid and disables the button, so it could not be clicked
  // a second time.
  for (const auto& [answer, status] : {std::pair{IDNO, L"Behouden"}, {IDYES, L"Geledigd"}}) {
    ASSERT_TRUE(Click(empty));
    const HWND box = demo_.WaitForBox(demo::kConfirmTitle);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), demo::kConfirmText);
    EXPECT_TRUE(AnswerBox(box, answer));
    // The demo sets its status last, after emptying the grid and disabling the button. Once
    // "Geledigd" is seen, the checks after the loop need no waiting.
    EXPECT_TRUE(StatusBecomes(status));
  }
  EXPECT_EQ(ListViewRowCount(Control(demo::kGrid)), 0);
  EXPECT_FALSE(IsEnabled(empty));
  EXPECT_FALSE(Click(empty));
}

TEST_F(DemoDrivenTest, ClosingTheWindowEndsTheProgram) {
  ASSERT_NE(form_, nullptr);
  PostMessageW(form_, WM_CLOSE, 0, 0);
  // Starts at 1 so that a code that was not filled in cannot pass for the expected 0.
  DWORD exit_code = 1;
  ASSERT_TRUE(demo_.WaitForExit(exit_code));
  EXPECT_EQ(exit_code, 0u);
}

}  // namespace
}  // namespace kit::win32
