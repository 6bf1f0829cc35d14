// What a grid's cell shows and what an edit of it stores: the same rules in
// every window. A stored text is shown as it is stored; any other value as
// its field reads it (a date "dd/mm/yyyy"); a number is handed to the window,
// which writes it the way its platform writes numbers (the system's
// separators). What the user types is converted by the rule every value
// follows into a field; a text with a character code page 850 lacks, or a
// value that does not fit, is refused with a message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "field_value.h"
#include "mardo_schema.h"
#include "sql_values.h"

namespace kit {

struct ShownCell {
  enum class Kind {
    kText,    // text, as UTF-8
    kNumber,  // number, written as a general number of 15 digits at most
    kMoney,   // number, written with two decimals and grouped thousands
  };
  Kind kind = Kind::kText;
  std::string text;
  double number = 0;
};

// The cell as the grid shows it; money: the column has the money format.
ShownCell ShownCellOf(const CellValue& cell, const ColumnDef& column, bool money);

// The text a cell's editor starts with (UTF-8): numbers as the C locale
// writes them, so that they read back as they were.
std::string EditorTextOf(const CellValue& cell, const ColumnDef& column);

// Whether the column's values stand at the right of their cells (numbers).
bool AlignsRight(const ColumnDef& column);

// What an edit stores: the field's value, or why it is refused (UTF-8).
struct CellEdit {
  std::optional<FieldValue> value;
  std::string refusal;
};
CellEdit EditOf(std::string_view typed_utf8, const ColumnDef& column);

// The edit of a row that another program deleted in the meantime.
inline constexpr std::string_view kRowGoneMessage =
    "Deze rij bestaat niet meer in Mardo.db: een ander programma heeft ze verwijderd.\r\n"
    "De wijziging is niet bewaard.";

}  // namespace kit
