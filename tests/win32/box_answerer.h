// Answers, from a thread of its own, the next message box of this process
// with that title, for tests of code that shows one and waits for it.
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

 private:
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  std::wstring text_;
  bool answered_ = false;
  std::thread thread_;
};

}  // namespace kit::win32
