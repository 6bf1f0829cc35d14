// The controls of a native window, made from a table of descriptions.
//
// A description gives a control's place in form pixels: the form was laid
// out at 96 DPI, and every rectangle and font is scaled here to the DPI of the
// system, so that the window looks the same at 120 or 144 DPI. Each control
// is a child window whose control ID is the description's id (what
// WM_COMMAND and WM_NOTIFY carry and what tests look a control up by) and
// whose accessible name is its caption, or its object name when it has none.
//
// Keyboard use is that of a dialog: edits, lists, buttons, tab controls and
// grids are tab stops, panels and tab pages pass the Tab key on to their
// children (WS_EX_CONTROLPARENT), and a "&" before a letter of a caption
// makes Alt+letter; RunMessageLoop (ui_thread.h) hands keys to
// IsDialogMessageW. Panels pass their children's WM_COMMAND and WM_NOTIFY on
// to their own parent, so the form sees every button of every panel.
#pragma once

#include <windows.h>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kit::win32 {

enum class ControlKind {
  kPanel,
  kLabel,
  kEdit,
  kComboList,  // a drop-down list that allows only its items
  kButton,
  kTabControl,
  kTabPage,   // a panel shown while its tab is selected (below)
  kListView,  // a report-style list without data of its own (virtual_grid.h)
  kTextArea,  // multi-line, read-only, both scroll bars
  kProgressBar,
};

// A font by its family and point size; no family: the form's font
// (CreateControls).
struct FontDescription {
  std::wstring_view family;
  int points = 8;
};

// Left, top, width and height in form pixels, inside the parent.
struct FormRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct ControlDescription {
  int id = 0;         // the control ID; unique within the form, not 0
  int parent_id = 0;  // the control this one lies in; 0: the form itself
  ControlKind kind = ControlKind::kPanel;
  std::wstring_view name;  // the object name, such as L"ButOmvC"
  // Shown text; a tab page's is its tab's label. An edit's, a text area's
  // and a drop-down list's is only its accessible name.
  std::wstring_view caption;
  FormRect rect;           // a tab page's is ignored: it fills its tab control
  FontDescription font;    // none: the form's
  std::wstring_view text;  // an edit's or a text area's at start
  // A drop-down list's, none picked at start; its open list shows each whole.
  std::span<const std::wstring_view> items;
};

// Registers a window class of this program with the dialog background, the
// arrow cursor and the program's icon if it has one (program_icon.h), for a
// form or a panel; nothing if it is registered.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure);

// The DPI of the screen (96 unless the user set larger text).
UINT SystemDpi();

// Form pixels at 96 DPI in pixels at `dpi`, rounded to the nearest.
int ScaleToDpi(int form_pixels, UINT dpi);

// The fonts of one window, made once per family and size and deleted with it.
class Fonts {
 public:
  explicit Fonts(UINT dpi) : dpi_(dpi) {}
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The font of that family and point size at this DPI (CreateFontIndirectW);
  // nullptr when the system makes none.
  HFONT Get(FontDescription font);

 private:
  UINT dpi_;
  std::map<std::pair<std::wstring, int>, HFONT> fonts_;
};

// Creates the controls in the order given, each inside the form or inside
// the control of its parent_id, which must come before it. A tab page gets a
// tab of its tab control (its parent_id) and is shown while that tab is
// selected, the first page at start. A control whose description names no
// font gets `form_font`. Returns false, with the controls made so far left in
// place, when a parent is unknown or a window cannot be made.
bool CreateControls(HWND form, std::span<const ControlDescription> controls, Fonts& fonts,
                    FontDescription form_font);

// The control of that control ID anywhere inside `window`, in its panels
// and tab pages too (also of another process); nullptr if there is none.
HWND FindControl(HWND window, int id);

// Shows the page of the tab selected in `tab_control` and hides the others,
// as its TCN_SELCHANGE does; for a program that selects a tab itself
// (TCM_SETCURSEL sends no notification).
void ShowSelectedTabPage(HWND tab_control);

// The text of a window of this process: a control's caption or contents.
std::wstring WindowText(HWND window);

// Appends text at the end of a text area (a kTextArea or kEdit) and scrolls
// there; line breaks are "\r\n".
void AppendText(HWND text_area, std::wstring_view text);

}  // namespace kit::win32
