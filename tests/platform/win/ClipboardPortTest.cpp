// The clipboard port that the logic layers use reaches the toolkit's clipboard
// (the test main installs it as the program's start-up does).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "platform/base/ClipboardPort.h"
#include "platform/base/String.h"
#include "platform/win/Clipboard.h"

TEST(ClipboardPort, LogicLayersReachTheToolkitClipboard) {
    ASSERT_NE(vx::GetClipboardPort(), nullptr);
    const std::string text = CString("现金日记账").str();
    ASSERT_TRUE(vx::ClipboardOpen(nullptr));
    EXPECT_FALSE(vx::ClipboardOpen(nullptr));  // one opener at a time
    vx::ClipboardEmpty();
    EXPECT_TRUE(vx::ClipboardSetData(537, text + std::string(1, '\0')));
    EXPECT_TRUE(vx::ClipboardSetData(CF_TEXT, text + std::string(1, '\0')));
    vx::ClipboardClose();

    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(u8"现金日记账"));
    std::string block;
    ASSERT_TRUE(vx::ClipboardOpen(nullptr));
    EXPECT_TRUE(vx::ClipboardGetData(537, block));
    EXPECT_EQ(block, text + std::string(1, '\0'));
    EXPECT_FALSE(vx::ClipboardGetData(538, block));
    EXPECT_TRUE(block.empty());
    vx::ClipboardEmpty();
    vx::ClipboardClose();
    EXPECT_FALSE(IsClipboardFormatAvailable(537));
}
