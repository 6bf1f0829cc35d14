// A grid source of many made-up rows, for the grid's tests and the demo
// window: row r shows "r + 1", "Klant r + 1" and "Straat r + 1", unless its
// name was edited. Only names may be edited, and not to nothing. It counts
// the cells it was asked for.
#pragma once

#include <map>
#include <string>

#include "importer/win32/virtual_grid.h"

namespace kit::win32 {

class NumberedRows : public GridSource {
 public:
  static constexpr int kNumber = 0;
  static constexpr int kName = 1;
  static constexpr int kStreet = 2;
  static constexpr wchar_t kEmptyNameRefusal[] = L"Naam mag niet leeg zijn";

  explicit NumberedRows(int row_count) : row_count_(row_count) {}

  void SetRowCount(int row_count) { row_count_ = row_count; }
  int CellsAsked() const { return cells_asked_; }

  std::vector<GridColumn> Columns() override;
  int RowCount() override { return row_count_; }
  std::wstring CellText(int row, int column) override;
  bool BeginEdit(int row, int column) override;
  EditAnswer CommitEdit(int row, int column, std::wstring_view text) override;

 private:
  int row_count_;
  int cells_asked_ = 0;
  std::map<int, std::wstring> edited_names_;
};

}  // namespace kit::win32
