#pragma once
// A crash loop: work that must leave a database either as it was or as it
// should be after the work, whatever instant the process dies at. Each round
// prepares a fresh file in this process, forks a child that runs the work on
// its own connections, kills the child with SIGKILL after a random delay (the
// work may have finished, be half-way, or not have begun), then checks the
// file the child left. The child signals through a pipe when the work has
// ended, so the check knows whether it must see the whole work.
//
// Rules for the callbacks: prepare and check close every database they open
// (the child must not inherit a connection); work opens its own, in a
// workspace of its own, and never uses the test framework.

#include <functional>
#include <string>

namespace vxtest {

struct CrashLoopOptions {
    int loops = 50;
    unsigned seed = 20240101;
    int minDelayUs = 0;      // the kill comes between these two delays after the fork
    int maxDelayUs = 20000;
};

struct CrashLoopTally {
    int finished = 0;    // rounds whose work had ended before the kill
    int interrupted = 0; // rounds killed before the work ended
};

// prepare(path, round) makes the file; work(path) runs in the child; check(path, round, finished).
CrashLoopTally RunCrashLoop(const std::string& folder, const CrashLoopOptions& options,
                            const std::function<void(const std::string&, int)>& prepare,
                            const std::function<void(const std::string&)>& work,
                            const std::function<void(const std::string&, int, bool)>& check);

}  // namespace vxtest
