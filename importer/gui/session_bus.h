// travin uses no D-Bus services, but Qt asks for the session bus on X11. Where
// there is none, libdbus starts one for it (dbus-launch and a dbus-daemon),
// and that bus outlives travin.
#pragma once

namespace kit {

// REQUIRES no QApplication yet. Where DBUS_SESSION_BUS_ADDRESS names no bus
// and the user has no bus at $XDG_RUNTIME_DIR/bus either, sets it to an
// address that libdbus refuses, so that it starts no bus of its own. A
// session bus that exists is used as before.
void KeepDBusFromStartingASessionBus();

}  // namespace kit
