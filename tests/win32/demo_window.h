// The demo window's control IDs and texts, for the window and the test that
// drives it.
#pragma once

namespace kit::win32::demo {

enum ControlId : int {
  kTopPanel = 100,
  kNameLabel,
  kNameEdit,
  kChoiceList,
  kShowButton,
  kEmptyButton,
  kPages = 110,
  kRowsPage,
  kReportPage,
  kGrid,
  kReport,
  kStatus,
  kProgress,
};

inline constexpr wchar_t kTitle[] = L"Win32-demo";
inline constexpr wchar_t kMessageTitle[] = L"Melding";
inline constexpr wchar_t kConfirmTitle[] = L"Confirm";
inline constexpr wchar_t kConfirmText[] = L"Bestand ledigen";
inline constexpr int kRowCount = 1000000;
inline constexpr const wchar_t* kChoices[] = {L"Bank", L"Domiciliering", L"Thuis", L"Winkel"};

}  // namespace kit::win32::demo
