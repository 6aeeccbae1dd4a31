/*
 * Keeps two independent hooks, a lock probe and a prompt check. Each is loaded once into a local,
 * so the null test and the call use the same pointer.
 */
#include "platform/base/PromptGuard.h"

#include <atomic>

namespace vx {
namespace {

std::atomic<WriteLockProbe> g_probe{nullptr};
std::atomic<PromptCheck> g_check{nullptr};

}  // namespace

void SetWriteLockProbe(WriteLockProbe probe) { g_probe.store(probe); }

bool IsWriteLockHeld() {
    const WriteLockProbe probe = g_probe.load();
    return probe && probe();
}

PromptCheck SetPromptCheck(PromptCheck check) { return g_check.exchange(check); }

void NotePrompt(const char* kind) {
    if (const PromptCheck check = g_check.load()) check(kind);
}

}  // namespace vx
