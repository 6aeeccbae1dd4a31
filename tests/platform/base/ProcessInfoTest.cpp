/*
 * Checks that two threads report different nonzero ids and that the millisecond tick count
 * advances by at least the time slept.
 */
#include "platform/base/ProcessInfo.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ProcessInfo, ThreadIdsDifferAndTicksAdvance) {
    DWORD main = GetCurrentThreadId();
    DWORD other = 0;
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(main, 0u);
    EXPECT_NE(main, other);
    EXPECT_EQ(GetCurrentThreadId(), main);
    ULONGLONG t0 = GetTickCount64();
    Sleep(20);
    EXPECT_GE(GetTickCount64() - t0, 20u);
}
