/*
 * Checks that the clipboard functions forward to an installed table of callbacks and fail quietly
 * while there is none. The test starts without a port, installs one, calls through it and removes
 * it again, so the global state is left as it was found.
 */
#include "platform/base/ClipboardPort.h"

#include <gtest/gtest.h>

namespace {
// Counts the open, empty and close callbacks, which capture nothing and so need a variable outside
// the test.
int g_calls = 0;
}

TEST(ClipboardPort, CallsReachTheInstalledPortAndFailWithoutOne) {
    // Starts filled to show that a failed read clears the caller's buffer.
    std::string block = "stale";
    EXPECT_EQ(vx::GetClipboardPort(), nullptr);
    EXPECT_FALSE(vx::ClipboardOpen(nullptr));
    EXPECT_FALSE(vx::ClipboardSetData(1, "x"));
    EXPECT_FALSE(vx::ClipboardGetData(1, block));
    EXPECT_TRUE(block.empty());
    vx::ClipboardEmpty();
    vx::ClipboardClose();

    // Static because the port is held by address: SetClipboardPort later returns this same
    // pointer.
    static const vx::ClipboardPort port = {
        [](CWnd*) { return ++g_calls > 0; },
        [] { ++g_calls; },
        [] { ++g_calls; },
        [](UINT format, const std::string& b) { return format == 7 && b == "in"; },
        [](UINT format, std::string& b) {
            b = "out";
            return format == 7;
        },
        [] { return U'\xD55C'; },
    };
    EXPECT_EQ(vx::SetClipboardPort(&port), nullptr);
    EXPECT_TRUE(vx::ClipboardOpen(nullptr));
    vx::ClipboardEmpty();
    vx::ClipboardClose();
    EXPECT_EQ(g_calls, 3);
    EXPECT_TRUE(vx::ClipboardSetData(7, "in"));
    EXPECT_TRUE(vx::ClipboardGetData(7, block));
    EXPECT_EQ(block, "out");
    EXPECT_EQ(vx::ClipboardForeignTextCharacter(), U'\xD55C');
    EXPECT_EQ(vx::SetClipboardPort(nullptr), &port);
    EXPECT_EQ(vx::ClipboardForeignTextCharacter(), U'\0');
}
