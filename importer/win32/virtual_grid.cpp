/*
 * Joins a list view that holds no rows to the source that has them. A list view sends its
 * notifications to its parent, so the constructor subclasses the parent: ParentProc hands them to
 * OnNotify and OnCustomDraw, which fetch texts from the source or begin an edit. BeginEdit puts an
 * edit box over the cell, and EditorProc turns its keys and its loss of focus into CommitEdit or
 * CancelEdit. While editor_ is null nothing is being edited; CommitEdit, CancelEdit and TakeEditor
 * all end an edit through CloseEditor.
 */
#include "importer/win32/virtual_grid.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "importer/win32/boxes.h"
#include "importer/win32/controls.h"

namespace kit::win32 {
namespace {

// Sent to the edit box by itself when it has lost the focus: the text is
// stored once the focus has settled, not inside the change of focus.
constexpr UINT kCommitOnLeave = WM_APP + 1;

}  // namespace

VirtualGrid::VirtualGrid(HWND list_view, GridSource& source, std::wstring refusal_title)
    : list_view_(list_view),
      parent_(GetParent(list_view)),
      source_(source),
      refusal_title_(std::move(refusal_title)) {
  // The edit box lies inside the list, which must not paint over it.
  SetWindowLongPtrW(list_view_, GWL_STYLE,
                    GetWindowLongPtrW(list_view_, GWL_STYLE) | WS_CLIPCHILDREN);
  SendMessageW(list_view_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const UINT dpi = SystemDpi();
  int index = 0;
  for (const GridColumn& column : source_.Columns()) {
    if (index == 0) first_column_right_aligned_ = column.right_aligned;
    LVCOLUMNW head{};
    head.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    head.fmt = column.right_aligned ? LVCFMT_RIGHT : LVCFMT_LEFT;
    head.pszText = const_cast<wchar_t*>(column.head.c_str());
    head.cx = ScaleToDpi(column.width, dpi);
    SendMessageW(list_view_, LVM_INSERTCOLUMNW, index++, reinterpret_cast<LPARAM>(&head));
  }
  if (first_column_right_aligned_) {
    // The list view made the first column's head left-aligned too.
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list_view_, LVM_GETHEADER, 0, 0));
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.fmt = (item.fmt & ~HDF_JUSTIFYMASK) | HDF_RIGHT;
    SendMessageW(header, HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // The grid's address serves as the subclass id here and as the timer id in CallBackIn, so that
  // several grids can share one parent.
  SetWindowSubclass(parent_, ParentProc, reinterpret_cast<UINT_PTR>(this),
                    reinterpret_cast<DWORD_PTR>(this));
  Refresh();
}

VirtualGrid::~VirtualGrid() {
  // The timer and the subclass both carry this address, so neither may outlive the grid. The box
  // is closed without EditClosed: the source is not told.
  KillTimer(parent_, reinterpret_cast<UINT_PTR>(this));
  CloseEditor();
  RemoveWindowSubclass(parent_, ParentProc, reinterpret_cast<UINT_PTR>(this));
}

void VirtualGrid::Refresh() {
  CancelEdit();
  SendMessageW(list_view_, LVM_SETITEMCOUNT, static_cast<WPARAM>(source_.RowCount()), 0);
  InvalidateRect(list_view_, nullptr, TRUE);
}

void VirtualGrid::ShowRowCount() {
  // LVSICF_NOSCROLL keeps the rows where they are on screen, which an open edit box needs to stay
  // over its cell.
  SendMessageW(list_view_, LVM_SETITEMCOUNT, static_cast<WPARAM>(source_.RowCount()),
               LVSICF_NOSCROLL);
  Redraw();
}

void VirtualGrid::SetRedraw(bool on) {
  SendMessageW(list_view_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
  // Turning drawing on again does not itself paint what changed in the meantime.
  if (on) InvalidateRect(list_view_, nullptr, TRUE);
}

void VirtualGrid::CallBackIn(int ms) {
  // Setting a timer under the same id restarts it, which is how a later call replaces an earlier
  // one. A Windows timer repeats; ParentProc stops it at the first tick.
  SetTimer(parent_, reinterpret_cast<UINT_PTR>(this), static_cast<UINT>(ms), nullptr);
}

bool VirtualGrid::BeginEdit(int row, int column) {
  // Only one box can be open: the text of an earlier one is stored first, and if the source
  // refuses it the new edit does not begin.
  if (!CommitEdit()) return false;
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list_view_, LVM_GETHEADER, 0, 0));
  const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  if (row < 0 || row >= source_.RowCount() || column < 0 || column >= columns ||
      !source_.BeginEdit(row, column)) {
    return false;
  }
  // Scrolls before measuring, since scrolling moves the cell. editor_ is still null, so an
  // LVN_BEGINSCROLL sent from here finds nothing to store.
  SendMessageW(list_view_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  RECT cell{};
  // The message reads the column from top and the kind of rectangle from left, then overwrites
  // both. For column 0 LVIR_BOUNDS would give the whole row, so the label's rectangle is asked for
  // instead.
  cell.top = column;
  cell.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
  SendMessageW(list_view_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&cell));
  editor_ = CreateWindowExW(0, WC_EDITW, source_.EditorText(row, column).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left, cell.top,
                            cell.right - cell.left, cell.bottom - cell.top, list_view_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (editor_ == nullptr) return false;
  edited_row_ = row;
  edited_column_ = column;
  SendMessageW(editor_, WM_SETFONT, SendMessageW(list_view_, WM_GETFONT, 0, 0), FALSE);
  SetWindowSubclass(editor_, EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
  SetFocus(editor_);
  SendMessageW(editor_, EM_SETSEL, 0, -1);
  return true;
}

bool VirtualGrid::CommitEdit() {
  if (editor_ == nullptr) return true;
  // A call made while the source or its message box is still busy with this edit is turned away.
  if (committing_) return false;
  committing_ = true;
  const EditAnswer answer = source_.CommitEdit(edited_row_, edited_column_, WindowText(editor_));
  if (!answer.message.empty())
    ShowMessage(GetAncestor(list_view_, GA_ROOT), MessageKind::kWarning, refusal_title_,
                answer.message);
  committing_ = false;
  // The source may have closed the box while the message was shown.
  if (editor_ == nullptr) return true;
  if (!answer.close_editor) {
    SetFocus(editor_);
    SendMessageW(editor_, EM_SETSEL, 0, -1);
    return false;
  }
  CloseEditor();
  // The row stored may stand at another place than the cell edited (the
  // source keeps an edit on the row clicked).
  Redraw();
  return true;
}

void VirtualGrid::CancelEdit() {
  if (editor_ == nullptr) return;
  CloseEditor();
  source_.EditClosed();
}

std::optional<std::wstring> VirtualGrid::TakeEditor() {
  if (editor_ == nullptr) return std::nullopt;
  std::wstring text = WindowText(editor_);
  // Neither CommitEdit nor EditClosed of the source is called: what becomes of the text is the
  // caller's affair.
  CloseEditor();
  return text;
}

void VirtualGrid::CloseEditor() {
  const HWND editor = editor_;
  if (editor == nullptr) return;
  // Cleared before DestroyWindow, which takes the focus from the box on the way: whatever runs
  // then finds no edit open, and a kCommitOnLeave of the old box no longer matches editor_.
  editor_ = nullptr;
  edited_row_ = edited_column_ = -1;
  // Asked before the box is gone. The list gets the focus only if the box had it, so a control the
  // user has moved to keeps it.
  const bool had_focus = GetFocus() == editor;
  DestroyWindow(editor);
  if (had_focus) SetFocus(list_view_);
}

void VirtualGrid::OnNotify(const NMHDR& header) {
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
      if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        const std::wstring text = source_.CellText(item.iItem, item.iSubItem);
        // Leaves room for the terminating null, which copy does not write: with cchTextMax 260, a
        // text of 300 characters is cut to 259.
        const std::size_t length = text.copy(item.pszText, item.cchTextMax - 1);
        item.pszText[length] = L'\0';
      }
      break;
    }
    case NM_CLICK: {
      const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
      // The sub-item can be -1 for a click beside the cells, which counts as column 0. The row
      // goes to the source as it is, -1 for a click on no row.
      last_clicked_column_ = std::max(0, click.iSubItem);
      source_.Clicked(click.iItem);
      break;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if ((change.uChanged & LVIF_STATE) != 0 && (change.uNewState & LVIS_FOCUSED) != 0 &&
          (change.uOldState & LVIS_FOCUSED) == 0)
        source_.CurrentRowMoved(change.iItem);
      break;
    }
    case NM_DBLCLK: {
      const auto& activation = reinterpret_cast<const NMITEMACTIVATE&>(header);
      if (activation.iItem >= 0) BeginEdit(activation.iItem, std::max(0, activation.iSubItem));
      break;
    }
    case LVN_KEYDOWN:
      // The key names no cell: F2 takes the focused row and the column last clicked, which is 0
      // before any click.
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_F2) {
        const auto row = static_cast<int>(
            SendMessageW(list_view_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (row >= 0) BeginEdit(row, last_clicked_column_);
      }
      break;
    // A text refused here is dropped, since the list scrolls whatever the source answers.
    case LVN_BEGINSCROLL:
      // The box would stay where the cell was.
      if (!CommitEdit()) CancelEdit();
      break;
    default:
      break;
  }
}

LRESULT VirtualGrid::OnCustomDraw(const NMLVCUSTOMDRAW& draw) {
  if (!first_column_right_aligned_) return CDRF_DODEFAULT;
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
      // Asks for each row, then for each of its cells (the same flag).
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      if (draw.iSubItem != 0) return CDRF_DODEFAULT;
      DrawFirstCell(draw.nmcd.hdc, static_cast<int>(draw.nmcd.dwItemSpec));
      return CDRF_SKIPDEFAULT;
    default:
      return CDRF_DODEFAULT;
  }
}

void VirtualGrid::DrawFirstCell(HDC dc, int row) {
  // The columns keep their order (they cannot be dragged): the first
  // begins where the row does.
  RECT cell{};
  cell.left = LVIR_BOUNDS;
  SendMessageW(list_view_, LVM_GETITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&cell));
  // The row's left edge moves with horizontal scrolling: scrolled by 30 pixels, with a first
  // column 80 wide, the cell runs from -30 to 50.
  cell.right = cell.left + static_cast<LONG>(SendMessageW(list_view_, LVM_GETCOLUMNWIDTH, 0, 0));
  // The colours the list view gives a row: a selected row's stand out
  // while the list has the focus, and stay grey without it
  // (LVS_SHOWSELALWAYS).
  const bool selected =
      SendMessageW(list_view_, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
  const bool focused = GetFocus() == list_view_;
  COLORREF background = static_cast<COLORREF>(SendMessageW(list_view_, LVM_GETTEXTBKCOLOR, 0, 0));
  COLORREF text_colour = static_cast<COLORREF>(SendMessageW(list_view_, LVM_GETTEXTCOLOR, 0, 0));
  if (background == CLR_NONE || background == CLR_DEFAULT) background = GetSysColor(COLOR_WINDOW);
  if (text_colour == CLR_DEFAULT) text_colour = GetSysColor(COLOR_WINDOWTEXT);
  if (selected) {
    background = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_3DFACE);
    text_colour = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  }
  const HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &cell, brush);
  DeleteObject(brush);
  // The room a list view leaves on either side of a cell's text.
  const int room = ScaleToDpi(6, SystemDpi());
  RECT text_room = {cell.left + room, cell.top, cell.right - room, cell.bottom};
  const std::wstring text = source_.CellText(row, 0);
  SetTextColor(dc, text_colour);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_room,
            DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

LRESULT CALLBACK VirtualGrid::ParentProc(HWND parent, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR data) {
  auto* grid = reinterpret_cast<VirtualGrid*>(data);
  if (message == WM_TIMER && wparam == reinterpret_cast<UINT_PTR>(grid)) {
    // Stopped before the call, so that OnCallBack may itself ask for another through CallBackIn;
    // stopped after it, the new timer would be lost.
    KillTimer(parent, wparam);
    grid->source_.OnCallBack();
    return 0;
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    if (header->hwndFrom == grid->list_view_) {
      grid->OnNotify(*header);
      if (header->code == LVN_GETDISPINFOW) return 0;
      if (header->code == NM_CUSTOMDRAW)
        return grid->OnCustomDraw(*reinterpret_cast<const NMLVCUSTOMDRAW*>(lparam));
    }
  }
  return DefSubclassProc(parent, message, wparam, lparam);
}

LRESULT CALLBACK VirtualGrid::EditorProc(HWND editor, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR data) {
  auto* grid = reinterpret_cast<VirtualGrid*>(data);
  switch (message) {
    case WM_GETDLGCODE:
      // Enter and Escape are the box's, not the form's default buttons.
      return DLGC_WANTALLKEYS | DefSubclassProc(editor, message, wparam, lparam);
    case WM_KEYDOWN:
      if (wparam == VK_RETURN) {
        grid->CommitEdit();
        return 0;
      }
      if (wparam == VK_ESCAPE) {
        grid->CancelEdit();
        return 0;
      }
      break;
    case WM_CHAR:
      if (wparam == L'\r' || wparam == 0x1b) return 0;  // no beep
      break;
    case WM_KILLFOCUS:
      // While CommitEdit runs, the focus is lost to the message box, not because the user has left
      // the cell.
      if (!grid->committing_) PostMessageW(editor, kCommitOnLeave, 0, 0);
      break;
    case kCommitOnLeave:
      // By now the focus may have come back, or the box may have been given up for another; only a
      // box that is still open and still left is stored.
      if (grid->editor_ == editor && GetFocus() != editor) grid->CommitEdit();
      return 0;
    case WM_NCDESTROY:
      // A subclass has to be taken off before its window is gone; the message still goes on to the
      // edit control below.
      RemoveWindowSubclass(editor, EditorProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(editor, message, wparam, lparam);
}

}  // namespace kit::win32
