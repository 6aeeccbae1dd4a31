/*
 * Forks a child per round, kills it after a random delay and counts whether a byte arrived on a
 * pipe before it died. Preparing and checking stay in the parent, on either side of the child's
 * life. The seed fixes the sequence of delays, not the point the work has reached when killed.
 */
#include "support/CrashLoop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace vxtest {

CrashLoopTally RunCrashLoop(const std::string& folder, const CrashLoopOptions& options,
                            const std::function<void(const std::string&, int)>& prepare,
                            const std::function<void(const std::string&)>& work,
                            const std::function<void(const std::string&, int, bool)>& check) {
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> delay(options.minDelayUs, options.maxDelayUs);
    CrashLoopTally tally;
    for (int round = 0; round < options.loops; ++round) {
        const std::string path = folder + "/crash" + std::to_string(round) + ".db";
        prepare(path, round);
        int done[2];
        if (pipe(done) != 0) break;
        const pid_t child = fork();
        if (child == 0) {
            close(done[0]);
            try {
                work(path);
            } catch (...) {
                // _exit skips the static destructors copied from the parent. No byte was sent, so
                // a throw counts as interrupted.
                _exit(3);
            }
            const char byte = 1;
            if (write(done[1], &byte, 1) != 1) _exit(2);
            for (;;) pause();
        }
        close(done[1]);
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping first means the child has ended before its file is checked.
        waitpid(child, &status, 0);
        char byte = 0;
        fcntl(done[0], F_SETFL, O_NONBLOCK);
        const bool finished = read(done[0], &byte, 1) == 1;
        close(done[0]);
        finished ? ++tally.finished : ++tally.interrupted;
        check(path, round, finished);
    }
    return tally;
}

}  // namespace vxtest
