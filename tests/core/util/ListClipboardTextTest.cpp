// The lists' private clipboard text: what is written reads back, what is not
// such a text reads as nothing, and lines are found by character.
#include <gtest/gtest.h>

#include "core/util/ListClipboardText.h"

namespace {

struct Read {
    int count = 0;
    CStringArray texts;
    bool cut = false;
    CString path;
};

Read ReadText(const CString& text) {
    Read r;
    r.count = ParseListClipboardText(text, r.texts, r.cut, r.path);
    return r;
}

TEST(ListClipboardTextTest, WrittenTextsReadBackWithTheirPathAndCut) {
    CStringArray texts;
    texts.Add("1-01");
    texts.Add("");
    texts.Add("\xD5\xC5\xC8\xFD");  // 张三
    for (bool cut : {false, true}) {
        const Read r = ReadText(ListClipboardText("/data/2023.zpf", texts, cut));
        ASSERT_EQ(r.count, 3);
        EXPECT_EQ(r.cut, cut);
        EXPECT_EQ(r.path, "/data/2023.zpf");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.texts[i], texts[i]);
    }
}

TEST(ListClipboardTextTest, OtherTextsReadAsNothing) {
    const char* const refused[] = {
        "",                                    // empty
        "\xB8\xB4",                            // half a tag
        "COPY/data/2023.zpf\n01\n",            // another tag
        "\xB8\xB4\xD6\xC6/\n01\n",             // a path of one byte
        "\xB8\xB4\xD6\xC6/data/2023.zpf",      // no line feed after the path
        "\xB8\xB4\xD6\xC6/data/2023.zp\xB0\n",  // the path's line feed is a character's second byte
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        const Read r = ReadText(text);
        EXPECT_EQ(r.count, 0);
        EXPECT_TRUE(r.path.IsEmpty());
        EXPECT_EQ(r.texts.GetSize(), 0);
    }
}

TEST(ListClipboardTextTest, LinesAreFoundByCharacterAndTheTailIsIgnored) {
    // "\xB0\n" is one character: the line feed in it ends no line.
    const Read r = ReadText("\xBC\xF4\xC7\xD0/f\n1\xB0\n2\n3");
    ASSERT_EQ(r.count, 1);
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(r.texts[0], "1\xB0\n2");
}

}  // namespace
