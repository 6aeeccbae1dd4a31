// The start leaves the session bus alone where one can be reached and keeps
// the bus library from starting one where none can.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "main/SessionBus.h"
#include "support/TempDir.h"

namespace {

// Sets or unsets an environment variable for the test's life.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string Address() {
    const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return a ? a : "<unset>";
}

TEST(SessionBus, OnlyAnUnreachableBusIsDisabled) {
    vxtest::TempDir runtime;
    {
        // No address, no socket: the library would start a bus.
        EnvVar address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        EnvVar folder("XDG_RUNTIME_DIR", runtime.path());
        EXPECT_TRUE(vx::app::AvoidSessionBusAutolaunch());
        EXPECT_EQ(Address(), "disabled:");
    }
    {
        // A given address is the user's.
        EnvVar address("DBUS_SESSION_BUS_ADDRESS", std::string("unix:path=/run/user/1000/bus"));
        EnvVar folder("XDG_RUNTIME_DIR", runtime.path());
        EXPECT_FALSE(vx::app::AvoidSessionBusAutolaunch());
        EXPECT_EQ(Address(), "unix:path=/run/user/1000/bus");
    }
    {
        // The user's bus socket in the runtime folder: the library finds it itself.
        const std::string socketPath = runtime.path() + "/bus";
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        EnvVar address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        EnvVar folder("XDG_RUNTIME_DIR", runtime.path());
        EXPECT_FALSE(vx::app::AvoidSessionBusAutolaunch());
        EXPECT_EQ(Address(), "<unset>");
        close(fd);
    }
}

}  // namespace
