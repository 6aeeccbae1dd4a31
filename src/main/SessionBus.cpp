#include "main/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace vx::app {

bool AvoidSessionBusAutolaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return false;
    // The bus library's own place for the user's bus, tried before it would start one.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        return false;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return true;
}

}  // namespace vx::app
