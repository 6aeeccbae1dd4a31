/*
 * Checks Chinese capital money words, first for one figure at a given decimal place and then for
 * whole amounts with their zeros, sign and upper limit.
 */
#include "core/util/MoneyWords.h"

#include <gtest/gtest.h>

// The second argument is the figure's power of ten: -2 is the fen, and 9 gives 拾 again because the
// units repeat in groups of four. Positions -3 and 12 lie outside the range and leave an empty
// word.
TEST(MoneyWords, OneFigureAndItsUnit) {
    char out[8];
    GetChineseMoneyWord(5, -2, out);
    EXPECT_STREQ(out, "伍分");
    GetChineseMoneyWord(3, 9, out);
    EXPECT_STREQ(out, "叁拾");
    // A zero at position 4 or 8 still writes the group's unit, which 100005 needs to read 壹拾万零伍元整.
    GetChineseMoneyWord(0, 4, out);
    EXPECT_STREQ(out, "万");
    GetChineseMoneyWord(0, 8, out);
    EXPECT_STREQ(out, "亿");
    GetChineseMoneyWord(0, 3, out);
    EXPECT_STREQ(out, "");
    GetChineseMoneyWord(7, 11, out);
    EXPECT_STREQ(out, "柒仟");
    GetChineseMoneyWord(7, 12, out);
    EXPECT_STREQ(out, "");
    GetChineseMoneyWord(7, -3, out);
    EXPECT_STREQ(out, "");
}

TEST(MoneyWords, AmountsInCapitalWords) {
    struct Case {
        // The sign follows the rounded amount: -0.004 becomes plain zero, while -0.005 becomes one
        // fen with 负.
        double amount;
        const char* words;
    } cases[] = {
        {0, "零元整"},
        {0.004, "零元整"},
        {-0.004, "零元整"},
        {0.05, "伍分"},
        {0.5, "伍角整"},
        {10.05, "壹拾元零伍分"},
        {100.5, "壹佰元零伍角整"},
        {1000, "壹仟元整"},
        {1001.5, "壹仟零壹元伍角整"},
        {1010, "壹仟零壹拾元整"},
        {20000, "贰万元整"},
        {100005, "壹拾万零伍元整"},
        {100000000, "壹亿元整"},
        {1000000005, "壹拾亿零伍元整"},
        {-12.34, "负壹拾贰元叁角肆分"},
        {100020000, "壹亿零贰万元整"},
        {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        // A negative amount that still shows a fen keeps its sign word.
        {-0.007, "负壹分"},
        {-0.005, "负壹分"},
        // Amounts beyond the largest unit have no words at all, never cut ones.
        {1e12, ""},
        {-1e12, ""},
        {999999999999.996, ""},  // rounds up to 10^12
        {1e300, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatChineseMoney(c.amount), c.words) << c.amount;
    }
}
