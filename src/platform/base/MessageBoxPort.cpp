/*
 * Routes a message box to the installed handler, or works out an answer from the type bits when
 * there is none. NotePrompt is called first, so an installed check runs even when no handler will
 * show anything.
 */
#include "platform/base/MessageBoxPort.h"

#include <atomic>

#include "platform/base/PromptGuard.h"

namespace vx {

namespace {

std::atomic<MessageBoxHandler> g_handler{nullptr};

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) { return g_handler.exchange(handler); }

int ShowMessageBox(const CString& text, UINT type) {
    NotePrompt("message box");
    MessageBoxHandler handler = g_handler.load();
    return handler ? handler(text, type) : DefaultMessageBoxAnswer(type);
}

int DefaultMessageBoxAnswer(UINT type) {
    // For 0x104 the index is 1 and the answer kIdNo; an index past the box's buttons falls back to
    // the first.
    const unsigned button = (type & 0xF00) >> 8;  // 0 first, 1 second, 2 third
    auto pick = [button](std::initializer_list<int> answers) {
        return button < answers.size() ? answers.begin()[button] : answers.begin()[0];
    };
    switch (type & 0xF) {
        case 0x1: return pick({kIdOk, kIdCancel});
        case 0x2: return pick({kIdAbort, kIdRetry, kIdIgnore});
        case 0x3: return pick({kIdYes, kIdNo, kIdCancel});
        case 0x4: return pick({kIdYes, kIdNo});
        case 0x5: return pick({kIdRetry, kIdCancel});
        default: return kIdOk;
    }
}

}  // namespace vx
