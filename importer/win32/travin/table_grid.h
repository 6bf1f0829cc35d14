// A grid of travin's window over one of Mardo's tables: its rows read in
// pages by key (paged_rows.h), each cell shown and each edit stored by the
// rules every window follows (grid_cells.h), numbers written the way the
// user's locale writes them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grid_cells.h"
#include "mardo_schema.h"
#include "paged_rows.h"
#include "sqlite_connection.h"
#include "virtual_grid.h"
#include "window_layout.h"

namespace kit::travin {

class TableGrid final : public win32::GridSource {
 public:
  // REQUIRES connection outlives the grid; def is its table's.
  TableGrid(SqliteConnection& connection, const TableDef& def, const layout::Grid& layout);

  // Counts the table's rows anew (its grid then shows them: VirtualGrid::Refresh).
  void Recount() { rows_.Recount(); }
  // Whether another program changed Mardo.db since the rows were read.
  bool FileChanged() { return rows_.FileChanged(); }

  std::vector<win32::GridColumn> Columns() override;
  int RowCount() override;
  std::wstring CellText(int row, int column) override;
  std::wstring EditorText(int row, int column) override;
  void Clicked(int row) override;
  void CurrentRowMoved(int row) override;
  // An edit goes to the row the user clicked, even when the grid was shown
  // anew before it began and another row came to its place (ClickedRow).
  bool BeginEdit(int row, int column) override;
  std::wstring CommitEdit(int row, int column, std::wstring_view text) override;

 private:
  // The value of a shown cell; nullptr when its row cannot be read.
  const CellValue* Value(int row, int column);

  // The edit under way: its row's key and the text it started with.
  struct EditOrigin {
    int row;
    int column;
    CellValue key;
    std::wstring text;
  };

  TableDef def_;
  PagedRows rows_;
  std::vector<std::size_t> shown_;  // the table's column of each grid column
  std::vector<int> widths_;
  std::vector<bool> money_;
  std::optional<EditOrigin> origin_;
  ClickedRow clicked_;
};

// A number as the user's locale writes it: money with two decimals and its
// thousands grouped, else a general number of 15 digits at most.
std::wstring NumberText(double number, bool money);

}  // namespace kit::travin
