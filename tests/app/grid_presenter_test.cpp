// A grid's presenter, the same in every window: its columns, what its cells
// show and its editors start with, the outcomes of an edit, following what
// another program writes, a read the database refuses and its retry, and an
// editor left open on a row another program deletes. A display of the
// test's own stands in for the window's grid; the test makes its looks.
#include "importer/app/grid_presenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/db/db_test_support.h"

namespace kit {
namespace {

using testing::OtherProgram;
using testing::TempMardo;
using Outcome = GridPresenter::Outcome;

const std::string kGone(kRowGoneMessage);
const std::string kGoneAndNotStored =
    std::string(kRowGoneMessage) + "\r\n" + std::string(kEditNotStoredMessage);

// A grid that records what its presenter has it do. An editor is open while
// editor holds its text.
class RecordedDisplay final : public GridDisplay {
 public:
  void RowCountChanged(int before, int now) override {
    log.push_back("rows " + std::to_string(before) + " " + std::to_string(now));
  }
  void ShowRowsAnew(int first, int last) override {
    log.push_back("anew " + std::to_string(first) + " " + std::to_string(last));
  }
  void ReadAnew(const std::function<void()>& read) override {
    editor.reset();
    read();
    log.push_back("read");
  }
  std::optional<Utf8String> CloseEditor() override {
    std::optional<std::string> text;
    text.swap(editor);
    if (!text) return std::nullopt;
    log.push_back("editor closed");
    return Utf8String(*text);
  }
  bool IsShown() const override { return shown; }
  void SetRedraw(bool on) override { log.push_back(on ? "redraw" : "hold"); }
  // Every message of a grid is a warning: a refused edit, a row gone, a
  // read that failed.
  void ShowMessage(MessageKind kind, const Utf8String& text) override {
    EXPECT_EQ(kind, MessageKind::kWarning) << text.utf8();
    messages.push_back(text.utf8());
  }
  void CallBackIn(int ms) override { call_back_ms = ms; }

  std::vector<std::string> log;
  std::vector<std::string> messages;
  std::optional<std::string> editor;
  bool shown = true;
  int call_back_ms = -1;
};

class GridPresenterTest : public ::testing::Test {
 protected:
  // The presenter of a kind's grid, shown in the recorded display.
  GridPresenter& Open(RecordKind kind) {
    db = mardo.Open();
    presenter = std::make_unique<GridPresenter>(
        db->connection(), db->table(InfoOf(kind).table_name).def(), layout::TabOf(kind).grid);
    presenter->ShowIn(&display);
    return *presenter;
  }
  std::string Text(int row, const char* column) {
    const std::optional<ShownCell> cell = presenter->Cell(row, presenter->ColumnOf(column));
    return cell ? cell->text.utf8() : "(unread)";
  }
  // The presenter's look at the file, as the window's call-back makes it.
  void Look() { presenter->OnCallBack(); }
  std::string Rounds() {
    return other.Value(
        "SELECT group_concat(\"IdNo\" || ':' || \"CusNo\") FROM "
        "(SELECT * FROM \"Rounds\" ORDER BY \"Key\")");
  }

  TempMardo mardo;
  OtherProgram other{mardo.db_path()};
  std::unique_ptr<MardoDatabase> db;
  RecordedDisplay display;
  std::unique_ptr<GridPresenter> presenter;
};

TEST_F(GridPresenterTest, HasTheLayoutsColumnsWithTheirWidthsAlignmentAndMoney) {
  GridPresenter& bills = Open(RecordKind::kBills);
  std::string names;
  for (const GridPresenter::Column& column : bills.columns()) names += column.name + " ";
  EXPECT_EQ(names, "IdNo BillNo CusNo From Until Date Total Paid On Vat InvoiceNo ");
  EXPECT_EQ(bills.ColumnOf("Key"), -1);  // hidden
  const GridPresenter::Column& from = bills.columns()[bills.ColumnOf("From")];
  const GridPresenter::Column& total = bills.columns()[bills.ColumnOf("Total")];
  EXPECT_EQ(from.width, 67);
  EXPECT_FALSE(from.right_aligned);
  EXPECT_EQ(total.width, layout::kColumnWidth);
  EXPECT_TRUE(total.right_aligned);
  EXPECT_FALSE(total.money);

  GridPresenter& parts = Open(RecordKind::kParts);
  EXPECT_TRUE(parts.columns()[parts.ColumnOf("Price")].money);
  EXPECT_FALSE(parts.columns()[parts.ColumnOf("Vat")].money);
  EXPECT_EQ(display.call_back_ms, GridPresenter::kLookMs);  // the looks have begun
}

TEST_F(GridPresenterTest, ShowsCellsAndOpensEditorsAsTheirFieldsReadThem) {
  other.Exec(
      "INSERT INTO \"Parts\" (\"IdNo\", \"Name\", \"Price\", \"From\") "
      "VALUES (1, 'Krant', 1234567.5, '2000-01-31')");
  GridPresenter& parts = Open(RecordKind::kParts);
  ASSERT_EQ(parts.RowCount(), 1);
  EXPECT_EQ(Text(0, "From"), "31/01/2000");
  EXPECT_EQ(Text(0, "Name"), "Krant");
  const std::optional<ShownCell> price = parts.Cell(0, parts.ColumnOf("Price"));
  ASSERT_TRUE(price);
  EXPECT_EQ(price->kind, ShownCell::Kind::kMoney);
  EXPECT_EQ(price->number, 1234567.5);
  EXPECT_EQ(parts.BeginEdit(0, parts.ColumnOf("Price")), Utf8String("1234567.5"));
  EXPECT_FALSE(parts.Cell(1, 0));  // no such row
  EXPECT_FALSE(parts.BeginEdit(1, 0));
}

// Every outcome of an edit, each from an editor opened on row 1 of three
// rounds (IdNo 1 to 3, CusNo 10, 20, 30), its CusNo typed.
TEST_F(GridPresenterTest, AnEditIsStoredUnchangedRefusedOrOfARowGone) {
  struct Case {
    const char* what;
    const char* typed;
    const char* other_program;  // before the text is typed; nullptr: nothing
    Outcome outcome;
    const char* message_starts;  // "" for none
    const char* rows_after;
  } cases[] = {
      {"stored", "21", nullptr, Outcome::kStored, "", "1:10,2:21,3:30"},
      {"left as it was", "20", nullptr, Outcome::kUnchanged, "", "1:10,2:20,3:30"},
      {"no whole number", "twenty", nullptr, Outcome::kRefused, "", "1:10,2:20,3:30"},
      {"row deleted", "21", "DELETE FROM \"Rounds\" WHERE \"IdNo\" = 2", Outcome::kRowGone,
       kGoneAndNotStored.c_str(), "1:10,3:30"},
      {"another program writes", "21", "BEGIN IMMEDIATE", Outcome::kRefused,
       "Mardo.db is in gebruik door een ander programma", "1:10,2:20,3:30"},
      {"the row clicked moved up", "21", "DELETE FROM \"Rounds\" WHERE \"IdNo\" = 1",
       Outcome::kStored, "", "2:21,3:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    other.Exec(
        "DELETE FROM \"Rounds\"; INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") "
        "VALUES (1, 10), (2, 20), (3, 30)");
    GridPresenter& rounds = Open(RecordKind::kRounds);
    const int cus_no = rounds.ColumnOf("CusNo");
    rounds.Clicked(1);
    ASSERT_EQ(rounds.BeginEdit(1, cus_no), Utf8String("20"));
    if (c.other_program) other.Exec(c.other_program);
    const GridPresenter::EditResult result = rounds.CommitEdit(1, cus_no, Utf8String(c.typed));
    if (c.other_program && std::string_view(c.other_program) == "BEGIN IMMEDIATE")
      other.Exec("ROLLBACK");
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_TRUE(result.message.utf8().starts_with(c.message_starts)) << result.message.utf8();
    EXPECT_EQ(result.message.utf8().empty(),
              c.outcome == Outcome::kStored || c.outcome == Outcome::kUnchanged);
    EXPECT_EQ(Rounds(), c.rows_after);
  }
}

// A refused text leaves the edit under way: the editor tries again.
TEST_F(GridPresenterTest, ARefusedTextLeavesTheEditToTryAgain) {
  other.Exec("INSERT INTO \"Bills\" (\"IdNo\", \"From\") VALUES (1, '1999-12-31')");
  GridPresenter& bills = Open(RecordKind::kBills);
  const int from = bills.ColumnOf("From");
  ASSERT_EQ(bills.BeginEdit(0, from), Utf8String("31/12/1999"));
  const GridPresenter::EditResult refused = bills.CommitEdit(0, from, Utf8String("31/02/1999"));
  EXPECT_EQ(refused.outcome, Outcome::kRefused);
  EXPECT_NE(refused.message.utf8().find("not a valid date"), std::string::npos)
      << refused.message.utf8();
  EXPECT_EQ(bills.EditedCell(), (std::pair{0, from}));
  EXPECT_EQ(bills.CommitEdit(0, from, Utf8String("1/2/2001")).outcome, Outcome::kStored);
  EXPECT_EQ(other.Value("SELECT \"From\" FROM \"Bills\""), "2001-02-01");
  EXPECT_FALSE(bills.EditedCell());
}

// Another program's rows show at the next look, and not while an operation
// holds the grid; after the operation the grid is read anew.
TEST_F(GridPresenterTest, FollowsTheFileAtItsLooksButNotWhileHeld) {
  other.Exec("INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") VALUES (1, 10), (2, 20)");
  GridPresenter& rounds = Open(RecordKind::kRounds);
  ASSERT_EQ(Text(1, "CusNo"), "20");
  other.Exec(
      "INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") VALUES (3, 30); "
      "UPDATE \"Rounds\" SET \"CusNo\" = 21 WHERE \"IdNo\" = 2");
  EXPECT_EQ(rounds.RowCount(), 2);  // until the look
  Look();
  EXPECT_EQ(display.log, (std::vector<std::string>{"rows 2 3", "anew 0 2"}));
  EXPECT_EQ(Text(1, "CusNo"), "21");
  EXPECT_EQ(Text(2, "IdNo"), "3");
  EXPECT_EQ(display.call_back_ms, GridPresenter::kLookMs);

  display.log.clear();
  Look();  // nothing changed
  EXPECT_TRUE(display.log.empty());

  rounds.Hold();
  other.Exec("DELETE FROM \"Rounds\" WHERE \"IdNo\" = 1");
  Look();
  EXPECT_EQ(rounds.RowCount(), 3);
  rounds.Show(true);
  EXPECT_EQ(display.log, (std::vector<std::string>{"hold", "read", "redraw"}));
  EXPECT_EQ(rounds.RowCount(), 2);
}

// A read another program's lock keeps from the rows shows nothing, is told
// once at the next look and tried again on the schedule, without waiting
// for the lock; once the lock is gone the rows show, and a later lock is
// told again.
TEST_F(GridPresenterTest, AFailedReadIsToldOnceAndTriedAgainUntilTheRowsRead) {
  testing::InsertRows(mardo.db_path(), "Rounds", 1000);
  ASSERT_EQ(Open(RecordKind::kRounds).RowCount(), 1000);
  ASSERT_EQ(Text(0, "IdNo"), "1");
  for (const int far : {900, 700}) {  // each on a page not read yet
    SCOPED_TRACE(far);
    display.messages.clear();
    other.Exec("BEGIN EXCLUSIVE");
    EXPECT_EQ(Text(far, "IdNo"), "(unread)");
    display.shown = false;
    Look();  // a grid not shown tells nothing
    EXPECT_TRUE(display.messages.empty());
    display.shown = true;
    for (int look = 0; look < 3 * GridPresenter::kRetryLooks; ++look) {
      Look();
      EXPECT_EQ(Text(far, "IdNo"), "(unread)");
    }
    ASSERT_EQ(display.messages.size(), 1u);
    EXPECT_TRUE(display.messages[0].starts_with("Mardo.db is in gebruik door een ander programma"))
        << display.messages[0];
    other.Exec("ROLLBACK");
    for (int look = 0; look < GridPresenter::kRetryLooks; ++look) Look();
    EXPECT_EQ(Text(far, "IdNo"), std::to_string(far + 1));
    Look();
    EXPECT_EQ(display.messages.size(), 1u);
  }
}

// An editor open on a row another program deletes closes at the next look,
// the message at once, with the second line only when something was typed;
// nothing is stored. An editor on a row still there stays, and its edit
// goes to its row wherever it now stands.
TEST_F(GridPresenterTest, AnEditorOnARowAnotherProgramDeletesClosesWithItsMessage) {
  struct Case {
    const char* deleted;
    const char* typed;  // what the editor holds at the look
    bool closes;
    const char* message;  // nullptr: none
  } cases[] = {
      {"2", "20", true, kGone.c_str()},
      {"2", "99", true, kGoneAndNotStored.c_str()},
      {"1", "99", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.deleted) + " " + c.typed);
    other.Exec(
        "DELETE FROM \"Rounds\"; INSERT INTO \"Rounds\" (\"IdNo\", \"CusNo\") "
        "VALUES (1, 10), (2, 20), (3, 30)");
    GridPresenter& rounds = Open(RecordKind::kRounds);
    const int cus_no = rounds.ColumnOf("CusNo");
    ASSERT_EQ(rounds.BeginEdit(1, cus_no), Utf8String("20"));
    display.editor = c.typed;
    display.messages.clear();
    display.log.clear();
    other.Exec(std::string("DELETE FROM \"Rounds\" WHERE \"IdNo\" = ") + c.deleted);
    Look();
    EXPECT_EQ(rounds.RowCount(), 2);
    EXPECT_EQ(!display.editor.has_value(), c.closes);
    if (c.message) {
      ASSERT_EQ(display.messages.size(), 1u);
      EXPECT_EQ(display.messages[0], c.message);
      // Closed before the rows were shown anew.
      EXPECT_EQ(display.log.front(), "editor closed");
      EXPECT_FALSE(rounds.EditedCell());
    } else {
      EXPECT_TRUE(display.messages.empty());
      EXPECT_EQ(rounds.CommitEdit(1, cus_no, Utf8String(*display.editor)).outcome,
                Outcome::kStored);
    }
  }
  EXPECT_EQ(Rounds(), "2:99,3:30");
}

}  // namespace
}  // namespace kit
