/*
 * Makes each cell's text from its row number on request, so no rows are stored; CommitEdit keeps
 * changed names by row, and CellText looks there first.
 */
#include "tests/win32/numbered_rows.h"

namespace kit::win32 {

std::vector<GridColumn> NumberedRows::Columns() {
  return {{L"IdNo", 50, true}, {L"Naam", 120}, {L"Straat", 150}};
}

std::wstring NumberedRows::CellText(int row, int column) {
  // Counted before the switch, so a request for an unknown column counts too.
  ++cells_asked_;
  std::wstring number = std::to_wstring(row + 1);
  switch (column) {
    case kNumber:
      return number;
    case kName:
      if (const auto edited = edited_names_.find(row); edited != edited_names_.end()) {
        return edited->second;
      }
      return L"Klant " + number;
    case kStreet:
      return L"Straat " + number;
    default:
      return {};
  }
}

bool NumberedRows::BeginEdit(int, int column) { return column == kName; }

EditAnswer NumberedRows::CommitEdit(int row, int column, std::wstring_view text) {
  if (column != kName) return {false, L"Alleen de naam kan gewijzigd worden"};
  if (text.empty()) return {false, kEmptyNameRefusal};
  // A later edit of the same row replaces the earlier one.
  edited_names_[row] = std::wstring(text);
  return {};
}

}  // namespace kit::win32
