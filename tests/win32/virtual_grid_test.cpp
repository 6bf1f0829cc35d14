/*
 * These tests run a VirtualGrid on a list view in a test form, over a NumberedRows source of a
 * million rows. The fixture makes the window, the control and then the grid; each test reads cells
 * back from the list view, opens an edit, or changes the source and looks again. Keys are sent
 * straight to the editor, so their effect can be checked on the next line. The alignment test has
 * the list view paint into a bitmap and measures where the dark pixels lie.
 */
#include "importer/win32/virtual_grid.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "importer/win32/controls.h"
#include "importer/win32/ui_thread.h"
#include "tests/win32/box_answerer.h"
#include "tests/win32/driver.h"
#include "tests/win32/numbered_rows.h"
#include "tests/win32/test_form.h"

namespace kit::win32 {
namespace {

constexpr int kGridId = 1;
constexpr int kMillion = 1000000;
constexpr ControlDescription kGrid[] = {
    {kGridId, 0, ControlKind::kListView, L"GrdCus", L"", {0, 0, 400, 300}},
};

class VirtualGridTest : public testing::Test {
 protected:
  VirtualGridTest() {
    // The list view has to exist before the grid can take its handle, which is why grid_ is an
    // optional filled here and not in the member list.
    CreateControls(form_.get(), kGrid, fonts_, kTestFormFont);
    list_view_ = FindControl(form_.get(), kGridId);
    grid_.emplace(list_view_, rows_, L"Kolvander/Mardo");
  }
  std::wstring Cell(int row, int column) const {
    return driver::ListViewCell(list_view_, row, column);
  }
  // Needs an open edit, as Editor() is null otherwise. SendMessageW returns only when the key has
  // been handled, so the outcome can be tested at once.
  void TypeAndPress(const wchar_t* text, WPARAM key) {
    SetWindowTextW(grid_->Editor(), text);
    SendMessageW(grid_->Editor(), WM_KEYDOWN, key, 0);
  }

  // Members are destroyed in reverse order: the grid goes before the rows it reads and before the
  // form that holds its list view.
  UiThread ui_thread_;
  TestForm form_;
  Fonts fonts_{SystemDpi()};
  NumberedRows rows_{kMillion};
  HWND list_view_ = nullptr;
  std::optional<VirtualGrid> grid_;
};

TEST_F(VirtualGridTest, AMillionRowsAreCountedAndEachCellIsTheSources) {
  EXPECT_EQ(driver::ListViewRowCount(list_view_), kMillion);
  EXPECT_EQ(driver::ListViewColumnHead(list_view_, 0), L"IdNo");
  EXPECT_EQ(driver::ListViewColumnHead(list_view_, 2), L"Straat");
  EXPECT_EQ(Cell(0, 0), L"1");
  // Rows count from 0 and the numbers in the texts from 1, so row 499999 holds number 500000.
  EXPECT_EQ(Cell(499999, 2), L"Straat 500000");
  EXPECT_EQ(Cell(kMillion - 1, 1), L"Klant 1000000");
}

TEST_F(VirtualGridTest, OnlyTheRowsShownAreAskedFor) {
  // Forces the pending paint now, since no message loop runs here to bring it; the count then
  // covers the first screen.
  UpdateWindow(list_view_);
  const int shown_first = rows_.CellsAsked();
  EXPECT_GT(shown_first, 0);
  SendMessageW(list_view_, LVM_ENSUREVISIBLE, kMillion - 1, FALSE);
  UpdateWindow(list_view_);
  // A screen of rows, three cells each, and not the million.
  EXPECT_LT(rows_.CellsAsked(), 600);
  // The last rows were not on the first screen, so showing them has to ask the source again.
  EXPECT_GT(rows_.CellsAsked(), shown_first);
}

TEST_F(VirtualGridTest, NothingIsKeptSoAChangedSourceShowsAtOnce) {
  EXPECT_EQ(Cell(5, 1), L"Klant 6");
  // Changes the source directly, behind the grid, and calls no Refresh before the cell is read
  // again.
  rows_.CommitEdit(5, 1, L"Bakkerij Zoë");
  EXPECT_EQ(Cell(5, 1), L"Bakkerij Zoë");
  rows_.SetRowCount(10);
  grid_->Refresh();
  EXPECT_EQ(driver::ListViewRowCount(list_view_), 10);
}

TEST_F(VirtualGridTest, EnterStoresTheEditedCellAndEscapeDropsIt) {
  ASSERT_TRUE(grid_->BeginEdit(3, 1));
  EXPECT_EQ(driver::Text(grid_->Editor()), L"Klant 4");
  TypeAndPress(L"Bakkerij Müller", VK_RETURN);
  EXPECT_EQ(grid_->Editor(), nullptr);
  EXPECT_EQ(Cell(3, 1), L"Bakkerij Müller");

  ASSERT_TRUE(grid_->BeginEdit(3, 1));
  // The cell already holds the text of the first edit, so finding it again shows that Escape
  // stored nothing.
  TypeAndPress(L"Winkel", VK_ESCAPE);
  EXPECT_EQ(grid_->Editor(), nullptr);
  EXPECT_EQ(Cell(3, 1), L"Bakkerij Müller");
}

// How far the ink of a cell lies from the cell's left and right edges, in
// pixels, as the list view paints row `row`: its first and last dark pixel
// across.
struct Ink {
  // -1 stays when the cell has no dark pixel, which the alignment test checks before it compares.
  int from_left = -1;
  int from_right = -1;
};
// The cell has to be in view: the bitmap covers just the client area, and the scan indexes it by
// the cell's client coordinates.
Ink InkOf(HWND list_view, int row, int column) {
  RECT client{};
  GetClientRect(list_view, &client);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = client.right;
  format.bmiHeader.biHeight = -client.bottom;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ before = SelectObject(dc, bitmap);
  // The control draws into the bitmap itself, so windows lying over it on the screen make no
  // difference.
  SendMessageW(list_view, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
               PRF_CLIENT | PRF_ERASEBKGND);
  RECT cell{};
  // The message reads its input from the rectangle it fills: the column in top, the part wanted in
  // left.
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  SendMessageW(list_view, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&cell));
  // A first column's bounds are the whole row's: it ends where it is wide.
  if (column == 0)
    cell.right = cell.left + static_cast<LONG>(SendMessageW(list_view, LVM_GETCOLUMNWIDTH, 0, 0));
  // The two start crossed, last before first, so that a cell without ink can be told from one with
  // a single dark pixel.
  LONG first = cell.right, last = cell.left - 1;
  const auto* pixels = static_cast<const BYTE*>(bits);
  // Inside the grid lines.
  for (LONG y = cell.top + 1; y < cell.bottom - 1; ++y) {
    for (LONG x = cell.left + 1; x < cell.right - 1; ++x) {
      // Four bytes a pixel leave no padding between rows: at a width of 400, the pixel at x 10, y
      // 2 starts at byte 4 * (2 * 400 + 10) = 3240.
      const BYTE* pixel = pixels + 4 * (y * client.right + x);
      // Dark means that the three colour bytes add up to 288 or less; black text gives 0, a white
      // background 765.
      if (pixel[0] + pixel[1] + pixel[2] > 3 * 96) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  Ink ink;
  // For a cell from 100 to 200 with ink from 150 to 195, from_left is 50 and from_right is 200 - 1
  // - 195 = 4, so the text counts as right-aligned.
  if (last >= first)
    ink = {static_cast<int>(first - cell.left), static_cast<int>(cell.right - 1 - last)};
  // A bitmap cannot be deleted properly while it is selected into a device context, so the old one
  // goes back first.
  SelectObject(dc, before);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ink;
}

// A number stands at the right of its cell, in the first column too (where
// a list view would put it at the left), a text at the left.
TEST_F(VirtualGridTest, ANumberIsRightAlignedInEveryColumnATextLeftAligned) {
  UpdateWindow(list_view_);
  for (const auto& [column, right_aligned] :
       {std::pair{NumberedRows::kNumber, true}, {NumberedRows::kName, false}}) {
    const Ink ink = InkOf(list_view_, 0, column);
    ASSERT_GE(ink.from_left, 0) << "no text in column " << column;
    EXPECT_EQ(ink.from_right < ink.from_left, right_aligned)
        << "column " << column << ": " << ink.from_left << " pixels from the left, "
        << ink.from_right << " from the right";
  }
}

TEST_F(VirtualGridTest, ACellTheSourceKeepsOrThatIsNotThereOpensNoEdit) {
  EXPECT_FALSE(grid_->BeginEdit(3, NumberedRows::kNumber));
  // Row indexes end at kMillion - 1 and column indexes at 2, so this call and the next each go one
  // past the end.
  EXPECT_FALSE(grid_->BeginEdit(kMillion, 1));
  EXPECT_FALSE(grid_->BeginEdit(0, 3));
  EXPECT_EQ(grid_->Editor(), nullptr);
}

TEST_F(VirtualGridTest, ARefusedTextIsToldInAMessageBoxAndTheEditStaysOpen) {
  ASSERT_TRUE(grid_->BeginEdit(3, 1));
  {
    // Made before the key is pressed, because the message box holds up that call until it is
    // answered.
    BoxAnswerer answerer(L"Kolvander/Mardo", IDOK);
    TypeAndPress(L"", VK_RETURN);
    EXPECT_TRUE(answerer.Answered());
    EXPECT_EQ(answerer.Text(), NumberedRows::kEmptyNameRefusal);
  }
  ASSERT_NE(grid_->Editor(), nullptr);
  EXPECT_EQ(Cell(3, 1), L"Klant 4");
  // The edit that was refused is still open, so it takes a new text without another BeginEdit.
  SetWindowTextW(grid_->Editor(), L"Thuis");
  EXPECT_TRUE(grid_->CommitEdit());
  EXPECT_EQ(Cell(3, 1), L"Thuis");
}

}  // namespace
}  // namespace kit::win32
