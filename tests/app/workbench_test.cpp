// What the window's buttons do, on a Mardo.db of the test's own, with a
// window that records what it was asked to do.
#include "workbench.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "open_mardo.h"
#include "window_layout.h"

namespace kit {
namespace {

using testing::InsertRows;
using testing::TempDir;
using testing::TempMardo;

// A window that logs every call, answers confirmations with confirm_answer
// and holds the report's text as its area would.
class RecordedWindow final : public WindowView, public ReportView {
 public:
  void MoveTo(int left, int top) override {
    Log("move " + std::to_string(left) + " " + std::to_string(top));
  }
  void SetButtonEnabled(const char* button, bool enabled) override {
    Log(std::string(enabled ? "enable " : "disable ") + button);
  }
  void ShowTab(const char* page) override { Log(std::string("tab ") + page); }
  // at() throws for an edit that is not in fields, so a wrong control name fails the test instead
  // of reading as an empty text.
  std::string FieldText(const char* edit) const override { return fields.at(edit); }
  std::string FieldPath(const char* edit) const override { return fields.at(edit); }
  // A list missing from picked has no item chosen and gives -1; index 0 is a real choice, the
  // first item.
  int PickedIndex(const char* list) const override {
    const auto found = picked.find(list);
    return found == picked.end() ? -1 : found->second;
  }
  void HoldGrid(const char* grid) override { Log(std::string("hold ") + grid); }
  // The first word of the entry keeps the two uses apart: "read" when the grid must fetch its rows
  // anew, "show" when it only becomes visible again.
  void ShowGrid(const char* grid, bool read_anew) override {
    Log(std::string(read_anew ? "read " : "show ") + grid);
  }
  // Also keeps a copy of the report as it stands at this moment, which proves what had reached the
  // area before the box opened; the final report could not show that order.
  void ShowMessage(std::string_view text) override {
    Log("message " + std::string(text));
    reports_at_messages.push_back(report);
  }
  bool Confirm(std::string_view title, std::string_view question) override {
    Log("confirm " + std::string(title) + "|" + std::string(question));
    return confirm_answer;
  }
  // The report's size goes into the entry, so that lines flushed only after the print call would
  // show as a smaller number of bytes.
  void PrintArea(const char* area, std::string_view title) override {
    Log(std::string("print ") + area + " " + std::string(title) + " after " +
        std::to_string(report.size()) + " bytes");
  }
  // Chunks come without a line feed at their end, so one is put between them here. Before the
  // first chunk none is added: "\nKlanten" keeps exactly its own leading one.
  void AppendLines(std::string_view lines) override {
    if (!report.empty()) report += '\n';
    report += lines;
  }

  // The calls whose log entry starts with prefix.
  std::vector<std::string> Calls(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : log)
      if (call.starts_with(prefix)) found.push_back(call);
    return found;
  }

  std::map<std::string, std::string> fields = {{"EdiPre", "C:\\Zarp\\"}, {"EdiTer", "14"}};
  std::map<std::string, int> picked;
  // Answers no unless a test says otherwise, so a question left unexpected changes nothing in the
  // database.
  bool confirm_answer = false;
  std::vector<std::string> log;
  std::string report;
  std::vector<std::string> reports_at_messages;

 private:
  void Log(std::string call) { log.push_back(std::move(call)); }
};

struct NoBar final : ProgressBar {
  void Show(int, int, int) override {}
  bool PaintNow() override { return false; }
};

// The order of the members matters: they are destroyed from the last to the first, so bench goes
// before the database, bar and window it was given, and the database is closed before mardo
// removes its folder.
class WorkbenchTest : public ::testing::Test {
 protected:
  // Tests call this after storing their rows, so the workbench starts on a filled database. The
  // reference stays good until the fixture ends, as bench owns the object.
  Workbench& Open() {
    db = mardo.Open();
    bench = std::make_unique<Workbench>(*db, window, window, bar);
    return *bench;
  }
  // The settings an import needs, with the transfer files looked for in
  // kolvander (which holds none).
  void FillInSettings() {
    window.fields["EdiPre"] = kolvander.path().string() + "/";
    window.picked = {{"CobWer", 0}, {"CobWen", 9}};
  }

  TempMardo mardo;
  TempDir kolvander;
  RecordedWindow window;
  NoBar bar;
  std::unique_ptr<MardoDatabase> db;
  std::unique_ptr<Workbench> bench;
};

// A table with rows has its import disabled and its emptying and check enabled; an empty table has
// the reverse. The whole log is compared, so the second OnShown must add nothing. Two of the five
// kinds have no check, which leaves 13 button entries after the move.
TEST_F(WorkbenchTest, FirstShownItMovesToItsPlaceAndEveryTabsButtonsFollowTheirTable) {
  InsertRows(mardo.db_path(), "Customers", 1);
  InsertRows(mardo.db_path(), "Rounds", 2);
  Workbench& w = Open();
  w.OnShown();
  w.OnShown();  // a box closed: no new activation
  EXPECT_EQ(window.log, (std::vector<std::string>{
                            "move 5 5",                                              // Klanten
                            "disable ButOmvC", "enable ButEmpC", "enable ButTesC",   //
                            "enable ButOmvP", "disable ButEmpP", "disable ButTesP",  // Artikels
                            "enable ButOmvS", "disable ButEmpS", "disable ButTesS",  //
                            "enable ButOmvB", "disable ButEmpB",                     //
                            "disable ButOmvR", "enable ButEmpR",                     // Ronden
                        }));
}

// The number is the picked index plus one: 3 gives 4 and 9 gives 10. With nothing picked the index
// is -1, which gives 0 and an empty text.
TEST_F(WorkbenchTest, TheSettingsAreReadFromTheWindowWithThePickedItemsAndTheirNumbers) {
  Workbench& w = Open();
  EXPECT_EQ(w.Settings().when_text, "");
  EXPECT_EQ(w.Settings().when_no, 0);
  window.picked = {{"CobWer", 3}, {"CobWen", 9}};
  window.fields["EdiTer"] = "30";
  const ImportSettings settings = w.Settings();
  EXPECT_EQ(settings.folder_text, "C:\\Zarp\\");
  EXPECT_EQ(settings.where_text, "Winkel");
  EXPECT_EQ(settings.where_no, 4);
  EXPECT_EQ(settings.when_text, "Einde  Trimester");
  EXPECT_EQ(settings.when_no, 10);
  EXPECT_EQ(settings.term_text, "30");
}

TEST_F(WorkbenchTest, EmptyingAsksFirstAndOnYesEmptiesTheTableAndEnablesItsImport) {
  InsertRows(mardo.db_path(), "Parts", 3);
  Workbench& w = Open();
  w.OnEmptyClicked(RecordKind::kParts);
  // Comparing the whole log shows that after a no nothing follows the question: no button changes
  // and no grid is read.
  EXPECT_EQ(window.log, std::vector<std::string>{"confirm Confirm|Bestand ledigen"});
  EXPECT_EQ(w.TableOf(RecordKind::kParts).RowCount(), 3);

  // Forgets the first click, so that the counts below belong to the confirmed one alone.
  window.log.clear();
  window.confirm_answer = true;
  w.OnEmptyClicked(RecordKind::kParts);
  EXPECT_EQ(w.TableOf(RecordKind::kParts).RowCount(), 0);
  EXPECT_EQ(window.Calls("enable ButOmvP").size(), 1u);
  EXPECT_EQ(window.Calls("disable ButEmpP").size(), 1u);
  EXPECT_EQ(window.Calls("read "), std::vector<std::string>{"read GrdPar"});  // only it changed
  EXPECT_EQ(window.report, "");
}

TEST_F(WorkbenchTest, ACheckHoldsItsGridThenShowsTheReportsTab) {
  InsertRows(mardo.db_path(), "Customers", 2);
  Workbench& w = Open();
  w.OnCheckClicked(RecordKind::kCustomers);
  ASSERT_FALSE(window.log.empty());
  // The hold must come before everything else the check asks of the window, and the change of tab
  // after everything else.
  EXPECT_EQ(window.log.front(), "hold GrdCus");
  EXPECT_EQ(window.log.back(), "tab TasAut");
  EXPECT_NE(window.report.find("Geen fouten ontdekt"), std::string::npos) << window.report;
}

TEST_F(WorkbenchTest, TheAutomaticImportWithoutTheCustomerSettingsOnlySaysSo) {
  Workbench& w = Open();
  // The term is filled in already, as fields starts with "14" for it, so the missing pick of
  // "CobWen" is the only thing that can stop the import.
  window.picked = {{"CobWer", 0}};  // "Wanneer" not picked
  w.OnImportAllClicked();
  EXPECT_EQ(window.Calls("message "),
            std::vector<std::string>{"message [Waar], [Wanneer] of [Termijn] in Klanten niet "
                                     "ingevuld\n\rInvullen en herbeginnen"});
  // No grid was held and the report is empty, so the refusal came before the first import began,
  // not halfway through the five.
  EXPECT_TRUE(window.Calls("hold ").empty());
  EXPECT_EQ(window.report, "");
}

TEST_F(WorkbenchTest, TheAutomaticImportRunsAllFiveAndShowsTheHeldGridAtEachBox) {
  FillInSettings();
  Workbench& w = Open();
  w.OnImportAllClicked();  // no transfer files: each import says so
  const std::vector<std::string> messages = window.Calls("message ");
  // Asserted before the loop, which uses the same index for the messages and the kinds. The boxes
  // must also come in the order of kRecordKinds.
  ASSERT_EQ(messages.size(), kRecordKinds.size());
  for (std::size_t i = 0; i < kRecordKinds.size(); ++i) {
    EXPECT_NE(messages[i].find(kRecordKinds[i].transfer_file.substr(1)), std::string::npos)
        << messages[i];
  }
  // The kind's grid, held while its import runs, is shown for each box and
  // held again after it.
  std::vector<std::string> around_first;
  // Copies the log up to and including the first box, so the entry before the last is what the
  // window did just before that box opened.
  for (const std::string& call : window.log) {
    around_first.push_back(call);
    if (call.starts_with("message ")) break;
  }
  // Guards the index size() - 2 below, and makes sure that the hold and the show are two separate
  // entries.
  ASSERT_GE(around_first.size(), 3u);
  EXPECT_EQ(around_first.front(), "hold GrdCus");
  EXPECT_EQ(around_first[around_first.size() - 2], "show GrdCus");
}

TEST_F(WorkbenchTest, AMessageBoxShowsOnlyAfterTheReportGatheredSoFarIsInItsArea) {
  Workbench& w = Open();
  // Two lines do not fill a chunk and so stay pending. Only a flush made by Show itself, ahead of
  // the box, can put them in the recorded copy.
  w.report().AddLine("");
  w.report().AddLine("Klanten");
  w.Show("box");
  EXPECT_EQ(window.reports_at_messages, std::vector<std::string>{"\nKlanten"});
}

TEST_F(WorkbenchTest, PrintingFlushesTheReportFirstAndNamesTheJob) {
  Workbench& w = Open();
  w.report().AddLine("regel");
  w.OnPrintReportClicked();
  w.OnPrintHelpClicked();
  // "regel" is 5 bytes; 0 here would mean that the report was printed before its pending line
  // arrived. The help's entry repeats the 5 because the size logged is always the report's.
  EXPECT_EQ(window.Calls("print "),
            (std::vector<std::string>{"print RicAut Zichzelf after 5 bytes",
                                      "print RicHel Zichzelf after 5 bytes"}));
}

TEST(OpenMardoOrTell, TellsWhyAFolderWithoutMardoDbHasNoDatabase) {
  TempDir empty;
  std::vector<std::string> told;
  EXPECT_EQ(OpenMardoOrTell(empty.path(), [&](const std::string& text) { told.push_back(text); }),
            nullptr);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told[0].empty());
  TempMardo mardo;
  EXPECT_NE(OpenMardoOrTell(mardo.path(), [&](const std::string& text) { told.push_back(text); }),
            nullptr);
  // Still the one message from the empty folder: a successful opening tells the user nothing.
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(FolderNotOpenedMessage("/x/Zoë"), "De map /x/Zoë kan niet geopend worden");
}

}  // namespace
}  // namespace kit
