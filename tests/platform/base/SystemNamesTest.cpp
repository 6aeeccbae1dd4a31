/*
 * Checks the computer and user name calls. The size goes in as the buffer's capacity and comes
 * back as the length without the terminator, or, when the user name doesn't fit, as the capacity
 * needed.
 */
#include "platform/base/SystemNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(SystemNames, ComputerNameFitsTheShortBufferAndHasNoDomain) {
    char buf[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof buf;
    ASSERT_TRUE(GetComputerName(buf, &size));
    EXPECT_EQ(size, std::strlen(buf));
    EXPECT_LE(size, MAX_COMPUTERNAME_LENGTH);
    EXPECT_EQ(std::strchr(buf, '.'), nullptr);
}

TEST(SystemNames, UserNameSizeIsAskedFirst) {
    DWORD size = 0;
    ASSERT_FALSE(GetUserName(nullptr, &size));
    ASSERT_GT(size, 1u);
    std::vector<char> buf(size);
    DWORD got = size;
    ASSERT_TRUE(GetUserName(buf.data(), &got));
    // A name of 3 bytes asks for 4 and then reports 3.
    EXPECT_EQ(got + 1, size);
    EXPECT_EQ(std::strlen(buf.data()), got);
    DWORD tooSmall = got;  // no room for the terminator
    EXPECT_FALSE(GetUserName(buf.data(), &tooSmall));
    EXPECT_EQ(tooSmall, size);
}
