// The clipboard port that the logic layers use reaches the toolkit's clipboard
// (the test main installs it as the program's start-up does), and leaves it to
// its owner while it only reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "platform/base/ClipboardPort.h"
#include "platform/base/CodePage.h"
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

// Opening, reading and closing leave the clipboard to whoever put it there (another program's
// picture stays its own); only emptying it or putting a text on it makes it the program's.
TEST(ClipboardPort, ReadingLeavesTheClipboardToItsOwner) {
    QClipboard* clipboard = QApplication::clipboard();
    auto* theirs = new QMimeData;
    theirs->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n", 6));
    clipboard->setMimeData(theirs);
    int changes = 0;
    const QMetaObject::Connection counting = QObject::connect(clipboard, &QClipboard::dataChanged, [&] { ++changes; });
    std::string block;
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    for (UINT format : {CF_TEXT, 537u}) {
        ASSERT_TRUE(vx::ClipboardOpen(nullptr));
        EXPECT_FALSE(vx::ClipboardGetData(format, block));
        vx::ClipboardClose();
    }
    EXPECT_EQ(vx::ClipboardForeignTextCharacter(), U'\0');
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(clipboard->mimeData(), theirs);

    ASSERT_TRUE(vx::ClipboardOpen(nullptr));
    vx::ClipboardEmpty();
    EXPECT_TRUE(vx::ClipboardSetData(CF_TEXT, CString("现金").str() + std::string(1, '\0')));
    vx::ClipboardClose();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(clipboard->mimeData()->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(clipboard->text(), QString::fromUtf8(u8"现金"));
    QObject::disconnect(counting);
}

// A text with a character that code page 936 does not hold is not read (never with "?" in its
// place); the first such character is named.
TEST(ClipboardPort, ATextWithACharacterOutsideTheCodePageIsNotRead) {
    const struct {
        const char8_t* utf8;
        char32_t foreign;
    } cases[] = {
        {u8"现金 100", 0},
        {u8"a\uD55Cb\u00E9", 0xD55C},      // Hangul before a letter GBK holds
        {u8"摘要\U0001F600", 0x1F600},     // beyond the basic plane
        {u8"\u00E9\u4DAE", 0x4DAE},        // a rare ideograph GBK lacks, after one it has
    };
    for (const auto& c : cases) {
        const std::string text(reinterpret_cast<const char*>(c.utf8));
        QApplication::clipboard()->setText(QString::fromStdString(text));
        std::string block;
        ASSERT_TRUE(vx::ClipboardOpen(nullptr));
        EXPECT_EQ(vx::ClipboardGetData(CF_TEXT, block), c.foreign == 0) << text;
        vx::ClipboardClose();
        EXPECT_EQ(static_cast<unsigned>(vx::ClipboardForeignTextCharacter()), static_cast<unsigned>(c.foreign)) << text;
        EXPECT_EQ(block.find('?'), std::string::npos) << text;
        if (c.foreign == 0) {
            EXPECT_EQ(vx::GbkToUtf8(block.c_str()), text);
        }
    }
}
