// What the window's buttons do, on a Mardo.db of the test's own, with a
// window that records what it was asked to do.
#include "importer/app/workbench.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "importer/app/open_mardo.h"
#include "importer/app/window_layout.h"
#include "importer/core/travin_texts.h"
#include "tests/app/told_walk.h"
#include "tests/db/db_test_support.h"

namespace kit {
namespace {

using testing::InsertRows;
using testing::OtherProgram;
using testing::TempDir;
using testing::TempMardo;

// A window that logs every call, answers confirmations with confirm_answer
// and holds the report's text as its area would.
class RecordedWindow final : public WindowView, public ReportView {
 public:
  void MoveTo(int left, int top) override {
    Log("move " + std::to_string(left) + " " + std::to_string(top));
  }
  // The entries' wording is relied on elsewhere: Enabled() compares whole entries, so a change
  // here must be made there and in the expected logs too.
  void SetButtonEnabled(const layout::Button& button, bool enabled) override {
    Log(std::string(enabled ? "enable " : "disable ") + button.name);
  }
  void ShowTab(const layout::Page& page) override { Log(std::string("tab ") + page.name); }
  Cp850Text FieldText(const layout::Edit& edit) const override {
    // A field missing from the map makes at() throw std::out_of_range, so a test notices a read of
    // a field it never set up.
    return Cp850Text(fields.at(edit.name));
  }
  std::string FieldPath(const layout::Edit& edit) const override { return fields.at(edit.name); }
  // A list without an entry in picked answers -1, nothing picked. Settings() then gives an empty
  // text and the number 0.
  int PickedIndex(const layout::PickList& list) const override {
    const auto found = picked.find(list.name);
    return found == picked.end() ? -1 : found->second;
  }
  // Every message the workbench shows is a warning: what stopped an
  // operation, or what must be mended before it runs.
  void ShowMessage(MessageKind kind, const Utf8String& text) override {
    EXPECT_EQ(kind, MessageKind::kWarning) << text.utf8();
    Log("message " + text.utf8());
    // A copy of the report as it stands when the box opens, one for each message, so that a test
    // can see whether the gathered lines had arrived by then.
    reports_at_messages.push_back(report);
  }
  bool Confirm(const Cp850Text& title, const Cp850Text& question) override {
    Log("confirm " + title.bytes() + "|" + question.bytes());
    return confirm_answer;
  }
  bool PrintArea(const layout::TextTab& area, const Cp850Text& title) override {
    // The report's size goes into the entry because it is taken at the moment of printing: lines
    // still held back by the report buffer would make it smaller.
    Log(std::string("print ") + area.area_name + " " + title.bytes() + " after " +
        std::to_string(report.size()) + " bytes");
    return printer_works;
  }
  void AppendLines(const Cp850Text& lines) override {
    // A chunk comes without a line feed at its end, so the one between two chunks is put in here.
    // The first chunk gets none: "\nKlanten" keeps just its own leading feed, which stands for an
    // empty line.
    if (!report.empty()) report += '\n';
    report += lines.bytes();
  }

  // Whether a button was last enabled (false: disabled, or never set).
  bool Enabled(const char* button) const {
    // Read from the newest call back, so that the last word on the button counts and earlier
    // enablings don't.
    for (auto call = log.rbegin(); call != log.rend(); ++call) {
      if (*call == std::string("enable ") + button) return true;
      if (*call == std::string("disable ") + button) return false;
    }
    return false;
  }
  // The calls whose log entry starts with prefix.
  std::vector<std::string> Calls(std::string_view prefix) const {
    // The found calls keep the log's order. Callers end the prefix with a space, as in "read ", to
    // match the whole first word.
    std::vector<std::string> found;
    for (const std::string& call : log)
      if (call.starts_with(prefix)) found.push_back(call);
    return found;
  }

  // The folder and the term are filled in from the start but nothing is picked, so the customer
  // settings are incomplete until a test picks from both lists.
  std::map<std::string, std::string> fields = {{"EdiPre", "C:\\Zarp\\"}, {"EdiTer", "14"}};
  std::map<std::string, int> picked;
  bool confirm_answer = false;
  bool printer_works = true;
  // The recorded grids write into this same vector by reference, which is what lets a test check
  // the order of grid calls against window calls.
  std::vector<std::string> log;  // the grids' too
  std::string report;
  std::vector<std::string> reports_at_messages;

 private:
  void Log(std::string call) { log.push_back(std::move(call)); }
};

// A grid, logging what the workbench has it do: held, shown again, and read
// anew (its editor closed and its rows counted) before it is shown.
class RecordedGrid final : public GridDisplay {
 public:
  // The log is borrowed: it has to outlive the grid. In WorkbenchTest the window is declared
  // before the grids and so is destroyed after them.
  RecordedGrid(const char* name, std::vector<std::string>& log) : name_(name), log_(log) {}
  void RowCountChanged(int, int) override {}
  void ShowRowsAnew(int, int) override {}
  // The read is run at once and logged only afterwards, so whatever it logs itself comes before
  // the "read" entry.
  void ReadAnew(const std::function<void()>& read) override {
    read();
    log_.push_back("read " + name_);
  }
  std::optional<Utf8String> CloseEditor() override { return std::nullopt; }
  bool IsShown() const override { return false; }
  // Redraw off is logged as "hold", redraw on as "show", each followed by the grid's name.
  void SetRedraw(bool on) override { log_.push_back((on ? "show " : "hold ") + name_); }
  void ShowMessage(MessageKind, const Utf8String&) override {}
  void CallBackIn(int) override {}

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Answers that nothing was painted, like a hidden window's bar, so progress leaves no trace in the
// log.
struct NoBar final : ProgressBar {
  void Show(int, int, int) override {}
  bool PaintNow() override { return false; }
};

// The members' order matters: they are destroyed from the last to the first, so the workbench goes
// before the grids, the database and the window it was given, and the database before the
// TempMardo it was opened from.
class WorkbenchTest : public ::testing::Test {
 protected:
  // Kept apart from the fixture's construction so that a test can first put rows in Mardo.db or
  // files in the folder. Call it once in a test: a second call would add a second set of recorded
  // grids.
  Workbench& Open() {
    db = mardo.Open();
    grids = std::make_unique<KindGrids>(*db);
    for (const RecordKindInfo& kind : kRecordKinds) {
      recorded_grids.push_back(
          std::make_unique<RecordedGrid>(layout::TabOf(kind.kind).grid.name, window.log));
      // ShowIn gets a plain pointer and recorded_grids stays the owner. Holding each grid by
      // unique_ptr keeps its address the same when the vector grows.
      grids->Of(kind.kind).ShowIn(recorded_grids.back().get());
    }
    // The window is passed twice, once as the WindowView and once as the ReportView, so both kinds
    // of call end up in one object.
    bench = std::make_unique<Workbench>(*db, *grids, window, window, bar);
    return *bench;
  }
  // The settings an import needs, with the transfer files looked for in
  // kolvander (which holds none).
  void FillInSettings() {
    window.fields["EdiPre"] = kolvander.path().string() + "/";
    // These are places in the lists, counted from 0; the settings carry the numbers counted from
    // 1, so place 9 becomes number 10. The term keeps its default of "14".
    window.picked = {{"CobWer", 0}, {"CobWen", 9}};
  }

  TempMardo mardo;
  TempDir kolvander;
  RecordedWindow window;
  NoBar bar;
  std::unique_ptr<MardoDatabase> db;
  std::unique_ptr<KindGrids> grids;
  std::vector<std::unique_ptr<RecordedGrid>> recorded_grids;
  std::unique_ptr<Workbench> bench;
};

// Customers and Rounds hold rows, so their import is disabled and their other buttons enabled; the
// three empty tables show the reverse. The log is compared whole, so a second OnShown that did
// anything would fail the test. "ButOmvB" and "ButOmvR" are followed by no check button, as those
// kinds have no check.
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

// Every button the walk puts in the window starts its own operation through
// the button table, told by how the workbench's calls to the window begin
// and end: a kind's import and check hold that kind's grid first, and the
// check ends on the report's tab; an emptying only asks (answered No here);
// the automatic import tests the settings first.
TEST_F(WorkbenchTest, EveryButtonOfTheWalkStartsItsOwnOperation) {
  Workbench& w = Open();
  struct Calls {
    const char* first;
    const char* last;
  };
  // All five imports end with "show GrdRon", whatever their kind, so it is the first call that
  // tells them apart.
  const Calls kImport[] = {{"hold GrdCus", "show GrdRon"},
                           {"hold GrdPar", "show GrdRon"},
                           {"hold GrdSub", "show GrdRon"},
                           {"hold GrdAfr", "show GrdRon"},
                           {"hold GrdRon", "show GrdRon"}};
  const Calls kCheck[] = {
      {"hold GrdCus", "tab TasAut"}, {"hold GrdPar", "tab TasAut"}, {"hold GrdSub", "tab TasAut"}};
  // The question names no table, so one pair serves all five emptying buttons.
  const Calls kEmpty = {"confirm Confirm|Bestand ledigen", "confirm Confirm|Bestand ledigen"};
  const std::map<std::string, Calls> expected = {
      {"ButOmvC", kImport[0]},
      {"ButEmpC", kEmpty},
      {"ButTesC", kCheck[0]},
      {"ButOmvP", kImport[1]},
      {"ButEmpP", kEmpty},
      {"ButTesP", kCheck[1]},
      {"ButOmvS", kImport[2]},
      {"ButEmpS", kEmpty},
      {"ButTesS", kCheck[2]},
      {"ButOmvB", kImport[3]},
      {"ButEmpB", kEmpty},  //
      {"ButOmvR", kImport[4]},
      {"ButEmpR", kEmpty},  //
      {"ButAut", {"message [Waar], [Wanneer] of [Termijn]", "show GrdRon"}},
      {"ButPri", {"print RicAut ", "print RicAut "}},
      {"ButPriH", {"print RicHel ", "print RicHel "}},
  };
  const std::vector<const layout::Button*> buttons = testing::ToldWalk().Buttons();
  // The equal counts, together with the lookup of every button below, catch both a new button
  // without an entry here and an entry whose button is gone.
  EXPECT_EQ(buttons.size(), expected.size());
  for (const layout::Button* button : buttons) {
    SCOPED_TRACE(button->name);
    const auto calls = expected.find(button->name);
    ASSERT_NE(calls, expected.end());
    // Emptied before each click, so that front and back are the first and last calls of this
    // button alone.
    window.log.clear();
    w.OnClicked(*button);
    ASSERT_FALSE(window.log.empty());
    EXPECT_TRUE(window.log.front().starts_with(calls->second.first)) << window.log.front();
    EXPECT_TRUE(window.log.back().starts_with(calls->second.last)) << window.log.back();
  }
}

// The numbers are the picked places plus one: place 3 gives 4 and place 9 gives 10, while nothing
// picked, -1, gives 0. The item's text is passed on as it stands, the two spaces in "Einde
// Trimester" included.
TEST_F(WorkbenchTest, TheSettingsAreReadFromTheWindowWithThePickedItemsAndTheirNumbers) {
  Workbench& w = Open();
  EXPECT_EQ(w.Settings().when_text, Cp850Text(""));
  EXPECT_EQ(w.Settings().when_no, 0);
  window.picked = {{"CobWer", 3}, {"CobWen", 9}};
  window.fields["EdiTer"] = "30";
  const ImportSettings settings = w.Settings();
  EXPECT_EQ(settings.folder_text.bytes(), "C:\\Zarp\\");
  EXPECT_EQ(settings.where_text, Cp850Text("Winkel"));
  EXPECT_EQ(settings.where_no, 4);
  EXPECT_EQ(settings.when_text, Cp850Text("Einde  Trimester"));
  EXPECT_EQ(settings.when_no, 10);
  EXPECT_EQ(settings.term_text.bytes(), "30");
}

TEST_F(WorkbenchTest, EmptyingAsksFirstAndOnYesEmptiesTheTableAndEnablesItsImport) {
  InsertRows(mardo.db_path(), "Parts", 3);
  Workbench& w = Open();
  w.OnEmptyClicked(RecordKind::kParts);
  // The whole log is the question: after a No, no button changes and no grid is read again.
  EXPECT_EQ(window.log, std::vector<std::string>{"confirm Confirm|Bestand ledigen"});
  EXPECT_EQ(w.TableOf(RecordKind::kParts).RowCount(), 3);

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
  EXPECT_EQ(window.log.front(), "hold GrdCus");
  EXPECT_EQ(window.log.back(), "tab TasAut");
  EXPECT_NE(window.report.find("Geen fouten ontdekt"), std::string::npos) << window.report;
}

TEST_F(WorkbenchTest, TheAutomaticImportWithoutTheCustomerSettingsOnlySaysSo) {
  Workbench& w = Open();
  // With the term at its default, the unpicked list is the one setting missing, and that alone is
  // enough to stop the operation.
  window.picked = {{"CobWer", 0}};  // "Wanneer" not picked
  w.OnImportAllClicked();
  EXPECT_EQ(window.Calls("message "),
            std::vector<std::string>{"message [Waar], [Wanneer] of [Termijn] in Klanten niet "
                                     "ingevuld\n\rInvullen en herbeginnen"});
  // No grid was held, so the settings are tested before the first kind's import begins and not
  // when the customers' turn comes.
  EXPECT_TRUE(window.Calls("hold ").empty());
  EXPECT_EQ(window.report, "");
}

TEST_F(WorkbenchTest, TheAutomaticImportRunsAllFiveAndShowsTheHeldGridAtEachBox) {
  FillInSettings();
  Workbench& w = Open();
  w.OnImportAllClicked();  // no transfer files: each import says so
  const std::vector<std::string> messages = window.Calls("message ");
  // One message for each kind: a missing transfer file ends that kind's import but not the run.
  ASSERT_EQ(messages.size(), kRecordKinds.size());
  for (std::size_t i = 0; i < kRecordKinds.size(); ++i) {
    // The first character of transfer_file is left off, as in WriteTransfer, and the rest must be
    // in the message. Comparing by index also checks that the kinds run in the order of
    // kRecordKinds.
    EXPECT_NE(messages[i].find(kRecordKinds[i].transfer_file.substr(1)), std::string::npos)
        << messages[i];
  }
  // The kind's grid, held while its import runs, is shown for each box and
  // held again after it.
  std::vector<std::string> around_first;
  // Copies the log up to and including the first message, so the second entry from the end is the
  // call made just before the box opened.
  for (const std::string& call : window.log) {
    around_first.push_back(call);
    if (call.starts_with("message ")) break;
  }
  ASSERT_GE(around_first.size(), 3u);
  EXPECT_EQ(around_first.front(), "hold GrdCus");
  EXPECT_EQ(around_first[around_first.size() - 2], "show GrdCus");
}

// Writes records as a kind's transfer file, followed by `partial` bytes of
// one more record.
template <typename Record>
void WriteTransfer(const std::filesystem::path& folder, RecordKind kind,
                   const std::vector<Record>& records, std::size_t partial = 0) {
  const RecordKindInfo& info = InfoOf(kind);
  std::ofstream out(folder / std::string(info.transfer_file.substr(1)), std::ios::binary);
  std::vector<std::uint8_t> bytes(info.record_size);
  for (const Record& record : records) {
    EncodeInto(record, bytes);  // found by the record's namespace
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // The extra bytes are the beginning of the last record written, still in the buffer, or zeros
  // when there were no records. partial must not exceed the record's size, or the write would read
  // past the buffer.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(partial));
}

winartik::Record Article(const char* name, std::int32_t from = 0) {
  winartik::Record r;
  r.name = name;
  r.pattern = "D1000000";
  r.from = from;
  return r;
}

// An import that stops, or does not begin: the kind's buttons follow the
// rows its table holds afterwards, whatever stopped it.
struct StoppedImport {
  // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores, as GoogleTest demands.
  const char* what;
  RecordKind kind;
  // Puts the transfer file in the Kolvander folder (or none).
  std::function<void(const std::filesystem::path& kolvander)> transfer_file;
  // What another program does after the window was shown, before the click.
  std::function<void(OtherProgram& other)> meanwhile;
  // The rows expected in the table at the end, those of another program included. The expected
  // state of the buttons is derived from it: above 0 means filled.
  int rows_after;
  bool settings = true;  // the customer settings filled in
};

const StoppedImport kStoppedImports[] = {
    {"ArticleDateError", RecordKind::kParts,
     [](const std::filesystem::path& kolvander) {
       // The third article's date stops the import; the two before it stay stored, hence 2 rows.
       WriteTransfer<winartik::Record>(
           kolvander, RecordKind::kParts,
           {Article("Krant"), Article("Blad"), Article("Weekblad", 310299)});
     },
     nullptr, 2},
    {"ArticlePartialLastRecord", RecordKind::kParts,
     [](const std::filesystem::path& kolvander) {
       // Three whole records and half of a fourth: the whole ones are stored and the half adds no
       // row, hence 3.
       WriteTransfer<winartik::Record>(kolvander, RecordKind::kParts,
                                       {Article("Krant"), Article("Blad"), Article("Weekblad")},
                                       winartik::kRecordSize / 2);
     },
     nullptr, 3},
    {"SubscriptionDateError", RecordKind::kSubscriptions,
     [](const std::filesystem::path& kolvander) {
       // One record with two slots in use, each good for a row of its own: the first is stored,
       // then the date in the second stops the import, hence 1 row.
       winabon::Record customer{7, {}};
       customer.slots[0].par_no = 1;
       customer.slots[1].par_no = 2;
       customer.slots[1].hol1_end = 310299;
       WriteTransfer<winabon::Record>(kolvander, RecordKind::kSubscriptions, {customer});
     },
     nullptr, 1},
    {"RoundPartialLastRecord", RecordKind::kRounds,
     [](const std::filesystem::path& kolvander) {
       WriteTransfer<winronde::Record>(kolvander, RecordKind::kRounds, {{1, 10}, {1, 11}}, 3);
     },
     nullptr, 2},
    {"MissingTransferFile", RecordKind::kBills, nullptr, nullptr, 0},
    {"CustomerSettingsMissing", RecordKind::kCustomers,
     [](const std::filesystem::path& kolvander) {
       // The file is there with a customer in it, so the missing settings are what stops this
       // import, and no row is stored.
       winklant::Record r;
       r.name = "Peeters";
       WriteTransfer<winklant::Record>(kolvander, RecordKind::kCustomers, {r});
     },
     nullptr, 0, false},
    // Refused before it began: another program filled the table and holds
    // Mardo.db longer than travin waits.
    {"MardoDbInUse", RecordKind::kCustomers, nullptr,
     [](OtherProgram& other) {
       // The INSERT is committed on its own before BEGIN IMMEDIATE takes SQLite's write lock, so
       // the two rows survive the later ROLLBACK and are counted.
       other.Exec("INSERT INTO \"Customers\" (\"IdNo\") VALUES (1), (2); BEGIN IMMEDIATE");
     },
     2},
};

class StoppedImportTest : public WorkbenchTest,
                          public ::testing::WithParamInterface<StoppedImport> {};

TEST_P(StoppedImportTest, LeavesItsTabsButtonsShowingTheRowsItsTableHolds) {
  const StoppedImport& c = GetParam();
  if (c.settings) FillInSettings();
  // Set again outside FillInSettings, so that the case without settings still looks in the test's
  // own folder and finds its transfer file there.
  window.fields["EdiPre"] = kolvander.path().string() + "/";
  if (c.transfer_file) c.transfer_file(kolvander.path());
  Workbench& w = Open();
  w.OnShown();
  const layout::KindTab& tab = layout::TabOf(c.kind);
  // The table must be empty when the window is first shown; otherwise the buttons' state at the
  // end would not prove that they followed the import.
  ASSERT_TRUE(window.Enabled(tab.import.name));
  OtherProgram other(mardo.db_path());
  if (c.meanwhile) c.meanwhile(other);

  w.OnImportClicked(c.kind);
  // Ends the transaction that the other program left open, releasing its lock on Mardo.db before
  // the rows are counted.
  if (c.meanwhile) other.ResultOf("ROLLBACK");

  EXPECT_FALSE(window.Calls("message ").empty()) << "the import stopped with a message";
  const std::string table(InfoOf(c.kind).table_name);
  ASSERT_EQ(other.Value("SELECT COUNT(*) FROM \"" + table + "\""), std::to_string(c.rows_after));
  const bool filled = c.rows_after > 0;
  // Enabled() reads the last call for each button: import is to be enabled just when the table is
  // empty, emptying and checking just when it holds rows.
  EXPECT_EQ(window.Enabled(tab.import.name), !filled);
  EXPECT_EQ(window.Enabled(tab.empty.name), filled);
  // A kind without a check has a null name for that button, from which Enabled() could not build a
  // string.
  if (InfoOf(c.kind).check) {
    EXPECT_EQ(window.Enabled(tab.check.name), filled);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, StoppedImportTest, ::testing::ValuesIn(kStoppedImports),
                         [](const auto& info) { return std::string(info.param.what); });

// A tab's import stores nothing in a table that another program filled
// while the window showed it empty, and says so; the automatic import
// appends to it, its count line counting every row.
TEST_F(WorkbenchTest, AnImportIntoATableAnotherProgramFilledStoresNothingAndSaysSo) {
  FillInSettings();
  WriteTransfer<winartik::Record>(kolvander.path(), RecordKind::kParts,
                                  {Article("Krant"), Article("Blad")});
  Workbench& w = Open();
  w.OnShown();
  ASSERT_TRUE(window.Enabled("ButOmvP"));
  // Done after OnShown, so the window still offers the import while the table already holds three
  // rows.
  InsertRows(mardo.db_path(), "Parts", 3);

  w.OnImportClicked(RecordKind::kParts);
  EXPECT_EQ(window.Calls("message "),
            std::vector<std::string>{"message " + std::string(texts::kTableFilledMeanwhile)});
  OtherProgram other(mardo.db_path());
  // The same three numbers as before: neither article from the transfer file was added.
  EXPECT_EQ(other.Value("SELECT group_concat(\"IdNo\") FROM \"Parts\""), "1,2,3");
  EXPECT_EQ(window.report, "");
  EXPECT_FALSE(window.Enabled("ButOmvP"));
  EXPECT_TRUE(window.Enabled("ButEmpP"));
  EXPECT_TRUE(window.Enabled("ButTesP"));
  // The refusal also has the grid read again, so that it shows the other program's rows, and no
  // other grid is.
  EXPECT_EQ(window.Calls("read "), std::vector<std::string>{"read GrdPar"});

  // Now four rows stand in the table. The automatic import adds the file's two, and its count line
  // says 6, not the 2 it added itself.
  other.Exec("INSERT INTO \"Parts\" (\"IdNo\") VALUES (4)");
  w.OnImportAllClicked();
  EXPECT_EQ(other.Value("SELECT COUNT(*) FROM \"Parts\""), "6");
  EXPECT_NE(window.report.find("\n6 Artikels geimporteerd\n"), std::string::npos) << window.report;
}

// Two lines do not fill a chunk, so they reach the area before the box only because Show hands
// over what was gathered. The empty first line is the leading feed in the expected text.
TEST_F(WorkbenchTest, AMessageBoxShowsOnlyAfterTheReportGatheredSoFarIsInItsArea) {
  Workbench& w = Open();
  w.report().AddLine(Cp850Text(""));
  w.report().AddLine(Cp850Text("Klanten"));
  w.Show(Utf8String("box"));
  EXPECT_EQ(window.reports_at_messages, std::vector<std::string>{"\nKlanten"});
}

// "regel" is 5 bytes, so "after 5 bytes" shows that the gathered line was in the area before the
// printing began. Printing the help leaves the report as it was.
TEST_F(WorkbenchTest, PrintingFlushesTheReportFirstAndNamesTheJob) {
  Workbench& w = Open();
  w.report().AddLine(Cp850Text("regel"));
  w.OnPrintReportClicked();
  w.OnPrintHelpClicked();
  EXPECT_EQ(window.Calls("print "),
            (std::vector<std::string>{"print RicAut Zichzelf after 5 bytes",
                                      "print RicHel Zichzelf after 5 bytes"}));
  EXPECT_TRUE(window.Calls("message ").empty());
}

// A false from PrintArea is what brings up the box. Nothing was gathered, so the flush beforehand
// adds no bytes.
TEST_F(WorkbenchTest, APrinterThatFailsIsToldInABox) {
  Workbench& w = Open();
  window.printer_works = false;
  w.OnPrintReportClicked();
  EXPECT_EQ(window.log, (std::vector<std::string>{
                            "print RicAut Zichzelf after 0 bytes",
                            "message Het afdrukken is mislukt.\r\nKijk de printer na en probeer "
                            "opnieuw.",
                        }));
}

TEST(OpenMardoOrTell, TellsWhyAFolderWithoutMardoDbHasNoDatabase) {
  TempDir empty;
  std::vector<std::string> told;
  EXPECT_EQ(
      OpenMardoOrTell(empty.path(), [&](const Utf8String& text) { told.push_back(text.utf8()); }),
      nullptr);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told[0].empty());
  TempMardo mardo;
  EXPECT_NE(
      OpenMardoOrTell(mardo.path(), [&](const Utf8String& text) { told.push_back(text.utf8()); }),
      nullptr);
  // Still the one message from the empty folder: a database that opens is returned without a word.
  EXPECT_EQ(told.size(), 1u);
  // The folder's name goes into the message as UTF-8, a letter outside ASCII unchanged.
  EXPECT_EQ(FolderNotOpenedMessage(Utf8String("/x/Zoë")).utf8(),
            "De map /x/Zoë kan niet geopend worden");
}

}  // namespace
}  // namespace kit
