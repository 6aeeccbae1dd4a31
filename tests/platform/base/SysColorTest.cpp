/*
 * Checks that colours come from built-in defaults until a source function is installed, and do so
 * again once a null pointer removes it.
 */
#include "platform/base/SysColor.h"

#include <gtest/gtest.h>

namespace {
COLORREF GreyText(int) { return RGB(40, 40, 40); }
}  // namespace

TEST(SysColor, DefaultsUntilASourceIsInstalled) {
    EXPECT_EQ(vx::SysColor(vx::kSysColorWindowText), RGB(0, 0, 0));
    EXPECT_EQ(vx::SysColor(vx::kSysColorWindow), RGB(255, 255, 255));
    vx::SetSysColorSource(&GreyText);
    EXPECT_EQ(vx::SysColor(vx::kSysColorWindowText), RGB(40, 40, 40));
    vx::SetSysColorSource(nullptr);
    EXPECT_EQ(vx::SysColor(vx::kSysColorWindowText), RGB(0, 0, 0));
}
