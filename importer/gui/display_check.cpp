/*
 * Decides from the environment, and if need be from a trial X connection closed again at once,
 * whether a window can be opened.
 */
#include "importer/gui/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace kit {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty text counts as not set.
  return value != nullptr && *value != '\0';
}

// The way Qt's X platform plugin connects: to the display named in DISPLAY,
// with its authorization.
bool AcceptsAConnection(const char* display) {
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  // xcb_connect returns an object even when it fails, so it is released in both cases.
  xcb_disconnect(connection);
  return connected;
}

constexpr char kHowToGetOne[] = ": run travin in a desktop session or over ssh -X";

}  // namespace

std::optional<std::string> MissingDisplay() {
  if (IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY")) return std::nullopt;
  if (!IsSet("DISPLAY"))
    return std::string(
               "its window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set") +
           kHowToGetOne;
  const char* display = std::getenv("DISPLAY");
  // With DISPLAY at ":9" and no server there, the message names ":9".
  if (AcceptsAConnection(display)) return std::nullopt;
  return "its window needs a display, and the display " + std::string(display) +
         " (DISPLAY) cannot be reached" + kHowToGetOne;
}

}  // namespace kit
