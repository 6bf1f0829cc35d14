// An Xvfb server of the test's own, for the tests that run travin on a real
// X display.
#pragma once

#include <sys/types.h>

#include <string>

namespace kit::testing {

// An Xvfb server on a display number it picks itself; display() is empty
// where it could not be started. Ended with the object.
class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  const std::string& display() const { return display_; }
  // Waits until some program shows a window on the display (there is no
  // window manager: a top-level window is a child of the root window).
  // False when none is shown within timeout_ms.
  bool WaitForAWindow(int timeout_ms) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace kit::testing
