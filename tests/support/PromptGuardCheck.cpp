// Every test binary fails a test whose code shows a prompt (a message box, a
// modal dialog, a chooser) while this process holds a database file's write
// lock: the user would keep every other workstation waiting (PromptGuard.h).
#include <gtest/gtest.h>

#include "platform/base/PromptGuard.h"

namespace {

void FailWhenLocked(const char* kind) {
    if (vx::IsWriteLockHeld()) ADD_FAILURE() << "a " << kind << " was shown while a write transaction was open";
}

const bool g_installed = (vx::SetPromptCheck(&FailWhenLocked), true);

}  // namespace
