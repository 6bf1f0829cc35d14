// Whether travin has a display for its window. Without one, Qt's platform
// plugin prints several lines and aborts the program (SIGABRT, a core dump);
// travin looks first and says so in one line instead.
#pragma once

#include <optional>
#include <string>

namespace kit {

// REQUIRES no QApplication yet. Nothing when Qt is to find the display
// itself: a platform chosen in QT_QPA_PLATFORM (offscreen, vnc, ...), a
// Wayland display, or an X display in DISPLAY that accepts a connection.
// Otherwise why there is no display, in one line that says how to get one.
std::optional<std::string> MissingDisplay();

}  // namespace kit
