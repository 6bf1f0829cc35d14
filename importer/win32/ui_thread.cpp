/*
 * Prepares a thread for native windows and COM, then delivers its messages until WM_QUIT.
 */
#include "importer/win32/ui_thread.h"

#include <commctrl.h>
#include <objbase.h>

namespace kit::win32 {

UiThread::UiThread()
    : com_initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC =
      ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS;
  InitCommonControlsEx(&controls);
}

UiThread::~UiThread() {
  // CoUninitialize has to balance each CoInitializeEx that succeeded, S_FALSE for a thread already
  // initialised included, and must not follow one that failed.
  if (com_initialized_) CoUninitialize();
}

int RunMessageLoop(HWND form) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(form, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace kit::win32
