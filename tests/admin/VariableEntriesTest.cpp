// The checks of a formula variable and the clipboard text of copied variables.
#include <gtest/gtest.h>

#include "admin/VariableEntries.h"

namespace {

CFormulaVar Var(const char* name, const CString& formula = "1", const CString& note = "") {
    return CFormulaVar(name, formula, 4, note);
}

TEST(VariableEntries, NamesAndLengthsAreChecked) {
    const struct {
        CFormulaVar var;
        VariableCheck want;
    } cases[] = {
        {Var("#"), VariableCheck::kBadName},
        {Var("a1"), VariableCheck::kBadName},
        {Var("#a#1"), VariableCheck::kBadName},
        {Var("##"), VariableCheck::kBadName},
        {Var("#a_1"), VariableCheck::kBadName},
        {Var("#甲"), VariableCheck::kBadName},
        {Var(""), VariableCheck::kBadName},
        {Var("#a1"), VariableCheck::kOk},
        {Var("#Zy9"), VariableCheck::kOk},
        {Var("#abcdefghi"), VariableCheck::kOk},  // 10
        {Var("#abcdefghij"), VariableCheck::kNameTooLong},
        {Var("#a", CString('x', 200)), VariableCheck::kOk},
        {Var("#a", CString('x', 199) + "甲"), VariableCheck::kFormulaTooLong},  // 201 bytes
        {Var("#a", "1", CString('x', 58) + "甲"), VariableCheck::kOk},          // 60 bytes
        {Var("#a", "1", CString('x', 61)), VariableCheck::kNoteTooLong},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckVariable(c.var), c.want) << c.var.m_strName.GetString();
    EXPECT_EQ(VariableCheckMessage(VariableCheck::kBadName),
              CString("变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。"));
    for (VariableCheck c : {VariableCheck::kNameTooLong, VariableCheck::kFormulaTooLong, VariableCheck::kNoteTooLong})
        EXPECT_FALSE(VariableCheckMessage(c).IsEmpty());
}

TEST(VariableEntries, TypeTexts) {
    EXPECT_EQ(VariableTypeText(5), CString("字符"));
    EXPECT_EQ(VariableTypeText(4), CString("数值"));
    EXPECT_EQ(VariableTypeText(0), CString("自动"));
    EXPECT_EQ(VariableTypeText(100), CString("自动"));
    EXPECT_EQ(VariableTypeOfText("字符"), 5);
    EXPECT_EQ(VariableTypeOfText("数值"), 4);
    EXPECT_EQ(VariableTypeOfText("自动"), 100);
}

TEST(VariableEntries, CopiedVariablesReadBackInOrder) {
    const std::vector<CFormulaVar> vars{CFormulaVar("#b", "\"1:\"+str(pzt(1))", 5, "一月至今"),
                                        CFormulaVar("#a", "zw()", 100, "")};
    const CString text = VariablesText(vars);
    EXPECT_EQ(text, CString("#b\n\"1:\"+str(pzt(1))\n5\n一月至今\n#a\nzw()\n100\n\n"));
    std::vector<CFormulaVar> read{CFormulaVar("#x", "", 0, "")};
    ASSERT_TRUE(ParseVariablesText(text, read));
    ASSERT_EQ(read.size(), 3u);  // appended
    EXPECT_EQ(read[1], vars[0]);
    EXPECT_EQ(read[2], vars[1]);
}

TEST(VariableEntries, EveryFormulaComesBackFromItsCopy) {
    // Several lines, backslashes (also as a second byte: 淺 is 9C 5C) and texts that look escaped.
    const std::vector<CFormulaVar> vars{
        CFormulaVar("#a", "iif(zw()>0,\r\n  1,\r\n  2)", 4, "两行\n说明"),
        CFormulaVar("#b", "\"c:\\n\\\"+\"淺\"\n", 5, "\\"),
        CFormulaVar("#c", "\n\n", 100, "\r"),
    };
    const CString text = VariablesText(vars);
    std::vector<CFormulaVar> read;
    ASSERT_TRUE(ParseVariablesText(text, read)) << text;
    ASSERT_EQ(read.size(), vars.size());
    for (size_t i = 0; i < vars.size(); ++i) EXPECT_EQ(read[i], vars[i]) << i;
    // A backslash before any other character, as older copies hold it, stays.
    read.clear();
    ASSERT_TRUE(ParseVariablesText("#d\n\"a\\b\"\n5\n\n", read));
    EXPECT_EQ(read.at(0).m_strExpression, CString("\"a\\b\""));
}

TEST(VariableEntries, ClipboardTextsOfAnyShape) {
    const struct {
        const char* text;
        bool ok;
        size_t count;
        const char* lastNote;
    } cases[] = {
        {"", true, 0, ""},
        {"#", true, 0, ""},
        {"#a", true, 0, ""},                         // a rest without a line feed ends the list
        {"#a\n", false, 0, ""},                      // no formula line
        {"#a\nf", false, 0, ""},
        {"#a\nf\n", false, 0, ""},                   // no type line
        {"#a\nf\nx\nn\n", false, 0, ""},             // a type that is no number
        {"#a\nf\n99999999999\nn\n", false, 0, ""},   // out of range
        {"#a\nf\n 5abc\nn\n", true, 1, "n"},         // read as "%d" reads it
        {"#a\nf\n4\n", true, 1, ""},
        {"#a\nf\n4\nnote", true, 1, "note"},         // the note may lack its line feed
        {"#a\nf\n4\nn\n#b", true, 1, "n"},
        {"#a\nf\n4\nn\n#b\ng\n-1\nm\n\n", true, 2, "m"},
        {"#a\nf\n4\nn\n\n\n", false, 0, ""},        // a second variable without its type
        {"\n\n0\n\n", true, 1, ""},                  // empty texts: the checks refuse them later
    };
    for (const auto& c : cases) {
        std::vector<CFormulaVar> vars;
        EXPECT_EQ(ParseVariablesText(c.text, vars), c.ok) << c.text;
        ASSERT_EQ(vars.size(), c.count) << c.text;
        if (c.count) {
            EXPECT_EQ(vars.back().m_strNote, CString(c.lastNote)) << c.text;
        }
    }
}

}  // namespace
