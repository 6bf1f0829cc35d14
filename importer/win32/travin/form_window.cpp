#include "form_window.h"

#include <commctrl.h>

#include <string>

#include "boxes.h"
#include "file_names.h"
#include "form_table.h"
#include "help_text.h"
#include "legacy_wide.h"
#include "printing.h"
#include "ui_thread.h"
#include "window_layout.h"

namespace kit::travin {
namespace {

constexpr wchar_t kFormClass[] = L"KitTravinForm";
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW & ~(WS_MAXIMIZEBOX | WS_THICKFRAME);

const std::wstring& MessageTitle() {
  static const std::wstring title = LegacyWide(layout::kMessageCaption);
  return title;
}

}  // namespace

FormWindow::FormWindow(MardoDatabase& database)
    : database_(database), grids_(database), fonts_(win32::SystemDpi()) {}

FormWindow::~FormWindow() {
  grid_views_.clear();
  if (form_ != nullptr) DestroyWindow(form_);
}

bool FormWindow::Create() {
  win32::RegisterWindowClass(kFormClass, Procedure);
  const layout::Window& layout = layout::TheWindow();
  const UINT dpi = win32::SystemDpi();
  RECT outer{0, 0, win32::ScaleToDpi(layout.client_width, dpi),
             win32::ScaleToDpi(layout.client_height, dpi)};
  AdjustWindowRectEx(&outer, kFormStyle, FALSE, WS_EX_CONTROLPARENT);
  const std::wstring title = LegacyWide(layout.caption);
  form_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, title.c_str(), kFormStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                          nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (form_ == nullptr ||
      !win32::CreateControls(form_, TheFormTable().controls(), fonts_, TheFormTable().font()))
    return false;
  FitPages();
  FillPickLists();
  std::wstring help;
  for (const char* line : HelpLines()) {
    if (!help.empty()) help += L"\r\n";
    help += LegacyWide(line);
  }
  SetWindowTextW(Control(layout.help_tab.area_name), help.c_str());
  MakeGrids();
  workbench_ = std::make_unique<Workbench>(database_, grids_, *this, *this, *this);
  ConnectButtons();
  ShowTab(layout.help_tab.page_name);
  return true;
}

int FormWindow::Run() {
  ShowWindow(form_, SW_SHOW);
  UpdateWindow(form_);
  workbench_->OnShown();
  return win32::RunMessageLoop(form_);
}

LRESULT CALLBACK FormWindow::Procedure(HWND form, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(form, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(form, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
      if (window != nullptr && HIWORD(wparam) == BN_CLICKED) {
        const auto click = window->clicks_.find(LOWORD(wparam));
        if (click != window->clicks_.end()) click->second();
      }
      return 0;
    case WM_DESTROY:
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

void FormWindow::FitPages() {
  const layout::Window& layout = layout::TheWindow();
  const auto fit = [&](const char* page_name, const char* area_name) {
    const int page_id = ControlId(page_name);
    RECT page;
    GetClientRect(win32::FindControl(form_, page_id), &page);
    const HWND panel = win32::FindControl(form_, page_id + kPanelAfterPage);
    RECT panel_rect;
    GetWindowRect(panel, &panel_rect);
    const int panel_height = panel_rect.bottom - panel_rect.top;
    MoveWindow(panel, 0, 0, page.right, panel_height, FALSE);
    MoveWindow(Control(area_name), 0, panel_height, page.right, page.bottom - panel_height, FALSE);
  };
  for (const layout::KindTab& tab : layout.kind_tabs) fit(tab.page_name, tab.grid.name);
  fit(layout.report_tab.page_name, layout.report_tab.area_name);
  fit(layout.help_tab.page_name, layout.help_tab.area_name);
}

void FormWindow::FillPickLists() {
  const layout::Window& layout = layout::TheWindow();
  for (const layout::PickList* list : {&layout.where, &layout.when}) {
    const HWND combo = Control(list->name);
    for (std::string_view item : list->items) {
      const std::wstring text = LegacyWide(item);
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

void FormWindow::MakeGrids() {
  for (const layout::KindTab& tab : layout::TheWindow().kind_tabs)
    grid_views_.push_back(
        std::make_unique<TableGrid>(Control(tab.grid.name), grids_.Of(tab.kind), MessageTitle()));
}

void FormWindow::ConnectButtons() {
  const layout::Window& layout = layout::TheWindow();
  Workbench& bench = *workbench_;
  for (const layout::KindTab& tab : layout.kind_tabs) {
    const RecordKind kind = tab.kind;
    clicks_[ControlId(tab.import.name)] = [&bench, kind] { bench.OnImportClicked(kind); };
    clicks_[ControlId(tab.empty.name)] = [&bench, kind] { bench.OnEmptyClicked(kind); };
    if (InfoOf(kind).check)
      clicks_[ControlId(tab.check.name)] = [&bench, kind] { bench.OnCheckClicked(kind); };
  }
  clicks_[ControlId(layout.import_all.name)] = [&bench] { bench.OnImportAllClicked(); };
  clicks_[ControlId(layout.report_tab.print.name)] = [&bench] { bench.OnPrintReportClicked(); };
  clicks_[ControlId(layout.help_tab.print.name)] = [&bench] { bench.OnPrintHelpClicked(); };
}

// --- WindowView -------------------------------------------------------------

void FormWindow::MoveTo(int left, int top) {
  SetWindowPos(form_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetButtonEnabled(const char* button, bool enabled) {
  EnableWindow(Control(button), enabled ? TRUE : FALSE);
}

void FormWindow::ShowTab(const char* page) {
  const int id = ControlId(page);
  const HWND tabs = Control(layout::TheWindow().tabs_name);
  // The pages are the tab control's, in the order of their control IDs.
  int index = 0;
  for (const win32::ControlDescription& control : TheFormTable().controls()) {
    if (control.kind != win32::ControlKind::kTabPage) continue;
    if (control.id == id) break;
    ++index;
  }
  SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  win32::ShowSelectedTabPage(tabs);
}

std::string FormWindow::FieldText(const char* edit) const {
  return LegacyBytes(win32::WindowText(Control(edit)));
}

std::string FormWindow::FieldPath(const char* edit) const {
  // The kit names files in UTF-8 on Windows (file_names.h).
  return Utf8FromWideShown(win32::WindowText(Control(edit)));
}

int FormWindow::PickedIndex(const char* list) const {
  return static_cast<int>(SendMessageW(Control(list), CB_GETCURSEL, 0, 0));
}

void FormWindow::ShowMessage(std::string_view text) {
  win32::ShowMessage(form_, MessageTitle(), BoxLineBreaks(LegacyWide(text)));
}

bool FormWindow::Confirm(std::string_view title, std::string_view question) {
  return win32::Confirm(form_, LegacyWide(title), BoxLineBreaks(LegacyWide(question)));
}

bool FormWindow::PrintArea(const char* area, std::string_view title) {
  std::optional<win32::PrinterDc> printer = win32::ChoosePrinter(form_);
  if (!printer) return true;
  const HWND text_area = Control(area);
  std::wstring text = win32::WindowText(text_area);
  std::erase(text, L'\r');
  const bool report = std::string_view(area) == layout::TheWindow().report_tab.area_name;
  const layout::Font& font = report ? layout::TheWindow().report_font : layout::TheWindow().font;
  const std::wstring family = LegacyWide(font.family);
  return win32::PrintText(printer->get(), LegacyWide(title), Utf8FromWideShown(text),
                          {family, font.point_size});
}

// --- ReportView and ProgressBar ----------------------------------------------

void FormWindow::AppendLines(std::string_view lines) {
  const HWND area = Control(layout::TheWindow().report_tab.area_name);
  std::wstring text = GetWindowTextLengthW(area) > 0 ? L"\r\n" : L"";
  for (wchar_t c : LegacyWide(lines)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  win32::AppendText(area, text);
}

void FormWindow::Show(int minimum, int maximum, int value) {
  const HWND bar = Control(layout::TheWindow().progress_bar_name);
  SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

bool FormWindow::PaintNow() {
  const HWND bar = Control(layout::TheWindow().progress_bar_name);
  if (!IsWindowVisible(bar)) return false;
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return true;
}

}  // namespace kit::travin
