#include "importer/win32/controls.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <vector>

#include "importer/win32/program_icon.h"

namespace kit::win32 {
namespace {

constexpr wchar_t kPanelClass[] = L"KitPanel";
constexpr UINT kFormDpi = 96;

// Panels pass what their children tell them on to their own parent.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
      // Sent on synchronously, so the form's answer returns to the control that asked. Without
      // this, a button inside a panel would never reach the form.
      return SendMessageW(GetParent(panel), message, wparam, lparam);
    default:
      return DefWindowProcW(panel, message, wparam, lparam);
  }
}

struct WindowKind {
  const wchar_t* window_class;
  DWORD style;
  DWORD extended_style;
};

WindowKind KindOf(ControlKind kind) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case ControlKind::kPanel:
    case ControlKind::kTabPage:
      // WS_EX_CONTROLPARENT lets dialog keyboard navigation step into the panel, so that Tab
      // reaches the controls inside it.
      return {kPanelClass, kChild | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    case ControlKind::kLabel:
      return {WC_STATICW, kChild | SS_LEFT, 0};
    case ControlKind::kEdit:
      return {WC_EDITW, kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::kComboList:
      return {WC_COMBOBOXW, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::kButton:
      return {WC_BUTTONW, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::kTabControl:
      return {WC_TABCONTROLW, kChild | WS_TABSTOP | WS_CLIPSIBLINGS, 0};
    case ControlKind::kListView:
      // With LVS_OWNERDATA the list stores no row texts: it knows a row count and asks its parent
      // for each text it needs to draw.
      return {WC_LISTVIEWW,
              kChild | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
              WS_EX_CLIENTEDGE};
    case ControlKind::kTextArea:
      return {WC_EDITW,
              kChild | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                  ES_AUTOVSCROLL | ES_AUTOHSCROLL,
              WS_EX_CLIENTEDGE};
    case ControlKind::kProgressBar:
      return {PROGRESS_CLASSW, kChild, 0};
  }
  return {kPanelClass, kChild, 0};
}

// The pages of one tab control, kept by a subclass of its parent, which is
// where the tab control reports a change of tab.
struct TabPages {
  std::vector<HWND> pages;
};

LRESULT CALLBACK TabParentProc(HWND parent, UINT message, WPARAM wparam, LPARAM lparam,
                               UINT_PTR tab_control, DWORD_PTR data) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    // The subclass id is the tab control's handle, so one parent can serve several tab controls,
    // each with its own list of pages.
    if (header->hwndFrom == reinterpret_cast<HWND>(tab_control) && header->code == TCN_SELCHANGE) {
      ShowSelectedTabPage(header->hwndFrom);
    }
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(parent, TabParentProc, tab_control);
    // WM_NCDESTROY reaches the parent after its child windows are gone, so the pages are no longer
    // in use when their list is freed.
    delete reinterpret_cast<TabPages*>(data);
  }
  return DefSubclassProc(parent, message, wparam, lparam);
}

// The tab control holds its pages as a window property too, for
// ShowSelectedTabPage.
constexpr wchar_t kTabPagesProperty[] = L"KitTabPages";

// Creates the list on first use and hooks the tab control's parent at the same time; later calls
// find it through the property. The parent's subclass owns the list, and the property only points
// to it.
TabPages& PagesOf(HWND tab_control) {
  if (auto* pages = static_cast<TabPages*>(GetPropW(tab_control, kTabPagesProperty))) {
    return *pages;
  }
  auto* pages = new TabPages;
  SetPropW(tab_control, kTabPagesProperty, pages);
  SetWindowSubclass(GetParent(tab_control), TabParentProc, reinterpret_cast<UINT_PTR>(tab_control),
                    reinterpret_cast<DWORD_PTR>(pages));
  return *pages;
}

// A caption as a screen reader says it: without the "&" of Alt+letter.
std::wstring WithoutMnemonic(std::wstring_view caption) {
  std::wstring name;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Skips the "&" and keeps what follows: "&Open" becomes "Open" and "A && B" becomes "A & B".
    // An "&" at the very end stays.
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    name += caption[i];
  }
  return name;
}

// The name set through the system's accessibility annotations (it needs COM
// on this thread, UiThread); without them a control keeps the name the
// system finds itself.
void SetAccessibleName(IAccPropServices* services, HWND control,
                       const ControlDescription& description) {
  if (services == nullptr) return;
  // A control without a caption, such as an edit field, is announced by the name in its
  // description.
  const std::wstring name = description.caption.empty() ? std::wstring(description.name)
                                                        : WithoutMnemonic(description.caption);
  services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                           name.c_str());
}

RECT ScaledRect(const FormRect& rect, UINT dpi) {
  const int left = ScaleToDpi(rect.left, dpi);
  const int top = ScaleToDpi(rect.top, dpi);
  // The width is scaled by itself, not the right edge, so equal widths stay equal wherever they
  // stand. At 144 dpi a width of 1 becomes 2 at any left position.
  return {left, top, left + ScaleToDpi(rect.width, dpi), top + ScaleToDpi(rect.height, dpi)};
}

// The text a control's window holds: what it shows, which for an edit, a
// text area and a drop-down list is not their caption; a tab page shows its
// caption on its tab instead.
std::wstring_view WindowTextOf(const ControlDescription& description) {
  switch (description.kind) {
    case ControlKind::kEdit:
    case ControlKind::kTextArea:
      return description.text;
    case ControlKind::kComboList:
    case ControlKind::kTabPage:
      return {};
    default:
      return description.caption;
  }
}

// A drop-down list's items, none picked. The closed box may cut a long
// item; the open list is as wide as the widest item needs, in the box's
// font, with the list's frame, its scroll bar and a little room on either
// side of the text.
void AddItems(HWND combo, std::span<const std::wstring_view> items) {
  const HDC dc = GetDC(combo);
  const HGDIOBJ before =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  for (std::wstring_view item : items) {
    const std::wstring text(item);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    widest = std::max(widest, size.cx);
  }
  SelectObject(dc, before);
  ReleaseDC(combo, dc);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  constexpr int kTextRoom = 4;
  const int list_width = static_cast<int>(widest) + kTextRoom + 2 * GetSystemMetrics(SM_CXEDGE) +
                         GetSystemMetrics(SM_CXVSCROLL);
  // Never narrower than the box itself.
  SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(list_width), 0);
}

// A tab page lies beside its tab control, over the control's display area:
// inside the tab control, its buttons would report to the tab control, which
// tells nobody.
RECT AddTabPage(HWND tab_control, const ControlDescription& page) {
  const std::wstring label(page.caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(label.c_str());
  const auto count = static_cast<int>(SendMessageW(tab_control, TCM_GETITEMCOUNT, 0, 0));
  // Inserting at the current count appends the tab, which keeps tab numbers in step with the order
  // of the pages.
  SendMessageW(tab_control, TCM_INSERTITEMW, count, reinterpret_cast<LPARAM>(&item));
  RECT area;
  GetWindowRect(tab_control, &area);
  // The page will be a child of the tab control's parent, so the screen rectangle is converted to
  // that window's coordinates, as two points. TCM_ADJUSTRECT then takes off the tabs and borders.
  MapWindowPoints(nullptr, GetParent(tab_control), reinterpret_cast<POINT*>(&area), 2);
  SendMessageW(tab_control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return area;
}

// The program's icon (program_icon.h) at the system's size for width and
// height; none if it has no icon.
HICON ProgramIcon(int width_metric, int height_metric) {
  return static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KIT_PROGRAM_ICON), IMAGE_ICON,
                 GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), LR_SHARED));
}

}  // namespace

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &window_class)) return;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
  window_class.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);
}

UINT SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kFormDpi;
}

int ScaleToDpi(int form_pixels, UINT dpi) {
  // MulDiv rounds to the nearest whole number: 75 form pixels at 144 dpi are 112.5 and become 113.
  return MulDiv(form_pixels, static_cast<int>(dpi), kFormDpi);
}

Fonts::~Fonts() {
  // A control does not own the font it was given, so this object must outlive the controls that
  // use its fonts.
  for (const auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT Fonts::Get(FontDescription font) {
  const std::pair key{std::wstring(font.family), font.points};
  if (const auto known = fonts_.find(key); known != fonts_.end()) return known->second;
  LOGFONTW description{};
  // A negative height asks for the height of the characters without the internal leading. 8 points
  // at 96 dpi give 10.67, so -11.
  description.lfHeight = -MulDiv(font.points, static_cast<int>(dpi_), 72);
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = DEFAULT_QUALITY;
  // At most LF_FACESIZE - 1 characters are copied; the zeroed structure supplies the closing null.
  font.family.copy(description.lfFaceName, LF_FACESIZE - 1);
  const HFONT made = CreateFontIndirectW(&description);
  // A failure is not remembered, so the next request tries again.
  if (made != nullptr) fonts_.emplace(key, made);
  return made;
}

bool CreateControls(HWND form, std::span<const ControlDescription> controls, Fonts& fonts,
                    FontDescription form_font) {
  RegisterWindowClass(kPanelClass, PanelProc);
  const UINT dpi = SystemDpi();
  IAccPropServices* services = nullptr;
  CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                   reinterpret_cast<void**>(&services));
  std::map<int, HWND> made{{0, form}};
  bool complete = true;
  for (const ControlDescription& description : controls) {
    const auto parent = made.find(description.parent_id);
    if (parent == made.end()) {
      complete = false;
      break;
    }
    HWND parent_window = parent->second;
    RECT rect = ScaledRect(description.rect, dpi);
    if (description.kind == ControlKind::kTabPage) {
      rect = AddTabPage(parent_window, description);
      parent_window = GetParent(parent_window);
    }
    const WindowKind kind = KindOf(description.kind);
    const std::wstring window_text(WindowTextOf(description));
    // A drop-down list's height is that of its open list; the form gives the
    // closed one.
    const int extra_height = description.kind == ControlKind::kComboList ? ScaleToDpi(200, dpi) : 0;
    const HWND control = CreateWindowExW(
        kind.extended_style, kind.window_class, window_text.c_str(), kind.style, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top + extra_height, parent_window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(description.id)), GetModuleHandleW(nullptr),
        nullptr);
    if (control == nullptr) {
      complete = false;
      break;
    }
    const FontDescription font = description.font.family.empty() ? form_font : description.font;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Get(font)), FALSE);
    SetAccessibleName(services, control, description);
    if (description.kind == ControlKind::kTextArea) SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    if (description.kind == ControlKind::kComboList) AddItems(control, description.items);
    if (description.kind == ControlKind::kTabPage) {
      const HWND tab_control = parent->second;
      PagesOf(tab_control).pages.push_back(control);
      SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      ShowSelectedTabPage(tab_control);
    }
    made[description.id] = control;
  }
  if (services != nullptr) services->Release();
  return complete;
}

HWND FindControl(HWND window, int id) {
  struct Search {
    int id;
    HWND found = nullptr;
  } search{id};
  // The enumeration goes through nested windows too, so controls inside panels and tab pages are
  // found. The first match ends it; without one the result is null.
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(child) != search.id) return TRUE;
        search.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void ShowSelectedTabPage(HWND tab_control) {
  // With no tab selected this is -1, which matches no index, so all pages are hidden.
  const auto selected = SendMessageW(tab_control, TCM_GETCURSEL, 0, 0);
  const std::vector<HWND>& pages = PagesOf(tab_control).pages;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ShowWindow(pages[i], static_cast<LRESULT>(i) == selected ? SW_SHOW : SW_HIDE);
  }
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void AppendText(HWND text_area, std::wstring_view text) {
  const std::wstring copy(text);
  const auto end = static_cast<WPARAM>(GetWindowTextLengthW(text_area));
  // An empty selection at the end turns the replacement into an insertion there. It also drops
  // whatever the user had selected.
  SendMessageW(text_area, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageW(text_area, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(copy.c_str()));
  SendMessageW(text_area, EM_SCROLLCARET, 0, 0);
}

}  // namespace kit::win32
