/*
 * Runs the clipboard text functions against a clipboard held in static memory, reached through a
 * table of callbacks. Before each test the fixture resets that memory and installs the table;
 * afterwards it puts back whichever port was set before. Tests either write and read through the
 * functions under test, or plant raw blocks in the memory so that reading is checked on its own.
 * Several tests also look at the open flag afterwards, because a call has to close what it opened
 * on failure as well as on success.
 */
#include "core/util/ClipboardText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/base/ClipboardPort.h"

namespace {

// A clipboard in memory with the rules of the real one: data only while open,
// one owner at a time.
struct FakeClipboard {
    // Blocks are raw bytes keyed by format. Closing does not remove them, so a later open finds
    // what an earlier one stored.
    static inline std::map<UINT, std::string> blocks;
    static inline bool open = false;
    static inline bool refuseOpen = false;
    static inline int opens = 0;
    static inline CWnd* owner = nullptr;
    // When nonzero, this makes a read of format 1 fail, and the last callback reports it as the
    // reason, but only while a format 1 block exists.
    static inline char32_t foreign = 0;  // a character of the text that code page 936 lacks

    // The callbacks capture nothing, so whatever they share has to live in the static members
    // above.
    static constexpr vx::ClipboardPort kPort = {
        [](CWnd* w) {
            // Opening twice without closing fails just like a refusal, so a call that left the
            // clipboard open would make the next one fail.
            if (refuseOpen || open) return false;
            open = true;
            owner = w;
            ++opens;
            return true;
        },
        [] { open = false; },
        [] {
            if (open) blocks.clear();
        },
        [](UINT format, const std::string& block) {
            if (!open) return false;
            blocks[format] = block;
            return true;
        },
        [](UINT format, std::string& block) {
            auto it = blocks.find(format);
            // On failure the output block keeps its old content; the caller has to clear its own
            // result.
            if (!open || it == blocks.end() || (format == 1 && foreign)) return false;
            block = it->second;
            return true;
        },
        [] { return blocks.count(1) ? foreign : U'\0'; },
    };
};

class ClipboardText : public ::testing::Test {
protected:
    void SetUp() override {
        // Static members outlive a test, so leftovers from one would otherwise show up in the
        // next.
        FakeClipboard::blocks.clear();
        FakeClipboard::open = FakeClipboard::refuseOpen = false;
        FakeClipboard::opens = 0;
        FakeClipboard::foreign = 0;
        previous = vx::SetClipboardPort(&FakeClipboard::kPort);
    }
    void TearDown() override { vx::SetClipboardPort(previous); }
    const vx::ClipboardPort* previous = nullptr;
};

constexpr UINT kListFormat = 0xC001;
// The fake only stores and compares this pointer, so the address need not lead to a window.
CWnd* const kOwner = reinterpret_cast<CWnd*>(0x1000);

}  // namespace

TEST_F(ClipboardText, TextGoesOnWithItsZeroAndComesBackInTheSameFormat) {
    const CString text = "复制D:/账套/2024.mdb\n1001\n现金\n";
    ASSERT_TRUE(SetClipboardText(text, kListFormat, kOwner));
    EXPECT_FALSE(FakeClipboard::open);
    EXPECT_EQ(FakeClipboard::owner, kOwner);
    EXPECT_EQ(FakeClipboard::blocks.at(kListFormat), text.str() + std::string(1, '\0'));

    CString back = "old";
    ASSERT_TRUE(GetClipboardText(back, kListFormat, kOwner));
    EXPECT_EQ(back, text);
    EXPECT_FALSE(FakeClipboard::open);
}

TEST_F(ClipboardText, PuttingATextEmptiesTheOtherFormats) {
    ASSERT_TRUE(SetClipboardText("列表", kListFormat, nullptr));
    // This write has to empty the clipboard before storing. Otherwise the block under kListFormat
    // would survive and the read below would succeed.
    ASSERT_TRUE(SetClipboardText("plain", 1, nullptr));
    CString back = "old";
    EXPECT_FALSE(GetClipboardText(back, kListFormat, nullptr));
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_FALSE(FakeClipboard::open);  // closed after a read that found nothing
    ASSERT_TRUE(GetClipboardText(back, 1, nullptr));
    EXPECT_EQ(back, "plain");
}

TEST_F(ClipboardText, ReadingStopsAtTheFirstZeroByte) {
    // The length of 5 keeps the embedded zero; built from the bare literal, the string would end
    // at "ab".
    FakeClipboard::blocks[kListFormat] = std::string("ab\0cd", 5);
    CString back;
    ASSERT_TRUE(GetClipboardText(back, kListFormat, nullptr));
    EXPECT_EQ(back, "ab");
    FakeClipboard::blocks[kListFormat] = "no zero";  // a block from elsewhere, without one
    ASSERT_TRUE(GetClipboardText(back, kListFormat, nullptr));
    EXPECT_EQ(back, "no zero");
}

TEST_F(ClipboardText, AClipboardThatCannotBeOpenedGivesFalse) {
    FakeClipboard::blocks[kListFormat] = std::string("held\0", 5);
    FakeClipboard::refuseOpen = true;
    EXPECT_FALSE(SetClipboardText("new", kListFormat, nullptr));
    CString back = "old";
    EXPECT_FALSE(GetClipboardText(back, kListFormat, nullptr));
    EXPECT_TRUE(back.IsEmpty());
    // The old block is still whole, so the refused write did not empty anything first.
    EXPECT_EQ(FakeClipboard::blocks.at(kListFormat), std::string("held\0", 5));

    // Without a port (no window layer) there is no clipboard at all.
    vx::SetClipboardPort(nullptr);
    EXPECT_FALSE(SetClipboardText("new", kListFormat, nullptr));
    back = "old";
    EXPECT_FALSE(GetClipboardText(back, kListFormat, nullptr));
    EXPECT_TRUE(back.IsEmpty());
}

TEST_F(ClipboardText, APasteOfATextWithACharacterOutsideTheCodePageIsRefusedAndSaidSo) {
    const struct {
        bool text;
        char32_t foreign;
        const char* refusal;
    } cases[] = {
        {true, 0, ""},
        {true, 0xD55C, "粘贴的内容有汉字编码（代码页 936）以外的字符（U+D55C），不能保存，没有粘贴。"},
        {true, 0x1F600, "粘贴的内容有汉字编码（代码页 936）以外的字符（U+1F600），不能保存，没有粘贴。"},
        {false, 0, ""},  // no text at all: nothing to say
    };
    for (const auto& c : cases) {
        FakeClipboard::blocks.clear();
        // Five bytes are two for each of the two characters plus the closing zero, which holds
        // when the literal is encoded in code page 936.
        if (c.text) FakeClipboard::blocks[1] = std::string("现金\0", 5);
        FakeClipboard::foreign = c.foreign;
        // Both outputs start as "old", so the empty values expected below must have been written
        // by the call.
        CString text = "old", refusal = "old";
        EXPECT_EQ(GetPastedText(text, kOwner, refusal), c.text && !c.foreign) << c.refusal;
        EXPECT_EQ(text, c.text && !c.foreign ? CString("现金") : CString());
        EXPECT_EQ(refusal, CString(c.refusal));
        EXPECT_FALSE(FakeClipboard::open);
    }
}
