/*
 * Shows a real top-level window whose procedure finds its object through the window's user data
 * and appends each button click to a list.
 */
#include "tests/win32/test_form.h"

#include "importer/win32/controls.h"

namespace kit::win32 {

TestForm::TestForm() {
  constexpr wchar_t kFormClass[] = L"KitTestForm";
  RegisterWindowClass(kFormClass, Proc);
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"Testvenster", WS_OVERLAPPEDWINDOW, 5,
                            5, 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  DeliverMessages();
}

// Messages sent during destruction still reach Proc, which is fine because the members outlive
// this body.
TestForm::~TestForm() { DestroyWindow(window_); }

void TestForm::DeliverMessages() {
  MSG message;
  // Peeking returns once the queue is empty, where GetMessageW would block the test.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LRESULT CALLBACK TestForm::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    // Stored this early so that later messages find the object; DefWindowProcW below must still
    // answer, or creation stops.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  } else if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
    if (auto* form = reinterpret_cast<TestForm*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      // For example, wparam 0x00000065 holds BN_CLICKED (0) above and control ID 101 below.
      form->clicks_.push_back(LOWORD(wparam));
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace kit::win32
