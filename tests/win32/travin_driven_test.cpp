// travin.exe driven from this process through window messages, on the
// transfer files of a sample and Mardo.db files that travin_fixture.sh
// made with the Linux kit: KIT_TRAVIN_FIXTURE names that folder and
// KIT_TRAVIN_EXE the program (both as Linux paths, which Wine reaches
// through Z:).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "driver.h"
#include "file_names.h"
#include "form_table.h"
#include "sqlite_connection.h"
#include "window_layout.h"

namespace kit::win32 {
namespace {

using namespace driver;
using travin::ControlId;

std::filesystem::path LinuxPath(const char* variable) {
  const char* path = std::getenv(variable);
  return FileSystemPath(std::string("Z:") + (path != nullptr ? path : ""));
}

const std::filesystem::path& Fixture() {
  static const std::filesystem::path fixture = LinuxPath("KIT_TRAVIN_FIXTURE");
  return fixture;
}

// The index of an item of a pick list.
int ItemIndex(std::span<const std::string_view> items, std::string_view item) {
  return static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
}

// A Mardo folder with a copy of one of the fixture's Mardo.db files.
class MardoFolder {
 public:
  MardoFolder(const std::filesystem::path& folder, const std::filesystem::path& database)
      : path_(folder) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::copy_file(database, path_ / L"Mardo.db");
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class TravinTest : public testing::Test {
 protected:
  // travin started on a copy of the fixture's empty or imported Mardo.db.
  void Start(const std::filesystem::path& folder, const wchar_t* database) {
    mardo_ = std::make_unique<MardoFolder>(folder, Fixture() / database);
    travin_ = std::make_unique<Program>(LinuxPath("KIT_TRAVIN_EXE"), mardo_->path());
    form_ = travin_->WaitForWindow(L"Kolvander/Mardo");
    ASSERT_NE(form_, nullptr);
  }
  HWND Control(const char* name) const { return FindControl(form_, ControlId(name)); }
  // Types the fixture's Kolvander folder (or another) into "Map van Kolvander?".
  void TypeKolvanderFolder(const std::filesystem::path& folder) {
    TypeText(Control("EdiPre"), folder.wstring() + L"\\");
  }
  // The box of that title, its text, answered with button.
  std::wstring AnswerTheBox(const wchar_t* title, int button) {
    const HWND box = travin_->WaitForBox(title);
    if (box == nullptr) return L"(no box " + std::wstring(title) + L")";
    std::wstring text = BoxText(box);
    EXPECT_TRUE(AnswerBox(box, button));
    return text;
  }
  int CustomerRows() const { return ListViewRowCount(Control("GrdCus")); }

  std::unique_ptr<MardoFolder> mardo_;
  std::unique_ptr<Program> travin_;
  HWND form_ = nullptr;
};

std::wstring ExpectedReport() {
  std::ifstream file(Fixture() / L"expected" / L"report.txt", std::ios::binary);
  const std::string lines{std::istreambuf_iterator<char>(file), {}};
  std::wstring text;
  for (char c : lines) {
    if (c == '\n') text += L'\r';
    text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  // The area holds no line break after its last line.
  if (text.ends_with(L"\r\n")) text.resize(text.size() - 2);
  return text;
}

TEST_F(TravinTest, TheAutomaticImportWritesTheReportOfTheLinuxKit) {
  // Mardo.db stays in the fixture, for travin_compare.sh.
  Start(Fixture() / L"window", L"mardo/Mardo.db");
  ASSERT_TRUE(IsShown(Control("RicHel")));
  TypeKolvanderFolder(Fixture() / L"kolvander");
  const layout::Window& layout = layout::TheWindow();
  PickComboItem(Control("CobWer"), ItemIndex(layout.where.items, "Bank"));
  PickComboItem(Control("CobWen"), ItemIndex(layout.when.items, "7 dagen"));
  ASSERT_TRUE(Click(Control("ButAut")));
  const std::wstring expected = ExpectedReport();
  const HWND report = Control("RicAut");
  WaitUntil([&] { return Text(report) == expected; }, std::chrono::seconds(60));
  EXPECT_EQ(Text(report), expected);
  EXPECT_EQ(CustomerRows(), 30);
  EXPECT_EQ(ListViewColumnHead(Control("GrdCus"), 1), L"Name");
  PostMessageW(form_, WM_CLOSE, 0, 0);
  DWORD exit_code = 1;
  ASSERT_TRUE(travin_->WaitForExit(exit_code));
  EXPECT_EQ(exit_code, 0u);
}

TEST_F(TravinTest, EmptyingAnsweredNoKeepsTheRowsAndYesEmptiesThem) {
  Start(std::filesystem::temp_directory_path() / L"travin emptying", L"expected/Mardo.db");
  const HWND empty = Control("ButEmpC");
  ASSERT_TRUE(IsEnabled(empty));
  ASSERT_TRUE(Click(empty));
  AnswerTheBox(L"Confirm", IDNO);
  EXPECT_EQ(CustomerRows(), 30);
  EXPECT_TRUE(IsEnabled(empty));
  ASSERT_TRUE(Click(empty));
  AnswerTheBox(L"Confirm", IDYES);
  EXPECT_TRUE(WaitUntil([&] { return CustomerRows() == 0 && !IsEnabled(empty); }));
}

TEST_F(TravinTest, ACheckShowsTheTabAutomatic) {
  Start(std::filesystem::temp_directory_path() / L"travin check", L"expected/Mardo.db");
  ASSERT_TRUE(Click(Control("ButTesP")));
  EXPECT_TRUE(WaitUntil([&] { return IsShown(Control("RicAut")); }));
  EXPECT_FALSE(IsShown(Control("GrdPar")));
}

TEST_F(TravinTest, AMissingTransferFileIsToldInABox) {
  Start(std::filesystem::temp_directory_path() / L"travin missing", L"mardo/Mardo.db");
  TypeKolvanderFolder(mardo_->path());  // no transfer files there
  ASSERT_TRUE(Click(Control("ButOmvR")));
  EXPECT_NE(AnswerTheBox(L"Travin", IDOK).find(L"WinRonde.dta"), std::wstring::npos);
}

TEST_F(TravinTest, AGridEditIsStoredAndAEuroSignIsRefused) {
  Start(std::filesystem::temp_directory_path() / L"travin edit", L"expected/Mardo.db");
  ASSERT_TRUE(SelectTab(Control("PacOmv"), 0));
  const HWND grid = Control("GrdCus");
  ASSERT_TRUE(EditCell(grid, 0, 1, L"Zoë Peeters"));
  EXPECT_TRUE(WaitUntil([&] { return ListViewCell(grid, 0, 1) == L"Zoë Peeters"; }));
  ASSERT_TRUE(EditCell(grid, 1, 1, L"Prijs 5 €"));
  const std::wstring refusal = AnswerTheBox(L"Travin", IDOK);
  EXPECT_NE(refusal.find(L"€"), std::wstring::npos) << refusal;
  EXPECT_NE(ListViewCell(grid, 1, 1), L"Prijs 5 €");
}

// Another program writes Mardo.db while travin shows it: the grid follows.
TEST_F(TravinTest, AGridFollowsWhatAnotherProgramWrites) {
  Start(std::filesystem::temp_directory_path() / L"travin other program", L"expected/Mardo.db");
  ASSERT_TRUE(SelectTab(Control("PacOmv"), 0));
  ASSERT_EQ(CustomerRows(), 30);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(SqliteFileName(mardo_->path() / L"Mardo.db").c_str(), &other,
                            SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  sqlite3_busy_timeout(other, 5000);
  EXPECT_EQ(sqlite3_exec(other, "DELETE FROM \"Customers\" WHERE \"IdNo\" <= 5", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(WaitUntil([&] { return CustomerRows() == 25; })) << CustomerRows();
}

}  // namespace
}  // namespace kit::win32
