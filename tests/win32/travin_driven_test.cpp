// travin.exe driven from this process through window messages, on the
// transfer files of a sample and Mardo.db files that travin_fixture.sh
// made with the Linux kit: KIT_TRAVIN_FIXTURE names that folder and
// KIT_TRAVIN_EXE the program (both as Linux paths, which Wine reaches
// through Z:).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "importer/app/help_text.h"
#include "importer/app/window_layout.h"
#include "importer/core/travin_texts.h"
#include "importer/db/sqlite_connection.h"
#include "importer/print/print_pages.h"
#include "importer/win32/gdi_printing.h"
#include "importer/win32/travin/form_table.h"
#include "importer/win32/travin/legacy_wide.h"
#include "tests/support/printout_lines.h"
#include "tests/win32/driver.h"
#include "tests/win32/file_printer.h"
#include "transfer/file_names.h"
#include "transfer/win_artik.h"

namespace kit::win32 {
namespace {

using namespace driver;
using testing::PaperLine;
using travin::ControlId;

std::string LinuxVariable(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : "";
}

std::filesystem::path LinuxPath(const char* variable) {
  return FileSystemPath("Z:" + LinuxVariable(variable));
}

const std::filesystem::path& Fixture() {
  static const std::filesystem::path fixture = LinuxPath("KIT_TRAVIN_FIXTURE");
  return fixture;
}

// The index of an item of a pick list.
int ItemIndex(std::span<const std::string_view> items, std::string_view item) {
  return static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin());
}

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

// Another program's connection to a Mardo.db, through SQLite itself,
// waiting for travin's locks as long as travin waits for others'.
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& database) {
    if (sqlite3_open_v2(SqliteFileName(database).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
    if (db_ != nullptr) sqlite3_busy_timeout(db_, 5000);
  }
  ~OtherProgram() { sqlite3_close(db_); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool Exec(const char* sql) {
    return db_ != nullptr && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The first column of the first row as text (UTF-8); "(none)" when there is none.
  std::string Value(const char* sql) {
    std::string value = "(none)";
    sqlite3_stmt* statement = nullptr;
    if (db_ != nullptr && sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      value = text != nullptr ? text : "NULL";
    }
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A Kolvander folder of its own, holding the fixture's transfer file `name`,
// cut `cut` bytes short.
std::filesystem::path KolvanderWith(const std::filesystem::path& folder, const wchar_t* name,
                                    std::uintmax_t cut = 0) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(Fixture() / L"kolvander" / name, folder / name);
  std::filesystem::resize_file(folder / name, std::filesystem::file_size(folder / name) - cut);
  return folder;
}

// A printout of the file printer (file_printer.h), in the fixture's folder
// printed/, where travin_printout.sh reads its text.
class Printout {
 public:
  explicit Printout(const char* name) : name_(name) {
    std::filesystem::create_directories(Fixture() / L"printed");
    std::filesystem::remove(path());
  }
  std::filesystem::path path() const { return Fixture() / L"printed" / FileSystemPath(name_); }
  bool SendJobsHere() const {
    return SendPrintJobsTo(
        FileSystemPath(LinuxVariable("KIT_TRAVIN_FIXTURE") + "/printed/" + name_));
  }
  bool Exists() const { return std::filesystem::exists(path()); }
  std::string Text() const {
    std::ifstream file(path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

 private:
  std::string name_;
};

// The lines of a text (UTF-8) where print_pages.h puts them on the pages of
// a file printer (file_printer.h) in that font.
std::vector<PaperLine> LinesOnTheFilePrinter(std::string_view text, const layout::Font& font,
                                             std::wstring_view printer_name = kFilePrinterName) {
  const HDC printer = CreateDCW(nullptr, std::wstring(printer_name).c_str(), nullptr, nullptr);
  if (printer == nullptr) return {};
  const PrinterPage paper = PrinterPageOf(printer);
  const PageFrame frame = PageFrameOf(paper, font.point_size);
  const std::wstring family = travin::LegacyWide(font.family);
  const std::vector<std::string_view> printed =
      PrintedLinesOn(printer, text, {family, font.point_size}, frame.width);
  DeleteDC(printer);
  return testing::LinesOnPaper(printed, frame, paper);
}

std::size_t PageCount(const std::vector<PaperLine>& lines) {
  return lines.empty() ? 0 : static_cast<std::size_t>(lines.back().page);
}

std::size_t Occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The folder dialog's field "File name:" (edt1 of <dlgs.h>).
constexpr int kFileNameEdit = 0x480;

class TravinTest : public ::testing::Test {
 protected:
  // travin started on a copy of the fixture's empty or imported Mardo.db.
  void Start(const std::filesystem::path& folder, const wchar_t* database) {
    mardo_ = std::make_unique<MardoFolder>(folder, Fixture() / database);
    Launch(mardo_->path());
    form_ = travin_->WaitForWindow(L"Kolvander/Mardo");
    ASSERT_NE(form_, nullptr);
  }
  void Launch(const std::filesystem::path& folder, std::wstring_view arguments = {}) {
    travin_ = std::make_unique<Program>(LinuxPath("KIT_TRAVIN_EXE"), folder, arguments);
  }
  // The automatic import of the fixture's transfer files, waited for.
  void ImportAutomatically() {
    TypeKolvanderFolder(Fixture() / L"kolvander");
    const layout::Window& layout = layout::TheWindow();
    PickComboItem(Control("CobWer"), ItemIndex(layout.where.items, "Bank"));
    PickComboItem(Control("CobWen"), ItemIndex(layout.when.items, "7 dagen"));
    ASSERT_TRUE(Click(Control("ButAut")));
    const std::wstring expected = ExpectedReport();
    const HWND report = Control("RicAut");
    WaitUntil([&] { return Text(report) == expected; }, std::chrono::seconds(60));
    EXPECT_EQ(Text(report), expected);
  }
  void EndWithExitCode(DWORD expected) {
    DWORD exit_code = expected + 1;
    ASSERT_TRUE(travin_->WaitForExit(exit_code));
    EXPECT_EQ(exit_code, expected);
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
  // Answers the folder dialog "Map van Mardo" with folder, typed into its
  // field "File name:" as a user may, or with Cancel when folder is empty.
  bool AnswerTheFolderDialog(const std::filesystem::path& folder) {
    const HWND dialog = travin_->WaitForBox(L"Map van Mardo");
    if (dialog == nullptr) return false;
    if (folder.empty()) return AnswerBox(dialog, IDCANCEL);
    TypeText(GetDlgItem(dialog, kFileNameEdit), folder.wstring());
    return AnswerBox(dialog, IDOK);
  }
  int CustomerRows() const { return ListViewRowCount(Control("GrdCus")); }
  void ShowTabPage(std::size_t index) {
    ASSERT_TRUE(SelectTab(Control(layout::TheWindow().tabs_name), static_cast<int>(index)));
  }
  // Clicks a print button and answers the print dialog with button; true
  // once the dialog has gone and travin has done what followed.
  bool PrintWith(const char* print_button, int button) {
    if (!Click(Control(print_button))) return false;
    const HWND dialog = travin_->WaitForBox(L"Print");
    if (dialog == nullptr || !AnswerBox(dialog, button)) return false;
    // A sent message is answered once the printing is over.
    return SendMessageTimeoutW(form_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 60000, nullptr) != 0;
  }

  std::unique_ptr<MardoFolder> mardo_;
  std::unique_ptr<Program> travin_;
  HWND form_ = nullptr;
};

TEST_F(TravinTest, TheAutomaticImportWritesTheReportOfTheLinuxKit) {
  // Mardo.db stays in the fixture, for travin_compare.sh.
  Start(Fixture() / L"window", L"mardo/Mardo.db");
  ASSERT_TRUE(IsShown(Control("RicHel")));
  ImportAutomatically();
  EXPECT_EQ(CustomerRows(), 30);
  EXPECT_EQ(ListViewColumnHead(Control("GrdCus"), 1), L"Name");
  PostMessageW(form_, WM_CLOSE, 0, 0);
  EndWithExitCode(0);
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
  EXPECT_NE(refusal.find(L'€'), std::wstring::npos) << refusal;
  EXPECT_NE(ListViewCell(grid, 1, 1), L"Prijs 5 €");
}

// Another program writes Mardo.db while travin shows it: the grid follows.
TEST_F(TravinTest, AGridFollowsWhatAnotherProgramWrites) {
  Start(std::filesystem::temp_directory_path() / L"travin other program", L"expected/Mardo.db");
  ASSERT_TRUE(SelectTab(Control("PacOmv"), 0));
  ASSERT_EQ(CustomerRows(), 30);
  EXPECT_TRUE(OtherProgram(mardo_->path() / L"Mardo.db")
                  .Exec("DELETE FROM \"Customers\" WHERE \"IdNo\" <= 5"));
  EXPECT_TRUE(WaitUntil([&] { return CustomerRows() == 25; })) << CustomerRows();
}

// The grid follows the file on a timer. When it shows the file anew between
// the two clicks of a double click and another row comes to the place
// clicked, the edit still goes to the row clicked: here a deleted one, so
// it is refused, and the row now in its place keeps its name.
TEST_F(TravinTest, AnEditBegunWithAClickBeforeTheGridFollowedGoesToTheRowClicked) {
  Start(std::filesystem::temp_directory_path() / L"travin click", L"expected/Mardo.db");
  ASSERT_TRUE(SelectTab(Control("PacOmv"), 0));
  const HWND grid = Control("GrdCus");
  OtherProgram other(mardo_->path() / L"Mardo.db");
  const char* kFifthName = "SELECT \"Name\" FROM \"Customers\" ORDER BY \"Key\" LIMIT 1 OFFSET 4";
  const std::string sixth =
      other.Value("SELECT \"Name\" FROM \"Customers\" ORDER BY \"Key\" LIMIT 1 OFFSET 5");
  ASSERT_TRUE(ClickCell(grid, 4, 1));
  ASSERT_TRUE(
      other.Exec("DELETE FROM \"Customers\" WHERE \"Key\" = "
                 "(SELECT \"Key\" FROM \"Customers\" ORDER BY \"Key\" LIMIT 1 OFFSET 4)"));
  ASSERT_TRUE(WaitUntil([&] { return CustomerRows() == 29; }));
  ASSERT_EQ(ListViewCell(grid, 4, 1), travin::Utf8Wide(sixth));

  const HWND editor = ClickAgainToEdit(grid, 4, 1);
  ASSERT_NE(editor, nullptr);
  TypeText(editor, L"Zoë Peeters");
  PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
  const std::wstring refusal = AnswerTheBox(L"Travin", IDOK);
  EXPECT_TRUE(refusal.starts_with(L"Deze rij bestaat niet meer in Mardo.db")) << refusal;
  PostMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(other.Value(kFifthName), sixth);
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM \"Customers\" WHERE \"Name\" = 'Zoë Peeters'"), "0");
}

// An edit box open on a row another program deletes closes at the grid's
// next look, with the message at once: the row is gone and what was typed
// there is not stored.
TEST_F(TravinTest, AnEditBoxOnARowAnotherProgramDeletesClosesWithItsMessage) {
  Start(std::filesystem::temp_directory_path() / L"travin vanished", L"expected/Mardo.db");
  ASSERT_TRUE(SelectTab(Control("PacOmv"), 0));
  const HWND grid = Control("GrdCus");
  OtherProgram other(mardo_->path() / L"Mardo.db");
  ASSERT_TRUE(ClickCell(grid, 4, 1));
  const HWND editor = ClickAgainToEdit(grid, 4, 1);
  ASSERT_NE(editor, nullptr);
  TypeText(editor, L"Zoë Peeters");
  ASSERT_TRUE(
      other.Exec("DELETE FROM \"Customers\" WHERE \"Key\" = "
                 "(SELECT \"Key\" FROM \"Customers\" ORDER BY \"Key\" LIMIT 1 OFFSET 4)"));
  EXPECT_EQ(AnswerTheBox(L"Travin", IDOK),
            L"Deze rij bestaat niet meer in Mardo.db: een ander programma heeft ze "
            L"verwijderd.\r\nDe wijziging is niet bewaard.");
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(CustomerRows(), 29);
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM \"Customers\" WHERE \"Name\" = 'Zoë Peeters'"), "0");
}

// A grid that another program's lock keeps from its rows for longer than
// the wait for locks shows them empty and tells it once; once the lock is
// gone, the rows show.
TEST_F(TravinTest, AGridKeptFromItsRowsByALockTellsItOnceAndShowsThemAfter) {
  Start(std::filesystem::temp_directory_path() / L"travin locked", L"expected/Mardo.db");
  OtherProgram other(mardo_->path() / L"Mardo.db");
  const std::string first = other.Value("SELECT \"Name\" FROM \"Customers\" ORDER BY \"Key\"");
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
  // The grid reads its first page when its tab is first shown.
  ShowTabPage(0);
  const std::wstring message = AnswerTheBox(L"Travin", IDOK);
  EXPECT_TRUE(message.starts_with(L"Mardo.db is in gebruik door een ander programma")) << message;
  EXPECT_EQ(ListViewCell(Control("GrdCus"), 0, 1), L"");
  ASSERT_TRUE(other.Exec("ROLLBACK"));
  EXPECT_TRUE(
      WaitUntil([&] { return ListViewCell(Control("GrdCus"), 0, 1) == travin::Utf8Wide(first); }));
  // Told once: no box follows.
  EXPECT_FALSE(WaitUntil([&] { return FindTopWindow(travin_->Id(), L"#32770", L"Travin"); },
                         std::chrono::seconds(3)));
}

// A trigger of another program's schema refuses with a message of its own:
// the box shows it whole, characters that Kolvander's code page lacks (Ł, ź,
// €) included, after an import and after a grid's edit.
constexpr std::wstring_view kTriggersRefusal = L"\nŁódź € geweigerd";

TEST_F(TravinTest, AnImportATriggerRefusesShowsItsMessageWhole) {
  Start(std::filesystem::temp_directory_path() / L"travin trigger import", L"mardo/Mardo.db");
  ASSERT_TRUE(OtherProgram(mardo_->path() / L"Mardo.db")
                  .Exec("CREATE TRIGGER refuse BEFORE INSERT ON \"Rounds\" "
                        "BEGIN SELECT RAISE(ABORT, 'Łódź € geweigerd'); END"));
  TypeKolvanderFolder(Fixture() / L"kolvander");
  ASSERT_TRUE(Click(Control("ButOmvR")));
  const std::wstring refusal = AnswerTheBox(L"Travin", IDOK);
  EXPECT_TRUE(refusal.ends_with(kTriggersRefusal)) << refusal;
}

TEST_F(TravinTest, AGridEditATriggerRefusesShowsItsMessageWhole) {
  Start(std::filesystem::temp_directory_path() / L"travin trigger edit", L"expected/Mardo.db");
  ASSERT_TRUE(OtherProgram(mardo_->path() / L"Mardo.db")
                  .Exec("CREATE TRIGGER refuse BEFORE UPDATE ON \"Customers\" "
                        "BEGIN SELECT RAISE(ABORT, 'Łódź € geweigerd'); END"));
  ASSERT_TRUE(SelectTab(Control("PacOmv"), 0));
  ASSERT_TRUE(EditCell(Control("GrdCus"), 0, 1, L"Zoë Peeters"));
  const std::wstring refusal = AnswerTheBox(L"Travin", IDOK);
  EXPECT_TRUE(refusal.ends_with(kTriggersRefusal)) << refusal;
}

// An article import that stops on a partial last record keeps the rows of
// the whole records, and its tab's buttons show them: "Ledigen" empties the
// table, and the mended file is then imported with each article once.
TEST_F(TravinTest, AStoppedImportLeavesLedigenEnabledAndTheMendedFileImportsOnce) {
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  Start(temp / L"travin stopped import", L"mardo/Mardo.db");
  const std::filesystem::path kolvander =
      KolvanderWith(temp / L"travin stopped kolvander", L"WinArtik.dta", winartik::kRecordSize / 2);
  TypeKolvanderFolder(kolvander);
  ShowTabPage(1);
  const HWND import = Control("ButOmvP"), empty = Control("ButEmpP"), check = Control("ButTesP");
  ASSERT_TRUE(Click(import));
  const std::wstring stopped = AnswerTheBox(L"Travin", IDOK);
  EXPECT_NE(stopped.find(L"the file ends in a partial record"), std::wstring::npos) << stopped;
  EXPECT_TRUE(
      WaitUntil([&] { return !IsEnabled(import) && IsEnabled(empty) && IsEnabled(check); }));
  EXPECT_GT(ListViewRowCount(Control("GrdPar")), 0);

  ASSERT_TRUE(Click(empty));
  AnswerTheBox(L"Confirm", IDYES);
  ASSERT_TRUE(WaitUntil([&] { return IsEnabled(import); }));
  KolvanderWith(kolvander, L"WinArtik.dta");
  ASSERT_TRUE(Click(import));
  const std::string articles =
      OtherProgram(Fixture() / L"expected/Mardo.db").Value("SELECT COUNT(*) FROM \"Parts\"");
  EXPECT_TRUE(WaitUntil([&] {
    return !IsEnabled(import) && std::to_string(ListViewRowCount(Control("GrdPar"))) == articles;
  }));
  EXPECT_EQ(OtherProgram(mardo_->path() / L"Mardo.db")
                .Value("SELECT COUNT(DISTINCT \"IdNo\") || '/' || COUNT(*) FROM \"Parts\""),
            articles + "/" + articles);
}

// A tab's import into a table that another program filled while travin
// showed it empty stores nothing, says so, and leaves the buttons showing
// the rows there are.
TEST_F(TravinTest, AnImportIntoATableAnotherProgramFilledStoresNothingAndSaysSo) {
  Start(std::filesystem::temp_directory_path() / L"travin filled meanwhile", L"mardo/Mardo.db");
  TypeKolvanderFolder(Fixture() / L"kolvander");
  const HWND import = Control("ButOmvR");
  ASSERT_TRUE(IsEnabled(import));
  OtherProgram other(mardo_->path() / L"Mardo.db");
  ASSERT_TRUE(other.Exec("INSERT INTO \"Rounds\" (\"IdNo\") VALUES (1), (2)"));
  ASSERT_TRUE(Click(import));
  EXPECT_EQ(AnswerTheBox(L"Travin", IDOK),
            travin::BoxLineBreaks(travin::LegacyWide(texts::kTableFilledMeanwhile)));
  EXPECT_TRUE(WaitUntil([&] { return !IsEnabled(import) && IsEnabled(Control("ButEmpR")); }));
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM \"Rounds\""), "2");
}

// Both print buttons print through the print dialog, as one job titled
// "Zichzelf" of the area's lines on as many pages as the kit's page rule
// gives; a cancelled dialog prints nothing. travin_printout.sh compares the
// printed report's text with the Linux kit's report.
TEST_F(TravinTest, ThePrintButtonsPrintTheirAreaAsOneJobOnTheKitsPages) {
  ASSERT_TRUE(InstallFilePrinter());
  Start(std::filesystem::temp_directory_path() / L"travin print", L"mardo/Mardo.db");
  const layout::Window& layout = layout::TheWindow();
  const std::size_t report_page = layout.kind_tabs.size(), help_page = report_page + 1;

  ShowTabPage(help_page);
  const Printout help("help.ps");
  ASSERT_TRUE(help.SendJobsHere());
  ASSERT_TRUE(PrintWith(layout.help_tab.print.name, IDCANCEL));
  EXPECT_FALSE(help.Exists());
  ASSERT_TRUE(PrintWith(layout.help_tab.print.name, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return help.Exists(); }));

  ImportAutomatically();
  ShowTabPage(report_page);
  const Printout report("report.ps");
  ASSERT_TRUE(report.SendJobsHere());
  ASSERT_TRUE(PrintWith(layout.report_tab.print.name, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return report.Exists(); }));

  // The areas' texts, lines ended by "\n".
  std::wstring help_text;
  for (const char* line : HelpLines())
    help_text += (help_text.empty() ? L"" : L"\n") + travin::LegacyWide(line);
  std::wstring report_text = ExpectedReport();
  std::erase(report_text, L'\r');
  struct Case {
    const Printout& printout;
    std::size_t pages;
  };
  auto pages = [](std::wstring_view text, const layout::Font& font) {
    return PageCount(LinesOnTheFilePrinter(Utf8FromWideShown(text), font));
  };
  for (const Case& c : {Case{help, pages(help_text, layout.font)},
                        Case{report, pages(report_text, layout.report_font)}}) {
    const std::string postscript = c.printout.Text();
    EXPECT_TRUE(postscript.starts_with("%!PS-Adobe-")) << c.printout.path();
    EXPECT_EQ(Occurrences(postscript, "\n%%Title: Zichzelf\n"), 1u) << c.printout.path();
    EXPECT_EQ(Occurrences(postscript, "\n%%Page: "), c.pages) << c.printout.path();
  }
  EXPECT_GT(Occurrences(help.Text(), "\n%%Page: "), 1u) << "the help takes more than one page";
}

// A report line wider than the page, near the end of the first page, is
// wrapped onto the lines below it, and the page breaks within it: the
// printout has the pages of the wrapped lines, and travin_printout.sh finds
// every character of the report in it (long-line.txt holds the report) and
// each line on the page and in the place where the print rule puts it
// (long-line.lines, as printed_lines.sh reads a printout). The Qt window
// prints the same report in tests/gui/printing_test.cpp.
TEST_F(TravinTest, AReportLineWiderThanThePageIsPrintedWholeOnTheRulesPages) {
  ASSERT_TRUE(InstallFilePrinter());
  Start(std::filesystem::temp_directory_path() / L"travin long line", L"mardo/Mardo.db");
  const layout::Window& layout = layout::TheWindow();
  ShowTabPage(layout.kind_tabs.size());
  std::string report;
  for (const std::string& line : testing::LongLineReport())
    report += (report.empty() ? "" : "\n") + line;
  std::wstring shown;
  for (char c : report) shown += c == '\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
  TypeText(Control(layout.report_tab.area_name), shown);

  const Printout printout("long-line.ps");
  std::ofstream(Fixture() / L"printed" / L"long-line.txt", std::ios::binary) << report;
  ASSERT_TRUE(printout.SendJobsHere());
  ASSERT_TRUE(PrintWith(layout.report_tab.print.name, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return printout.Exists(); }));

  const std::vector<PaperLine> lines = LinesOnTheFilePrinter(report, layout.report_font);
  const auto second_page = std::find_if(lines.begin(), lines.end(),
                                        [](const PaperLine& line) { return line.page == 2; });
  ASSERT_NE(second_page, lines.end());
  EXPECT_EQ(PageCount(lines), 2u);
  EXPECT_TRUE(second_page->text.starts_with(testing::kLongLineReportSecondPage))
      << "the page breaks within the long line, where it breaks in the other window";
  EXPECT_EQ(Occurrences(printout.Text(), "\n%%Page: "), PageCount(lines));
  std::ofstream expected(Fixture() / L"printed" / L"long-line.lines", std::ios::binary);
  for (const PaperLine& line : lines)
    expected << line.page << ' ' << line.left << ' ' << line.baseline << ' ' << line.text << '\n';
}

// On a printer that prints on the whole sheet the lines stand where the
// print rule puts them, 20 mm in from the paper's edges, as the Qt window
// prints them on its PDF printer (tests/gui/printing_test.cpp): that the
// printer could print further out moves nothing. travin_printout.sh reads
// the printout back and finds each line in its place (whole-sheet.lines).
TEST_F(TravinTest, OnAPrinterWithoutMarginsTheLinesStandWithinTheRulesMargins) {
  ASSERT_TRUE(InstallFilePrinter(kMarginFreePrinterName));
  const HDC printer =
      CreateDCW(nullptr, std::wstring(kMarginFreePrinterName).c_str(), nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  const PrinterPage paper = PrinterPageOf(printer);
  DeleteDC(printer);
  ASSERT_EQ(paper.printable_left, 0) << "the printer prints on the whole sheet";
  ASSERT_EQ(paper.printable_top, 0);

  Start(std::filesystem::temp_directory_path() / L"travin whole sheet", L"mardo/Mardo.db");
  const layout::Window& layout = layout::TheWindow();
  ShowTabPage(layout.kind_tabs.size());
  const std::string report = "Eerste regel\nTweede regel";
  TypeText(Control(layout.report_tab.area_name), L"Eerste regel\r\nTweede regel");
  const Printout printout("whole-sheet.ps");
  ASSERT_TRUE(printout.SendJobsHere());
  ASSERT_TRUE(PrintWith(layout.report_tab.print.name, IDOK));
  ASSERT_TRUE(WaitUntil([&] { return printout.Exists(); }));

  const std::vector<PaperLine> lines =
      LinesOnTheFilePrinter(report, layout.report_font, kMarginFreePrinterName);
  ASSERT_EQ(lines.size(), 2u);
  constexpr double kMarginPoints = kPageMarginMillimetres * 72 / 25.4;
  EXPECT_NEAR(lines[0].left, kMarginPoints, 0.5);
  std::ofstream expected(Fixture() / L"printed" / L"whole-sheet.lines", std::ios::binary);
  for (const PaperLine& line : lines)
    expected << line.page << ' ' << line.left << ' ' << line.baseline << ' ' << line.text << '\n';
}

// A printer that does not take the job is told in a box, as the Qt window
// tells it: here Wine's spooler cannot write the job where its port leads.
TEST_F(TravinTest, APrinterThatFailsIsToldInABox) {
  ASSERT_TRUE(InstallFilePrinter());
  Start(std::filesystem::temp_directory_path() / L"travin print fails", L"mardo/Mardo.db");
  ShowTabPage(layout::TheWindow().kind_tabs.size() + 1);
  ASSERT_TRUE(SendPrintJobsTo(FileSystemPath("/no folder of the kit/help.ps")));
  ASSERT_TRUE(Click(Control(layout::TheWindow().help_tab.print.name)));
  const HWND dialog = travin_->WaitForBox(L"Print");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(AnswerBox(dialog, IDOK));
  EXPECT_EQ(AnswerTheBox(L"Travin", IDOK),
            travin::BoxLineBreaks(travin::LegacyWide(texts::kPrintFailed)));
}

// Started where there is no Mardo.db, travin tells so as the shared start
// does and ends with exit code 1.
TEST_F(TravinTest, WithoutMardoDbItTellsWhyAndEndsWithExitCodeOne) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"travin no mardo";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Launch(folder);
  const std::wstring expected = travin::BoxLineBreaks(
      L"De database Mardo is niet te vinden: " + (folder / L"Mardo.db").wstring() +
      L" bestaat niet.\r\nStart het programma in de map van Mardo.");
  EXPECT_EQ(AnswerTheBox(L"Travin", IDOK), expected);
  EndWithExitCode(1);
}

// A double-click starts travin in its own folder: without Mardo.db there it
// asks for Mardo's folder as --choose-folder does, and cancelled it ends
// with exit code 0 as that does.
TEST_F(TravinTest, StartedInItsOwnFolderWithoutMardoDbItAsksForTheFolder) {
  const std::filesystem::path own = std::filesystem::temp_directory_path() / L"travin eigen map";
  std::filesystem::remove_all(own);
  std::filesystem::create_directories(own);
  std::filesystem::copy_file(LinuxPath("KIT_TRAVIN_EXE"), own / L"travin.exe");
  travin_ = std::make_unique<Program>(own / L"travin.exe", own);
  ASSERT_TRUE(AnswerTheFolderDialog({}));
  EndWithExitCode(0);
}

// travin --choose-folder asks for Mardo's folder first; cancelled, it ends
// with exit code 0.
TEST_F(TravinTest, TheFolderDialogCancelledEndsWithExitCodeZero) {
  Launch(std::filesystem::temp_directory_path(), L"--choose-folder");
  ASSERT_TRUE(AnswerTheFolderDialog({}));
  EndWithExitCode(0);
}

// From the desktop menu, a folder chosen without Mardo.db is told so and
// the dialog asks again: Cancel then ends the program with exit code 0, a
// Mardo folder opens the window on its Mardo.db.
TEST_F(TravinTest, AChosenFolderWithoutMardoDbIsToldAndTheDialogAsksAgain) {
  const std::filesystem::path without =
      std::filesystem::temp_directory_path() / L"travin menu no mardo";
  std::filesystem::remove_all(without);
  std::filesystem::create_directories(without);
  for (const bool then_mardo : {false, true}) {
    SCOPED_TRACE(then_mardo ? "then a Mardo folder" : "then Cancel");
    Launch(without, L"--choose-folder");
    ASSERT_TRUE(AnswerTheFolderDialog(without));
    EXPECT_EQ(AnswerTheBox(L"Travin", IDOK),
              L"In deze map staat geen Mardo.db. Kies de map van Mardo.");
    if (!then_mardo) {
      ASSERT_TRUE(AnswerTheFolderDialog({}));
      EndWithExitCode(0);
      continue;
    }
    mardo_ =
        std::make_unique<MardoFolder>(std::filesystem::temp_directory_path() / L"travin menu mardo",
                                      Fixture() / L"expected/Mardo.db");
    ASSERT_TRUE(AnswerTheFolderDialog(mardo_->path()));
    form_ = travin_->WaitForWindow(L"Kolvander/Mardo");
    ASSERT_NE(form_, nullptr);
    EXPECT_EQ(CustomerRows(), 30);
    PostMessageW(form_, WM_CLOSE, 0, 0);
    EndWithExitCode(0);
  }
}

}  // namespace
}  // namespace kit::win32
