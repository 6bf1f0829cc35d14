// A grid of rows that live elsewhere: a report-style list view with no data
// of its own (LVS_OWNERDATA), which asks its source for the text of each cell
// it draws, when it draws it. Nothing is kept by the grid, so a source of a
// million rows costs what the rows on screen cost, and a changed row shows
// its new text at the next Refresh.
//
// A cell is edited in place, with an edit box over it: a double click or F2
// starts it (if the source allows), Enter or leaving the box stores it (if
// the source accepts the text; the source may keep it open, after a message
// box says why), Escape drops it.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::win32 {

struct GridColumn {
  std::wstring head;
  int width = 64;              // in form pixels
  bool right_aligned = false;  // numbers
};

// What became of a text typed into a cell: the edit box closes, or stays
// open for another try; a message for the user, if any, is shown first.
struct EditAnswer {
  bool close_editor = true;
  std::wstring message;
};

// What a grid shows and edits. Rows and columns count from 0.
class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual std::vector<GridColumn> Columns() = 0;
  virtual int RowCount() = 0;
  virtual std::wstring CellText(int row, int column) = 0;
  // The text an edit of the cell starts with: what it shows, unless the
  // source writes the value otherwise for typing.
  virtual std::wstring EditorText(int row, int column) { return CellText(row, column); }
  // The user clicked a row; the grid's current row moved. A source that
  // may read its rows anew between a click and the edit it begins keeps
  // that edit on the row clicked.
  virtual void Clicked(int /*row*/) {}
  virtual void CurrentRowMoved(int /*row*/) {}
  // Whether the cell may be edited now.
  virtual bool BeginEdit(int row, int column) = 0;
  // Stores the text typed into the cell.
  virtual EditAnswer CommitEdit(int row, int column, std::wstring_view text) = 0;
  // The edit box closed without storing (Escape, or the grid shown anew).
  virtual void EditClosed() {}
  // The call-back a CallBackIn asked for.
  virtual void OnCallBack() {}
};

class VirtualGrid {
 public:
  // Takes over a list view made as a kListView (controls.h) until this grid
  // goes: its columns and row count come from the source. The source's
  // messages are told in message boxes of that title.
  VirtualGrid(HWND list_view, GridSource& source, std::wstring refusal_title);
  ~VirtualGrid();
  VirtualGrid(const VirtualGrid&) = delete;
  VirtualGrid& operator=(const VirtualGrid&) = delete;

  // Reads the row count again and redraws what is shown; an edit in progress
  // is dropped.
  void Refresh();
  // Reads the row count again, rows added or taken away at the end, and
  // redraws what is shown; an edit in progress stays, at its place.
  void ShowRowCount();
  // Redraws what is shown; an edit box keeps what it holds.
  void Redraw() { InvalidateRect(list_view_, nullptr, FALSE); }
  // While off, the grid is not redrawn.
  void SetRedraw(bool on);
  // Calls the source's OnCallBack once, ms milliseconds from now; a later
  // call replaces an earlier one not yet made.
  void CallBackIn(int ms);

  // Opens the edit box over a cell, with the cell's text; false when the
  // source refuses or the cell does not exist.
  bool BeginEdit(int row, int column);
  // The edit box while a cell is edited, else nullptr.
  HWND Editor() const { return editor_; }
  // Stores the edit box's text (Enter); false, with the box kept, when the
  // source refuses it. True when nothing is being edited.
  bool CommitEdit();
  // Closes the edit box without storing (Escape).
  void CancelEdit();
  // Closes the edit box without storing: the text it held (UTF-16), or
  // nothing when no cell was being edited.
  std::optional<std::wstring> TakeEditor();

 private:
  static LRESULT CALLBACK ParentProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static LRESULT CALLBACK EditorProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void OnNotify(const NMHDR& header);
  // A list view draws the text of its first column at the left, whatever
  // the column's format asks: a right-aligned first column's cells are
  // drawn here instead, as the list view draws its other columns.
  LRESULT OnCustomDraw(const NMLVCUSTOMDRAW& draw);
  void DrawFirstCell(HDC dc, int row);
  void CloseEditor();

  HWND list_view_;
  HWND parent_;
  GridSource& source_;
  std::wstring refusal_title_;
  HWND editor_ = nullptr;
  int edited_row_ = -1;
  int edited_column_ = -1;
  int last_clicked_column_ = 0;
  bool first_column_right_aligned_ = false;
  bool committing_ = false;  // a refusal's message box takes the focus
};

}  // namespace kit::win32
