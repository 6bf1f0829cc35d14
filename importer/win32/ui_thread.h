// The thread that owns a native window: what it must set up before the first
// control is made, and the loop that delivers its input.
#pragma once

#include <windows.h>

namespace kit::win32 {

// For the thread's life: the common controls (version 6, through the
// program's manifest, common_controls.rc) and a single-threaded COM
// apartment, which the folder dialog and the controls' accessible names need.
class UiThread {
 public:
  UiThread();
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

 private:
  bool com_initialized_;
};

// Delivers messages until WM_QUIT and returns its exit code. Keys go to the
// form as in a dialog first (IsDialogMessageW): Tab and Shift+Tab move
// between controls, Alt+letter picks the control of that mnemonic, arrows
// move between tabs and items.
int RunMessageLoop(HWND form);

}  // namespace kit::win32
