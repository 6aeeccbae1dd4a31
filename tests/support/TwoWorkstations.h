#pragma once
// Two workstations racing on one year file: each is a process of its own
// with its own connection. Each may first do what must come before the race
// (a page loaded); once both are ready they are released in the round's
// order. Whether each side is seen winning is not left to the machine's
// load: as the crash loops spread their kills, rounds are spread over three
// orders (RaceLeadOfRound). In a led round one side runs alone and the other
// is released once it has ended; in a round run together both are released
// at once and each runs its work after a random pause, so the interleavings
// in between are met as well. Header-only: only suites that link the
// database layer include it.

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

enum class RaceLead { Together, First, Second };

// The order of a round: every fourth round led by the first workstation,
// every fourth by the second, the other half run together.
inline RaceLead RaceLeadOfRound(int round) {
    switch (round % 4) {
        case 0: return RaceLead::First;
        case 1: return RaceLead::Second;
        default: return RaceLead::Together;
    }
}

struct Workstation {
    // Runs before the release, on the workstation's connection (may be empty).
    std::function<void(CDaoDatabase&)> before;
    // The work raced; true when it reported success.
    std::function<bool(CDaoDatabase&)> work;
};

// The exit codes of the two: 0 the work reported success, 1 it did not, 3 an
// exception; each is checked to be 0 or 1. Messages are answered with OK.
inline std::array<int, 2> RunTwoWorkstations(const std::string& path, unsigned seed, const Workstation& first,
                                             const Workstation& second, RaceLead lead = RaceLead::Together,
                                             int maxPauseUs = 3000) {
    std::array<int, 2> codes = {-1, -1};
    // gate[c]: closed by the parent to release workstation c.
    int gate[2][2], ready[2];
    if (pipe(gate[0]) != 0 || pipe(gate[1]) != 0 || pipe(ready) != 0) {
        ADD_FAILURE() << "no pipe";
        return codes;
    }
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] != 0) continue;
        close(gate[0][1]);
        close(gate[1][1]);
        close(gate[1 - c][0]);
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
            char byte;
            (void)!read(gate[c][0], &byte, 1);  // released when the parent closes its end
            if (lead == RaceLead::Together) {
                std::mt19937 random(seed * 2 + c);
                usleep(random() % static_cast<unsigned>(maxPauseUs));
            }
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
    close(gate[0][0]);
    close(gate[1][0]);
    const auto reap = [&](int c) {
        int status = 0;
        waitpid(children[c], &status, 0);
        codes[c] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_TRUE(codes[c] == 0 || codes[c] == 1) << codes[c];
    };
    if (lead == RaceLead::Together) {
        close(gate[0][1]);
        close(gate[1][1]);
        reap(0);
        reap(1);
    } else {
        const int leader = lead == RaceLead::First ? 0 : 1;
        close(gate[leader][1]);
        reap(leader);
        close(gate[1 - leader][1]);
        reap(1 - leader);
    }
    return codes;
}

}  // namespace vxtest
