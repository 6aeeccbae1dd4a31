#pragma once
// The desktop session bus as the program's start meets it.
//
//  1. Nothing the program needs lives on the session bus; only Qt's
//     accessibility bridge and its check for a global menu ask for it. When
//     no bus can be reached (no DBUS_SESSION_BUS_ADDRESS and no socket
//     $XDG_RUNTIME_DIR/bus), the bus library would try to start one, running
//     dbus-launch along the whole PATH at every start; the address is then
//     set to "disabled:", which the library refuses at once.
//  2. A given address, or a bus socket in the runtime folder, is left alone.

namespace vx::app {

// Invariant 1; before the Qt application is made. TRUE when the address was set.
bool AvoidSessionBusAutolaunch();

}  // namespace vx::app
