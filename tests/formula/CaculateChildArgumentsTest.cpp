// Argument helpers for module functions: cell names, month and code
// conditions, amount kinds.
#include <gtest/gtest.h>

#include "core/db/DbQueries.h"
#include "formula/FormulaHostFixture.h"

namespace vxtest {
namespace {

using ArgumentsTest = FormulaHostTest;

// Column and row come back counted from 0. Letters count in base 26 with A as 1, so AB is 1 * 26 +
// 2 - 1 = 27.
TEST_F(ArgumentsTest, CellNames) {
    int column = -1, row = -1;
    EXPECT_TRUE(calc.ParseCellName("B12", column, row));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 11);
    EXPECT_TRUE(calc.ParseCellName("AB3", column, row));
    EXPECT_EQ(column, 27);
    EXPECT_EQ(row, 2);
    // Covers lower case, a third letter, a fourth digit, row 0, a missing half, a sign and a
    // character outside A to Z.
    for (const char* bad : {"b12", "ABC1", "A1234", "A0", "12", "A", "", "A-1", "中1"}) {
        // Cleared on each pass, so the code checked below comes from this call and not from the
        // previous one.
        calc.SetErrorCode(0);
        EXPECT_FALSE(calc.ParseCellName(bad, column, row)) << bad;
        EXPECT_EQ(calc.GetErrorCode(), -200) << bad;
    }
}

TEST_F(ArgumentsTest, CellRanges) {
    int c1 = -1, r1 = -1, c2 = -1, r2 = -1;
    EXPECT_TRUE(calc.ParseCellRange("A1:B5", c1, r1, c2, r2));
    EXPECT_EQ((std::vector<int>{c1, r1, c2, r2}), (std::vector<int>{0, 0, 1, 4}));
    // A single cell is a range whose two corners are the same.
    EXPECT_TRUE(calc.ParseCellRange("C7", c1, r1, c2, r2));
    EXPECT_EQ((std::vector<int>{c1, r1, c2, r2}), (std::vector<int>{2, 6, 2, 6}));
    EXPECT_FALSE(calc.ParseCellRange("A1:b2", c1, r1, c2, r2));
    EXPECT_EQ(calc.GetErrorCode(), -200);
}

TEST_F(ArgumentsTest, MonthRanges) {
    struct Case {
        const char* text;
        int first, last;
    };
    // Reversed bounds are swapped, empty text gives 0 and 0, and surrounding blanks and line ends
    // are ignored.
    for (const Case& c : {Case{"5:3", 3, 5}, Case{"", 0, 0}, Case{" 7\r\n", 7, 7}, Case{"01:12", 1, 12}}) {
        int first = -1, last = -1;
        EXPECT_TRUE(calc.ParseMonthRange(c.text, first, last)) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
    for (const char* bad : {":3", "3:", "1a", "-1", "1:2:3"}) {
        int first = 0, last = 0;
        calc.SetErrorCode(0);
        EXPECT_FALSE(calc.ParseMonthRange(bad, first, last)) << bad;
        EXPECT_EQ(calc.GetErrorCode(), -207) << bad;
    }
}

TEST_F(ArgumentsTest, MonthConditions) {
    struct Case {
        const char* list;
        int mode;
        const char* second;
        const char* condition;  // or the error code
        int error;
    };
    // Mode 0 joins the items with OR and, given a second column, asks that it be filled. Mode 1
    // takes everything before the month plus that month's rows with an empty second column, so it
    // needs one single month. Mode 2 runs up to and including the month and ignores the second
    // column. Months are padded to two digits but not capped at 12.
    const Case cases[] = {
        {"1;3:5", 0, "CER", "((TT='01' OR (TT>='03' AND TT<='05')) AND CER<>'')", 0},
        {"5", 1, "CER", "(TT<'05' OR (TT='05' AND CER=''))", 0},
        {"5", 2, "CER", "(TT<='05')", 0},
        {"13", 0, "", "(TT='13')", 0},
        {"\"2\";#m", 0, "", "(TT='02' OR TT='11')", 0},
        {"1;2", 1, "CER", nullptr, -209},
        {"2:4", 1, "CER", nullptr, -208},
        {"2:4", 2, "", nullptr, -208},
        {"1a", 0, "", nullptr, -207},
        {"#none", 0, "", nullptr, -6},
    };
    // The value is quoted text, so the list item #m evaluates to 11; #none is left undefined for
    // the -6 case.
    AddVariable("#m", "\"11\"");
    for (const Case& c : cases) {
        // The call replaces the list with the condition, so each case works on its own copy.
        CString list = c.list;
        calc.SetErrorCode(0);
        const bool ok = calc.BuildRangeCondition(list, c.mode, "TT", c.second);
        if (c.condition) {
            EXPECT_TRUE(ok) << c.list;
            EXPECT_EQ(list, CString(c.condition)) << c.list;
        } else {
            EXPECT_FALSE(ok) << c.list;
            EXPECT_EQ(calc.GetErrorCode(), c.error) << c.list;
        }
    }
}

TEST_F(ArgumentsTest, CodeConditionsQuoteEveryPattern) {
    // With no separator every code becomes a prefix pattern. A star is appended even to an item
    // that ends in one, hence 1002**.
    CString list = "1001;1002*";
    ASSERT_TRUE(calc.BuildCodeCondition(list, "KM", ""));
    EXPECT_EQ(list, CString("(KM Like '1001*' OR KM Like '1002**')"));

    // With a separator a plain code matches itself or its children after the dash. A code with a
    // wildcard needs Like for both halves, and Rtrim removes trailing blanks that 10?2 would not
    // match.
    list = "1001;10?2";
    ASSERT_TRUE(calc.BuildCodeCondition(list, "KM", "-"));
    EXPECT_EQ(list, CString("(KM='1001' Or KM Like '1001-*' OR Rtrim(KM) Like '10?2' Or KM Like '10?2-*')"));

    // An evaluated item holding a quote stays one quoted pattern.
    AddVariable("#q", "\"10'01\"");
    // The quote inside the value is doubled, so it cannot end the SQL string early.
    list = "#q";
    ASSERT_TRUE(calc.BuildCodeCondition(list, "KM", ""));
    EXPECT_EQ(list, CString("(KM Like '10''01*')"));

    // Items are evaluated as expressions, so an error in one, here a division by zero, fails the
    // whole condition.
    list = "1/0";
    EXPECT_FALSE(calc.BuildCodeCondition(list, "KM", ""));
    EXPECT_EQ(calc.GetErrorCode(), -2);
}

TEST_F(ArgumentsTest, CodeConditionsSelectFromARealTable) {
    OpenYearFile();
    year.Execute("CREATE TABLE KMTAB(KM CHAR(20))");
    for (const char* code : {"1001", "1001-01", "1001-02", "10011", "1002"})
        year.Execute(CString("INSERT INTO KMTAB VALUES('") + code + "')");
    // The list is taken by value because the call overwrites it with the condition.
    auto count = [&](CString list, const char* separator) {
        EXPECT_TRUE(calc.BuildCodeCondition(list, "KM", separator)) << list;
        return QueryLong(&year, "Select Count(*) From KMTAB Where " + list);
    };
    // The dash keeps 10011 out: 1001 and its two children match. Without a separator the next line
    // counts 10011 as well and gives 4.
    EXPECT_EQ(count("1001", "-"), 3);
    EXPECT_EQ(count("1001", ""), 4);
    EXPECT_EQ(count("1001;1002", "-"), 4);
    // The pattern finds 1001 and 1002 and, after the dash, the two children of 1001; 10011 is one
    // character too long.
    EXPECT_EQ(count("100?", "-"), 4);
    AddVariable("#q", "\"1001'\"");
    // The doubled quote leaves a valid statement that simply matches no code.
    EXPECT_EQ(count("#q", "-"), 0);
    EXPECT_EQ(QueryLong(&year, "Select Count(*) From KMTAB"), 5);
}

TEST_F(ArgumentsTest, AmountKinds) {
    // Letters may come in any order and missing ones are filled in: codes with y or t grow to
    // three letters, those with n or f to two.
    const std::pair<const char*, const char*> valid[] = {
        {"y", "yjm"}, {"yd", "ydm"}, {"tc", "tjc"}, {"ydc", "ydc"}, {"jy", "yjm"},
        {"fd", "fd"}, {"n", "nj"},   {"f", "fj"},   {"df", "fd"},   {"tdm", "tdm"},
    };
    for (const auto& [code, normal] : valid) {
        CString c = code;
        EXPECT_TRUE(CCaculateChild::NormalizeAmountKind(c)) << code;
        EXPECT_EQ(c, CString(normal)) << code;
    }
    // Rejected for an unknown letter, for mixing f with y, or for having none of y, t, n and f.
    for (const char* code : {"yx", "ydx", "fy", "md", "x", ""}) {
        CString c = code;
        EXPECT_FALSE(CCaculateChild::NormalizeAmountKind(c)) << code;
    }
    // Upper case returns 0 and lower case 1, with the same lower-case result; an invalid code
    // returns -1 and stays as it was.
    CString c = "YD";
    EXPECT_EQ(CCaculateChild::ParseAmountKind(c), 0);
    EXPECT_EQ(c, CString("ydm"));
    c = "yd";
    EXPECT_EQ(CCaculateChild::ParseAmountKind(c), 1);
    EXPECT_EQ(c, CString("ydm"));
    c = "q";
    EXPECT_EQ(CCaculateChild::ParseAmountKind(c), -1);
    EXPECT_EQ(c, CString("q"));
}

TEST_F(ArgumentsTest, SplitTrailingDigits) {
    struct Case {
        const char* text;
        const char* head;
        const char* digits;
        bool ok;
    };
    // The split is at the first digit. A1B fails because a letter follows, yet both parts are
    // still filled in.
    for (const Case& c : {Case{"KM1001", "KM", "1001", true}, Case{"ABC", "ABC", "", true},
                          Case{"A1B", "A", "1B", false}, Case{"12", "", "12", true}}) {
        // Starts with a leftover value to show that digits is overwritten even when there are
        // none.
        CString text = c.text, digits = "old";
        EXPECT_EQ(CCaculateChild::SplitTrailingDigits(text, digits), c.ok) << c.text;
        EXPECT_EQ(text, CString(c.head)) << c.text;
        EXPECT_EQ(digits, CString(c.digits)) << c.text;
    }
}

}  // namespace
}  // namespace vxtest
