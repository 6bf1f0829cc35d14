// What a grid's cell shows and what an edit of it stores: the same rules in
// every window. A stored text is shown as it is stored; any other value as
// its field reads it (a date "dd/mm/yyyy"); a number is handed to the window,
// which writes it the way its platform writes numbers (the system's
// separators). What the user types is converted by the rule every value
// follows into a field; a text with a character code page 850 lacks, or a
// value that does not fit, is refused with a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/core/field_value.h"
#include "importer/core/mardo_schema.h"
#include "importer/core/text_types.h"
#include "importer/db/sql_values.h"

namespace kit {

struct ShownCell {
  enum class Kind {
    kText,    // text
    kNumber,  // number, written as a general number of 15 digits at most
    kMoney,   // number, written with two decimals and grouped thousands
  };
  Kind kind = Kind::kText;
  Utf8String text;
  double number = 0;
};

// The cell as the grid shows it; money: the column has the money format.
ShownCell ShownCellOf(const CellValue& cell, const ColumnDef& column, bool money);

// The text a cell's editor starts with: numbers as the C locale writes
// them, so that they read back as they were.
Utf8String EditorTextOf(const CellValue& cell, const ColumnDef& column);

// Whether the column's values stand at the right of their cells (numbers).
bool AlignsRight(const ColumnDef& column);

// What an edit stores: the field's value, or why it is refused.
struct [[nodiscard]] CellEdit {
  std::optional<FieldValue> value;
  Utf8String refusal;
};
CellEdit EditOf(const Utf8String& typed, const ColumnDef& column);

// Which row an edit goes to. A grid reads its rows anew when another
// program has changed Mardo.db, and the click that makes it read may bring
// another row to the place clicked (the next one, when the row clicked was
// deleted). The edit that begins with that click goes to the row that was
// shown there when the user clicked, found by its key (when it is gone, the
// edit is refused with kRowGoneMessage), never to the row that came to its
// place. Moving to another row forgets the click.
class ClickedRow {
 public:
  // A row's values in the order of the table's columns, the key first (as
  // PagedRows gives them).
  using Row = std::vector<CellValue>;

  // The user clicked at place `place`, which shows `shown` (nullptr when it
  // shows nothing), before the click has made the grid read anything.
  void Clicked(std::int64_t place, const Row* shown);
  // The grid's current row is at `place` now.
  void MovedTo(std::int64_t place);
  // The row an edit that begins now at `place` goes to, `now` being what the
  // grid holds there now (nullptr: nothing): the row clicked there, when
  // that is another row, else `now`. What this returns stays valid until
  // the next Clicked.
  const Row* RowToEdit(std::int64_t place, const Row* now) const;
  // The edit that began with the click is over (stored or refused): later
  // edits go to the row at their place.
  void Spend() { place_ = -1; }

 private:
  std::int64_t place_ = -1;  // -1: no click that still holds
  Row row_;
};

// An edit of a row that another program deleted in the meantime: the row
// is gone, and what the user typed there, if anything, is not stored.
inline constexpr std::string_view kRowGoneMessage =
    "Deze rij bestaat niet meer in Mardo.db: een ander programma heeft ze verwijderd.";
inline constexpr std::string_view kEditNotStoredMessage = "De wijziging is niet bewaard.";
// kRowGoneMessage, followed by kEditNotStoredMessage on a line of its own
// when the user had typed something.
Utf8String RowGoneMessage(bool edit_lost);

}  // namespace kit
