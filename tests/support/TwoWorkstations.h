#pragma once
// Two workstations released together on one year file: each is a process of
// its own with its own connection. Each may first do what must come before
// the race (a page loaded); once both are ready they are released at once
// and, after a random pause, run their work. Header-only: only suites that
// link the database layer include it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <random>
#include <string>

#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"

namespace vxtest {

struct Workstation {
    // Runs before the release, on the workstation's connection (may be empty).
    std::function<void(CDaoDatabase&)> before;
    // The work raced; true when it reported success.
    std::function<bool(CDaoDatabase&)> work;
};

// The exit codes of the two: 0 the work reported success, 1 it did not, 3 an
// exception; each is checked to be 0 or 1. Messages are answered with OK.
inline std::array<int, 2> RunTwoWorkstations(const std::string& path, unsigned seed, const Workstation& first,
                                             const Workstation& second, int maxPauseUs = 3000) {
    std::array<int, 2> codes = {-1, -1};
    int gate[2], ready[2];
    if (pipe(gate) != 0 || pipe(ready) != 0) {
        ADD_FAILURE() << "no pipe";
        return codes;
    }
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] != 0) continue;
        close(gate[1]);
        close(ready[0]);
        int code = 3;
        try {
            vx::SetMessageBoxHandler([](const CString&, unsigned) { return 1; });
            CDaoWorkspace ws;
            CDaoDatabase d(&ws);
            d.Open(path.c_str());
            d.SetQueryTimeout(30);
            const Workstation& self = c == 0 ? first : second;
            if (self.before) self.before(d);
            char done = 1;
            if (write(ready[1], &done, 1) != 1) _exit(3);
            close(ready[1]);
            std::mt19937 random(seed * 2 + c);
            char byte;
            (void)!read(gate[0], &byte, 1);  // released when the parent closes the pipe
            usleep(random() % static_cast<unsigned>(maxPauseUs));
            code = self.work(d) ? 0 : 1;
            d.Close();
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    // A workstation that fails before it is ready closes its end too: no wait is endless.
    close(ready[1]);
    for (int c = 0; c < 2; ++c) {
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
    }
    close(ready[0]);
    close(gate[0]);
    close(gate[1]);
    for (int c = 0; c < 2; ++c) {
        int status = 0;
        waitpid(children[c], &status, 0);
        codes[c] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_TRUE(codes[c] == 0 || codes[c] == 1) << codes[c];
    }
    return codes;
}

}  // namespace vxtest
