#include "core/util/Pinyin.h"

#include <gtest/gtest.h>

// Area-position codes of GB2312: (lead - 0xA0) * 100 + (trail - 0xA0).

TEST(Pinyin, NamesBecomeTheirInitialsAndSingleBytesStay) {
    struct Case {
        const char* text;
        const char* initials;
    } cases[] = {
        {"中国人民", "ZGRM"},
        {"中国abc1", "ZGabc1"},
        {"北京市第3分公司(总部)", "BJSD3FGS(ZB)"},
        {"", ""},
        {"Abc-12", "Abc-12"},
        // Symbols of GB2312 have no initial: dropped, also among letters.
        {"＃", ""},
        {"a，b", "ab"},
        // Level-2 characters (ordered by radical) from their table.
        {"深圳琪邕", "SZQY"},
        {"亍佘", "CS"},
        // Searches by the names these characters are part of.
        {"豆豉", "DC"},
        {"蹒跚", "PS"},
        {"川芎", "CX"},
        {"碌碡", "LZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToPinyinInitials(c.text), CString(c.initials)) << c.initials;
}

TEST(Pinyin, LevelOneBoundaries) {
    struct Case {
        const char* ch;
        const char* letter;
    } cases[] = {
        {"啊", "A"},  // 1601, the first level-1 character
        {"澳", "A"},  // 1636
        {"芭", "B"},  // 1637
        {"怖", "B"},  // 1832
        {"擦", "C"},  // 1833
        {"堕", "D"},  // 2273
        {"蛾", "E"},  // 2274
        {"贰", "E"},  // 2301
        {"发", "F"},  // 2302
        {"诺", "N"},  // 3721
        {"哦", "O"},  // 3722
        {"沤", "O"},  // 3729
        {"啪", "P"},  // 3730
        {"孕", "Y"},  // 5248
        {"匝", "Z"},  // 5249
        {"座", "Z"},  // 5589, the last level-1 character
    };
    for (const Case& c : cases) EXPECT_EQ(PinyinInitialOf(c.ch), CString(c.letter)) << c.letter;
}

TEST(Pinyin, LevelTwoTableEndsAndPositionsWithoutAnInitial) {
    EXPECT_EQ(PinyinInitialOf("\xD8\xA1"), "C");  // 亍, the first position
    EXPECT_EQ(PinyinInitialOf("\xF7\xFE"), "Z");  // 齄, the last position
    // 丨 and 丿 carry "[" in the table: no initial, so nothing in the search text.
    EXPECT_EQ(PinyinInitialOf("丨"), "[");
    EXPECT_EQ(ToPinyinInitials("丨中丿"), "Z");
    // Several characters in one call: one entry each.
    EXPECT_EQ(PinyinInitialOf("中国"), "ZG");
}

TEST(Pinyin, BytesOutsideGb2312GiveNoInitial) {
    // The five unassigned positions at the end of row 55 and the user-defined
    // area answer their own two bytes.
    EXPECT_EQ(PinyinInitialOf("\xD7\xFA"), "\xD7\xFA");
    EXPECT_EQ(PinyinInitialOf("\xF8\xA1"), "\xF8\xA1");
    EXPECT_EQ(PinyinInitialOf("\xFE\xFE"), "\xFE\xFE");
    // A byte below 0xA1 appends the whole text once per position it is met at.
    EXPECT_EQ(PinyinInitialOf("丂"), "丂丂");  // 81 40, a GBK extension character
    EXPECT_EQ(PinyinInitialOf("ab"), "abab");
    // None of them becomes an initial, not even a trail byte that reads as a
    // capital letter (81 41) or a lead byte cut off at the end of the text.
    EXPECT_EQ(ToPinyinInitials("丂a\x81\x41中\xB0\x40x"), "aZx");
    EXPECT_EQ(ToPinyinInitials("\xD7\xFA\xF8\xA1\xFE\xFE"), "");
    EXPECT_EQ(ToPinyinInitials("民\xD6"), "M");
}
