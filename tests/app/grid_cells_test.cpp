// A grid's cells in every window: what they show, what their editor starts
// with, and what an edit stores or why it is refused.
#include "importer/app/grid_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace kit {
namespace {

// These stay at namespace scope because the case table below holds its column by reference.
const ColumnDef kText{"Name", ColumnKind::kText};
const ColumnDef kWhole{"IdNo", ColumnKind::kInteger};
const ColumnDef kReal{"Price", ColumnKind::kReal};
const ColumnDef kDate{"From", ColumnKind::kDate};

TEST(GridCells, ShowWhatIsStoredAsItsFieldReadsIt) {
  using Kind = ShownCell::Kind;
  const struct {
    CellValue cell;
    const ColumnDef& column;
    bool money;
    Kind kind;
    // A cell shown as a number or as money leaves text empty and carries its value in number. The
    // editor still starts with plain digits: 1234.5 as money gives text "" and editor "1234.5".
    std::string text, editor;
  } cases[] = {
      {Null{}, kText, false, Kind::kText, "", ""},
      {OwnedText{"Zoë  "}, kText, false, Kind::kText, "Zoë  ", "Zoë  "},
      {std::int64_t{42}, kWhole, false, Kind::kText, "42", "42"},
      {OwnedText{"2019-01-01"}, kDate, false, Kind::kText, "01/01/2019", "01/01/2019"},
      {2.5, kReal, false, Kind::kNumber, "", "2.5"},
      {1234.5, kReal, true, Kind::kMoney, "", "1234.5"},
      // Another program's value that the column cannot read: as stored.
      {OwnedText{"abc"}, kWhole, false, Kind::kText, "abc", "abc"},
  };
  for (const auto& c : cases) {
    const ShownCell shown = ShownCellOf(c.cell, c.column, c.money);
    EXPECT_EQ(shown.kind, c.kind) << c.editor;
    EXPECT_EQ(shown.text.utf8(), c.text);
    EXPECT_EQ(EditorTextOf(c.cell, c.column).utf8(), c.editor);
  }
  // The loop compares kind and texts only, so the value behind a money cell is checked here.
  EXPECT_EQ(ShownCellOf(1234.5, kReal, true).number, 1234.5);
  EXPECT_TRUE(AlignsRight(kWhole));
  EXPECT_FALSE(AlignsRight(kDate));
}

TEST(GridCells, StoreAnEditOrSayWhyNot) {
  const CellEdit name = EditOf(Utf8String("Zoë"), kText);
  ASSERT_TRUE(name.value);
  // The two UTF-8 bytes of ë become the single byte 0x89, so four bytes typed are three stored.
  EXPECT_EQ(std::get<std::string>(*name.value), "Zo\x89");  // ë in code page 850

  const CellEdit euro = EditOf(Utf8String("5 €"), kText);
  EXPECT_FALSE(euro.value);
  EXPECT_EQ(euro.refusal.utf8(),
            "Het teken \"€\" (U+20AC) bestaat niet in de tekenset van Kolvander (codetabel 850) en "
            "kan niet bewaard worden.\r\nDe oude waarde blijft staan.");

  const CellEdit word = EditOf(Utf8String("veel"), kWhole);
  EXPECT_FALSE(word.value);
  // Only the presence of a reason is checked, not its wording.
  EXPECT_FALSE(word.refusal.empty());

  const CellEdit date = EditOf(Utf8String("02/01/2019"), kDate);
  ASSERT_TRUE(date.value);
  // The variant must hold a Date, not the typed text. Which number is the day is not checked here.
  EXPECT_TRUE(std::holds_alternative<Date>(*date.value));
}

// The row an edit goes to after a click at place 3, where the grid showed
// the row with key 1 (clicked) and, read anew, now shows key 2 (moved_in).
TEST(ClickedRow, AnEditGoesToTheRowClickedUntilItIsSpentOrTheCurrentRowMoves) {
  // The first cell is the key. Key 1 with another name is still the row clicked, while key 2 is a
  // different row at the same place.
  const ClickedRow::Row clicked = {std::int64_t{1}, OwnedText{"Peeters"}};
  const ClickedRow::Row clicked_changed = {std::int64_t{1}, OwnedText{"Janssens"}};
  const ClickedRow::Row moved_in = {std::int64_t{2}, OwnedText{"Maes"}};
  // Compares by key, since the row returned need not be one of the test's own objects. No row
  // becomes Null, so a failure is reported instead of dereferencing a null pointer.
  auto key_to_edit = [](const ClickedRow& rows, std::int64_t place, const ClickedRow::Row* now) {
    const ClickedRow::Row* row = rows.RowToEdit(place, now);
    return row == nullptr ? CellValue(Null{}) : row->front();
  };
  ClickedRow rows;
  EXPECT_EQ(rows.RowToEdit(3, &moved_in), &moved_in) << "no click yet";
  rows.Clicked(3, &clicked);
  EXPECT_EQ(key_to_edit(rows, 3, &moved_in), CellValue(std::int64_t{1}));
  EXPECT_EQ(key_to_edit(rows, 3, nullptr), CellValue(std::int64_t{1})) << "no row there now";
  // Comparing pointers shows that the row as it reads now is returned, not the one remembered from
  // the click.
  EXPECT_EQ(rows.RowToEdit(3, &clicked_changed), &clicked_changed) << "the same row, read anew";
  EXPECT_EQ(rows.RowToEdit(4, &moved_in), &moved_in) << "an edit at another place";
  rows.MovedTo(3);
  EXPECT_EQ(key_to_edit(rows, 3, &moved_in), CellValue(std::int64_t{1})) << "the click's own move";
  // Moving to place 4 drops the click made at 3, so place 3 gives whatever row it shows now. The
  // next check therefore has to click again before spending.
  rows.MovedTo(4);
  EXPECT_EQ(rows.RowToEdit(3, &moved_in), &moved_in) << "moved to another row";
  rows.Clicked(3, &clicked);
  rows.Spend();
  EXPECT_EQ(rows.RowToEdit(3, &moved_in), &moved_in) << "spent";
  rows.Clicked(3, nullptr);
  EXPECT_EQ(rows.RowToEdit(3, &moved_in), &moved_in) << "a click where nothing was shown";
}

}  // namespace
}  // namespace kit
