#include "importer/gui/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kit {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The bus libdbus itself looks for when DBUS_SESSION_BUS_ADDRESS is not set:
// a socket of the user's at $XDG_RUNTIME_DIR/bus.
bool UserBusExists() {
  if (!IsSet("XDG_RUNTIME_DIR")) return false;
  const std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
         status.st_uid == ::getuid();
}

}  // namespace

void KeepDBusFromStartingASessionBus() {
  // libdbus takes an empty address for no address, and then autolaunches.
  if (IsSet("DBUS_SESSION_BUS_ADDRESS") || UserBusExists()) return;
  // "disabled:" names no transport libdbus knows: Qt's connection fails at
  // once ("Unknown address type") instead of autolaunching a bus.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace kit
