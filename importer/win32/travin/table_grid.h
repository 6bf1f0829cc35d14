// A grid of travin's window in Win32: a virtual list view (virtual_grid.h)
// over a grid's presenter (grid_presenter.h), and the presenter's grid
// display over that list view. Numbers are written the way the user's
// locale writes them; every other rule is the presenter's.
#pragma once

#include <windows.h>

#include <string>

#include "importer/app/grid_presenter.h"
#include "importer/win32/virtual_grid.h"

namespace kit::travin {

class TableGrid final : public win32::GridSource, public GridDisplay {
 public:
  // Takes over a list view made as a kListView (controls.h) and shows the
  // presenter there, its messages in boxes of that title. REQUIRES the
  // presenter outlives the grid.
  TableGrid(HWND list_view, GridPresenter& presenter, std::wstring message_title);
  ~TableGrid() override;
  TableGrid(const TableGrid&) = delete;
  TableGrid& operator=(const TableGrid&) = delete;

  // GridSource.
  std::vector<win32::GridColumn> Columns() override;
  int RowCount() override { return presenter_.RowCount(); }
  std::wstring CellText(int row, int column) override;
  std::wstring EditorText(int row, int column) override;
  void Clicked(int row) override { presenter_.Clicked(row); }
  void CurrentRowMoved(int row) override { presenter_.CurrentRowMoved(row); }
  bool BeginEdit(int row, int column) override;
  win32::EditAnswer CommitEdit(int row, int column, std::wstring_view text) override;
  void EditClosed() override { presenter_.EditClosed(); }
  void OnCallBack() override { presenter_.OnCallBack(); }

  // GridDisplay.
  void RowCountChanged(int before, int now) override;
  void ShowRowsAnew(int first, int last) override;
  void ReadAnew(const std::function<void()>& read) override;
  std::optional<Utf8String> CloseEditor() override;
  bool IsShown() const override;
  void SetRedraw(bool on) override { view_.SetRedraw(on); }
  void ShowMessage(MessageKind kind, const Utf8String& text) override;
  void CallBackIn(int ms) override { view_.CallBackIn(ms); }

 private:
  HWND list_view_;
  GridPresenter& presenter_;
  std::wstring message_title_;
  win32::VirtualGrid view_;
};

// A number as the user's locale writes it: money with two decimals and its
// thousands grouped, else a general number of 15 digits at most.
std::wstring NumberText(double number, bool money);

}  // namespace kit::travin
