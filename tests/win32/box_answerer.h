// Answers, from a thread of its own, the next message box of this process
// with that title, for tests of code that shows one and waits for it; it
// notes the box's text and icon first.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

#include "tests/win32/driver.h"

namespace kit::win32 {

class BoxAnswerer {
 public:
  BoxAnswerer(std::wstring title, int button)
      : thread_([this, title = std::move(title), button] {
          HWND box = nullptr;
          driver::WaitUntil([&] {
            return (box = driver::FindTopWindow(GetCurrentProcessId(), L"#32770", title)) !=
                   nullptr;
          });
          if (box == nullptr) return;
          text_ = driver::BoxText(box);
          icon_ = IconOf(box);
          answered_ = driver::AnswerBox(box, button);
        }) {}
  ~BoxAnswerer() { Join(); }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  // Waits for the answer; whether the box was there and went, and its text.
  bool Answered() {
    Join();
    return answered_;
  }
  const std::wstring& Text() {
    Join();
    return text_;
  }
  // The icon the box showed; nullptr when it showed none.
  HICON Icon() {
    Join();
    return icon_;
  }

 private:
  static HICON IconOf(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
        return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    }
    return nullptr;
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  std::wstring text_;
  HICON icon_ = nullptr;
  bool answered_ = false;
  std::thread thread_;
};

}  // namespace kit::win32
