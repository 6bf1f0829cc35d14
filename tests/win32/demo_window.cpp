// A small window made of the native window's building blocks, for the
// driver's test and for a look at them: a panel with a label, an edit field,
// a drop-down list and two buttons, tabs with a grid of a million rows and a
// text area, a status line and a progress bar.
//
// "Toon" shows a message box greeting the name typed; "Ledigen" asks
// "Bestand ledigen" and on Yes empties the grid and disables itself. The
// status line says what was picked or answered; the text area starts with
// the working folder and gathers a line per greeting.
#include "tests/win32/demo_window.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <memory>
#include <string>

#include "importer/win32/boxes.h"
#include "importer/win32/controls.h"
#include "importer/win32/ui_thread.h"
#include "importer/win32/virtual_grid.h"
#include "tests/win32/numbered_rows.h"

namespace kit::win32::demo {
namespace {

constexpr ControlDescription kControls[] = {
    {kTopPanel, 0, ControlKind::kPanel, L"PanTop", L"", {0, 0, 440, 41}},
    {kNameLabel, kTopPanel, ControlKind::kLabel, L"LabNaa", L"&Naam", {4, 3, 60, 13}},
    {kNameEdit, kTopPanel, ControlKind::kEdit, L"EdiNaa", L"", {4, 16, 167, 21}},
    {kChoiceList, kTopPanel, ControlKind::kComboList, L"CobWer", L"", {180, 16, 90, 21}},
    {kShowButton, kTopPanel, ControlKind::kButton, L"ButToo", L"&Toon", {280, 13, 60, 25}},
    {kEmptyButton, kTopPanel, ControlKind::kButton, L"ButLed", L"&Ledigen", {350, 13, 75, 25}},
    {kPages, 0, ControlKind::kTabControl, L"PacDem", L"", {0, 41, 440, 240}},
    {kRowsPage, kPages, ControlKind::kTabPage, L"TasRij", L"Rijen", {}},
    {kGrid, kRowsPage, ControlKind::kListView, L"GrdDem", L"", {0, 0, 432, 208}},
    {kReportPage, kPages, ControlKind::kTabPage, L"TasVer", L"Verslag", {}},
    {kReport, kReportPage, ControlKind::kTextArea, L"RicDem", L"", {0, 0, 432, 208}, {L"Arial", 8}},
    {kStatus, 0, ControlKind::kLabel, L"LabSta", L"Klaar", {4, 286, 432, 13}},
    {kProgress, 0, ControlKind::kProgressBar, L"PbaDem", L"", {0, 302, 440, 16}},
};
constexpr FontDescription kFont{L"MS Sans Serif", 8};
constexpr int kClientWidth = 440;
constexpr int kClientHeight = 318;

struct Demo {
  HWND form = nullptr;
  NumberedRows rows{kRowCount};
  std::unique_ptr<VirtualGrid> grid;
};
Demo demo;

std::wstring TextOf(int id) {
  const HWND control = FindControl(demo.form, id);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetStatus(const std::wstring& text) {
  SetWindowTextW(FindControl(demo.form, kStatus), text.c_str());
}

void OnCommand(int id, int code) {
  if (id == kShowButton && code == BN_CLICKED) {
    const std::wstring name = TextOf(kNameEdit);
    ShowMessage(demo.form, MessageKind::kInformation, kMessageTitle, L"Hallo " + name);
    AppendText(FindControl(demo.form, kReport), L"Getoond: " + name + L"\r\n");
    SendMessageW(FindControl(demo.form, kProgress), PBM_STEPIT, 0, 0);
  } else if (id == kEmptyButton && code == BN_CLICKED) {
    if (Confirm(demo.form, kConfirmTitle, kConfirmText)) {
      demo.rows.SetRowCount(0);
      demo.grid->Refresh();
      EnableWindow(FindControl(demo.form, kEmptyButton), FALSE);
      SetStatus(L"Geledigd");
    } else {
      SetStatus(L"Behouden");
    }
  } else if (id == kChoiceList && code == CBN_SELCHANGE) {
    SetStatus(L"Gekozen: " + TextOf(kChoiceList));
  }
}

LRESULT CALLBACK FormProc(HWND form, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_DESTROY:
      demo.grid.reset();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(form, message, wparam, lparam);
  }
}

HWND CreateForm() {
  constexpr wchar_t kFormClass[] = L"KitDemoForm";
  RegisterWindowClass(kFormClass, FormProc);
  const UINT dpi = SystemDpi();
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW & ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  RECT outer{0, 0, ScaleToDpi(kClientWidth, dpi), ScaleToDpi(kClientHeight, dpi)};
  AdjustWindowRectEx(&outer, kStyle, FALSE, WS_EX_CONTROLPARENT);
  return CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, kTitle, kStyle, 5, 5,
                         outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

int Run() {
  UiThread ui_thread;
  Fonts fonts(SystemDpi());
  demo.form = CreateForm();
  if (demo.form == nullptr || !CreateControls(demo.form, kControls, fonts, kFont)) return 1;
  for (const wchar_t* choice : kChoices) {
    SendMessageW(FindControl(demo.form, kChoiceList), CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(choice));
  }
  SendMessageW(FindControl(demo.form, kProgress), PBM_SETSTEP, 10, 0);
  demo.grid = std::make_unique<VirtualGrid>(FindControl(demo.form, kGrid), demo.rows, kTitle);
  wchar_t folder[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, folder);
  AppendText(FindControl(demo.form, kReport), std::wstring(L"Map: ") + folder + L"\r\n");
  ShowWindow(demo.form, SW_SHOW);
  return RunMessageLoop(demo.form);
}

}  // namespace
}  // namespace kit::win32::demo

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return kit::win32::demo::Run(); }
