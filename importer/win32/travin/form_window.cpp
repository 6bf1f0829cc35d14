/*
 * Runs the main window and carries out what the workbench asks of it. Create makes the form, its
 * controls from the form table, the grids and then the workbench; Run, which needs a successful
 * Create, shows the form and delivers messages until it closes. A button click goes from the
 * window procedure through the table's ID lookup to the workbench, which answers through the view,
 * report and progress methods here. These look their controls up by ID at each use, and convert
 * between the system's UTF-16 and the kit's code page 850 or UTF-8.
 */
#include "importer/win32/travin/form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "importer/app/window_layout.h"
#include "importer/win32/boxes.h"
#include "importer/win32/gdi_printing.h"
#include "importer/win32/travin/form_table.h"
#include "importer/win32/travin/legacy_wide.h"
#include "importer/win32/ui_thread.h"
#include "transfer/file_names.h"

namespace kit::travin {
namespace {

constexpr wchar_t kFormClass[] = L"KitTravinForm";
// Without a sizing border or maximize box the client area keeps its size, which matters because
// the controls are laid out once, in Create, and the procedure handles no WM_SIZE.
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW & ~(WS_MAXIMIZEBOX | WS_THICKFRAME);

const std::wstring& MessageTitle() {
  static const std::wstring title = LegacyWide(layout::kMessageCaption);
  return title;
}

}  // namespace

FormWindow::FormWindow(MardoDatabase& database)
    : database_(database), grids_(database), fonts_(win32::SystemDpi()) {}

FormWindow::~FormWindow() {
  // The grids go first, since DestroyWindow also destroys the list views they work on. form_ is
  // already null if the user closed the window, so it is not destroyed twice.
  grid_views_.clear();
  if (form_ != nullptr) DestroyWindow(form_);
}

bool FormWindow::Create() {
  win32::RegisterWindowClass(kFormClass, Procedure);
  const layout::Window& layout = layout::TheWindow();
  const UINT dpi = win32::SystemDpi();
  RECT outer{0, 0, win32::ScaleToDpi(layout.client_width, dpi),
             win32::ScaleToDpi(layout.client_height, dpi)};
  // Grows the wanted client area by the caption and borders. Left and top turn negative, hence the
  // differences below: 0 to 600 with borders of 8 becomes -8 to 608, a width of 616.
  AdjustWindowRectEx(&outer, kFormStyle, FALSE, WS_EX_CONTROLPARENT);
  const std::wstring title = LegacyWide(layout.caption);
  form_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, title.c_str(), kFormStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                          nullptr, nullptr, GetModuleHandleW(nullptr), this);
  // If only the controls fail, form_ stays set and the destructor destroys the window.
  if (form_ == nullptr ||
      !win32::CreateControls(form_, TheFormTable().controls(), fonts_, TheFormTable().font()))
    return false;
  // The order counts: the pages can be measured only once the controls exist, and the workbench is
  // handed the grids and this window, so it comes after both.
  FitPages();
  MakeGrids();
  workbench_ = std::make_unique<Workbench>(database_, grids_, *this, *this, *this);
  ShowTab(TheFormTable().start_page());
  return true;
}

int FormWindow::Run() {
  ShowWindow(form_, SW_SHOW);
  // Paints the window at once, so that it is already drawn while OnShown works and no messages are
  // being delivered yet.
  UpdateWindow(form_);
  workbench_->OnShown();
  return win32::RunMessageLoop(form_);
}

LRESULT CALLBACK FormWindow::Procedure(HWND form, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE brings the pointer that Create passed as the last argument of CreateWindowExW.
  // Some messages arrive before it, so the pointer can still be null below. The message then goes
  // on to DefWindowProcW, whose result lets the creation continue.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(form, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(form, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      // The high word is the notification, the low word the control ID. BN_CLICKED is 0, which
      // other commands can carry too; ButtonOf returns nullptr for an ID that is no button's.
      if (window != nullptr && HIWORD(wparam) == BN_CLICKED) {
        if (const layout::Button* button = TheFormTable().ButtonOf(LOWORD(wparam)))
          window->workbench_->OnClicked(*button);
      }
      return 0;
    case WM_DESTROY:
      // Also reached from the destructor's DestroyWindow. The quit message is what ends the loop
      // in Run.
      if (window != nullptr) window->form_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(form, message, wparam, lparam);
  }
}

HWND FormWindow::Control(const char* name) const {
  return win32::FindControl(form_, ControlId(name));
}

// The table could only estimate a page's size, so the real one is measured here. On a page of 600
// by 400 with a panel 50 high, the panel becomes 600 wide and the grid or area 600 by 350,
// starting at 50.
void FormWindow::FitPages() {
  for (const FormTable::PageControls& controls : TheFormTable().pages()) {
    RECT page;
    GetClientRect(win32::FindControl(form_, controls.page_id), &page);
    const HWND panel = win32::FindControl(form_, controls.panel_id);
    RECT panel_rect;
    GetWindowRect(panel, &panel_rect);
    const int panel_height = panel_rect.bottom - panel_rect.top;
    MoveWindow(panel, 0, 0, page.right, panel_height, FALSE);
    MoveWindow(win32::FindControl(form_, controls.filler_id), 0, panel_height, page.right,
               page.bottom - panel_height, FALSE);
  }
}

void FormWindow::MakeGrids() {
  // Each grid needs its presenter for as long as it lives; grids_ is declared before grid_views_
  // and so is destroyed after it.
  for (const layout::KindTab& tab : layout::TheWindow().kind_tabs)
    grid_views_.push_back(
        std::make_unique<TableGrid>(Control(tab.grid.name), grids_.Of(tab.kind), MessageTitle()));
}

// --- WindowView -------------------------------------------------------------

void FormWindow::MoveTo(int left, int top) {
  SetWindowPos(form_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetButtonEnabled(const layout::Button& button, bool enabled) {
  EnableWindow(ControlOf(button), enabled ? TRUE : FALSE);
}

void FormWindow::ShowTab(const layout::Page& page) {
  const FormTable& table = TheFormTable();
  const HWND tabs = win32::FindControl(form_, table.page_control_id());
  // The pages are the tab control's, in the walk's order.
  const std::vector<FormTable::PageControls>& pages = table.pages();
  const auto shown = std::find_if(pages.begin(), pages.end(),
                                  [&page](const auto& controls) { return controls.page == &page; });
  if (shown == pages.end()) return;
  // The index in pages() is the tab's index. TCM_SETCURSEL sends no selection notification, so the
  // page itself has to be switched by the call after it.
  SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(shown - pages.begin()), 0);
  win32::ShowSelectedTabPage(tabs);
}

Cp850Text FormWindow::FieldText(const layout::Edit& edit) const {
  // A character that code page 850 lacks becomes "?" here, which is why paths are read through
  // FieldPath.
  return Cp850Text(LegacyBytes(win32::WindowText(ControlOf(edit))));
}

std::string FormWindow::FieldPath(const layout::Edit& edit) const {
  // The kit names files in UTF-8 on Windows (file_names.h).
  return Utf8FromWideShown(win32::WindowText(ControlOf(edit)));
}

int FormWindow::PickedIndex(const layout::PickList& list) const {
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is picked.
  return static_cast<int>(SendMessageW(ControlOf(list), CB_GETCURSEL, 0, 0));
}

void FormWindow::ShowMessage(MessageKind kind, const Utf8String& text) {
  win32::ShowMessage(form_, kind, MessageTitle(), BoxLineBreaks(Wide(text)));
}

bool FormWindow::Confirm(const Cp850Text& title, const Cp850Text& question) {
  return win32::Confirm(form_, Wide(title), BoxLineBreaks(Wide(question)));
}

bool FormWindow::PrintArea(const layout::TextTab& area, const Cp850Text& title) {
  std::optional<win32::PrinterDc> printer = win32::ChoosePrinter(form_);
  // A user who chooses no printer has not met a failure, so this counts as success.
  if (!printer) return true;
  const HWND text_area = ControlOf(area);
  std::wstring text = win32::WindowText(text_area);
  std::erase(text, L'\r');
  return win32::PrintText(printer->get(), Wide(title), Utf8FromWideShown(text),
                          TheFormTable().FontOf(area));
}

// --- ReportView and ProgressBar ----------------------------------------------

void FormWindow::AppendLines(const Cp850Text& lines) {
  const HWND area = ControlOf(layout::TheWindow().report_tab);
  // The break goes before the new lines, not after them, so the area never ends in a blank line of
  // this method's making. "a\nb" is added to an empty area as "a\r\nb", and to a filled one as
  // "\r\na\r\nb".
  std::wstring text = GetWindowTextLengthW(area) > 0 ? L"\r\n" : L"";
  for (wchar_t c : Wide(lines)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  win32::AppendText(area, text);
}

void FormWindow::Show(int minimum, int maximum, int value) {
  const HWND bar = win32::FindControl(form_, TheFormTable().progress_bar_id());
  // The range is set before the position because the bar limits a position to its current range.
  SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

bool FormWindow::PaintNow() {
  const HWND bar = win32::FindControl(form_, TheFormTable().progress_bar_id());
  if (!IsWindowVisible(bar)) return false;
  // RDW_UPDATENOW paints before the call returns, so progress shows even while no messages are
  // being delivered.
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return true;
}

}  // namespace kit::travin
