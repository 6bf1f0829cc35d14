// A top-level window for tests of controls in this process: shown, with the
// clicks of its buttons written down.
#pragma once

#include <windows.h>

#include <vector>

#include "importer/win32/controls.h"

namespace kit::win32 {

// The font of the test forms' controls.
inline constexpr FontDescription kTestFormFont{L"MS Sans Serif", 8};

class TestForm {
 public:
  TestForm();
  ~TestForm();
  TestForm(const TestForm&) = delete;
  TestForm& operator=(const TestForm&) = delete;

  HWND get() const { return window_; }
  // The control IDs of the buttons clicked (BN_CLICKED), in order.
  const std::vector<int>& Clicks() const { return clicks_; }

  // Delivers the messages waiting for this thread, as a message loop would.
  static void DeliverMessages();

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND window_;
  std::vector<int> clicks_;
};

}  // namespace kit::win32
