// travin's form made in this process from its table (form_table.h), as
// travin.exe makes it: every caption shows whole in the font it is drawn
// in, with the room the control keeps around it.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "importer/win32/controls.h"
#include "importer/win32/travin/form_table.h"
#include "importer/win32/ui_thread.h"
#include "tests/win32/test_form.h"

namespace kit::win32 {
namespace {

// The width of a text in a control's font.
int TextWidth(HWND control, const std::wstring& text) {
  const HDC dc = GetDC(control);
  const HGDIOBJ before =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(control, dc);
  return static_cast<int>(size.cx);
}

int ClientWidth(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  return static_cast<int>(client.right - client.left);
}

TEST(TravinForm, EveryCaptionShowsWholeInTheFontItIsDrawnIn) {
  UiThread ui_thread;
  TestForm form;
  Fonts fonts(SystemDpi());
  const travin::FormTable& table = travin::TheFormTable();
  ASSERT_TRUE(CreateControls(form.get(), table.controls(), fonts, table.font()));
  for (const ControlDescription& description : table.controls()) {
    const HWND control = FindControl(form.get(), description.id);
    const std::wstring caption(description.caption);
    switch (description.kind) {
      case ControlKind::kButton: {
        // The size the button asks for to show its caption whole, its
        // margins inside its frame included.
        SIZE ideal{};
        ASSERT_TRUE(SendMessageW(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
        EXPECT_LE(ideal.cx, ClientWidth(control))
            << std::string(caption.begin(), caption.end()) << ": " << TextWidth(control, caption)
            << " pixels";
        break;
      }
      case ControlKind::kLabel:
        EXPECT_LE(TextWidth(control, caption), ClientWidth(control))
            << std::string(caption.begin(), caption.end());
        break;
      case ControlKind::kComboList: {
        // A closed list may cut a long item; its open list is as wide as the
        // widest item with the list's frame and scroll bar, and shows each
        // whole.
        const auto dropped_width =
            static_cast<int>(SendMessageW(control, CB_GETDROPPEDWIDTH, 0, 0));
        const int frame_and_scroll_bar =
            2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
        for (std::wstring_view item : description.items)
          EXPECT_GE(dropped_width, TextWidth(control, std::wstring(item)) + frame_and_scroll_bar)
              << std::string(item.begin(), item.end());
        SendMessageW(control, CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(control, &info));
        const int room = ClientWidth(info.hwndList);
        for (std::wstring_view item : description.items)
          EXPECT_LE(TextWidth(control, std::wstring(item)), room)
              << std::string(item.begin(), item.end());
        SendMessageW(control, CB_SHOWDROPDOWN, FALSE, 0);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace
}  // namespace kit::win32
