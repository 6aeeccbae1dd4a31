// The account books' cell texts, balance directions, book names and titles,
// and the two-line captions of sub-account columns.
#include <gtest/gtest.h>

#include "ledger/books/BookTexts.h"

namespace {

// Pins down the texts of the account books by comparing exact strings, without a database or a
// window. The functions under test take plain values and return a text or a yes or no, so the
// cases share no state and can run in any order. Most cases sit at an edge, such as the width of
// the level band or the longest caption left whole.
TEST(BookTextsTest, NumbersArePlainExactAndZeroIsBlank) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{1234567.891, "1234567.891"}, {-12.5, "-12.5"},      {0.000004, "0.000004"}, {3, "3"},
                 {0.1 + 0.2, "0.30000000000000004"}, {1e20, "100000000000000000000"}, {0, ""},
                 {-0.0, ""}};
    for (const auto& c : cases) EXPECT_EQ(PlainNumberText(c.value), CString(c.text)) << c.value;
}

// The band includes its limit: 0.00001 is still 平, while twice that on either side is 借 or 贷.
TEST(BookTextsTest, DirectionHasALevelBandAroundZero) {
    EXPECT_EQ(BalanceDirectionText(0.00002), CString("借"));
    EXPECT_EQ(BalanceDirectionText(-0.00002), CString("贷"));
    EXPECT_EQ(BalanceDirectionText(-0.000001), CString("平"));
    EXPECT_EQ(BalanceDirectionText(0.00001), CString("平"));
    EXPECT_EQ(BalanceDirectionText(0), CString("平"));
}

// Spaces and line ends in the summary don't matter, but the first argument must be empty: with
// 0001 the same words count as an ordinary row.
TEST(BookTextsTest, YearToDateAndCarryRowsShowNoBalance) {
    EXPECT_TRUE(IsRowWithoutBalance("", "  本 年 累 计"));
    EXPECT_TRUE(IsRowWithoutBalance("", "本 年 累 计"));
    EXPECT_TRUE(IsRowWithoutBalance("", "  结 转 下 年"));
    EXPECT_TRUE(IsRowWithoutBalance("", "本年累计\r\n"));
    EXPECT_FALSE(IsRowWithoutBalance("0001", "本年累计"));
    EXPECT_FALSE(IsRowWithoutBalance("", "  本 月 合 计"));
    EXPECT_FALSE(IsRowWithoutBalance("", "期 初 余 额"));
}

// Only kind 0 with the ledger flag and a one-level code gives 总分类账. Otherwise the level is the
// number of dashes plus one, so nine dashes give 一○.
TEST(BookTextsTest, BookNameByKindLedgerAndCodeLevels) {
    const struct {
        int kind, ledger;
        const char* code;
        const char* name;
    } cases[] = {
        {0, 1, "1001", "总分类账"},           {0, 0, "1001", "一级明细账"},
        {1, 1, "1001", "一级明细账"},         {9, 1, "1002", "一级明细账"},
        {0, 1, "1002-01", "二级明细账"},      {0, 1, "1002-01-03", "三级明细账"},
        {0, 1, "1-2-3-4-5-6-7-8-9-1", "一○级明细账"},
    };
    for (const auto& c : cases) EXPECT_EQ(BookNameOf(c.kind, c.ledger, c.code), CString(c.name)) << c.code;
}

// Each #dyntopic is replaced by the book name. #userdefine is removed and the words around it,
// trimmed, become the title; if none are left, the book name is used.
TEST(BookTextsTest, TitleKeepsTheUsersOwnWordsAroundTheBookName) {
    const struct {
        const char* stored;
        const char* title;
    } cases[] = {
        {"", "总分类账"},
        {"  \r\n", "总分类账"},
        {"#dyntopic", "总分类账"},
        {"明细#dyntopic", "明细总分类账"},
        {"#dyntopic（#dyntopic）", "总分类账（总分类账）"},
        {"#userdefine现金日记账", "现金日记账"},
        {" 现金#userdefine日记账 \t", "现金日记账"},
        {"#userdefine", "总分类账"},
        {"三栏明细账", "总分类账"},  // a plain stored title gives way to the book name
    };
    for (const auto& c : cases) EXPECT_EQ(ComposeBookTitle(c.stored, "总分类账"), CString(c.title)) << c.stored;
}

TEST(BookTextsTest, LongCaptionsBreakInTheMiddleWithThreeHeaderRows) {
    EXPECT_EQ(SplitBookCaption("中国工商银行", 3), CString("中国工\\商银行"));
    // Seven characters are 14 bytes, and the middle, byte 7, lies inside the fourth character, so
    // the break comes after the third.
    EXPECT_EQ(SplitBookCaption("七个字的账户名", 3), CString("七个字\\的账户名"));
    EXPECT_EQ(SplitBookCaption("七个字的账户名", 2), CString("七个字的账户名"));
    EXPECT_EQ(SplitBookCaption("五个字名称", 3), CString("五个字名称"));  // 10 bytes stay
    // Mixed widths never break inside a character.
    EXPECT_EQ(SplitBookCaption("A中文中文中", 3), CString("A中\\文中文中"));
}

}  // namespace
