// Column ranges, numeric cells, column groups and the computed columns' evaluator.
#include "docframe/document/ColumnCaculate.h"
#include "docframe/document/ColumnFormulas.h"
#include "docframe/template/FormTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ColumnFormulasTest, ExpandsColumnRanges) {
    const std::pair<const char*, const char*> cases[] = {
        {"#c2:5*2", "(#c2+#c3+#c4+#c5)*2"},
        {"#c1:3", "(#c1+#c2+#c3)"},
        {"#c3:1", "(#c1)"},
        {"#c2:#c5", "(#c)#c5"},  // the right side is a bare number
        {"x+#c1:2-#c4:5", "x+(#c1+#c2)-(#c4+#c5)"},
        {"a:b", "a:b"},
        {"#c1:", "#c1:"},
        {"#d1:3", "#d1:3"},
        {"#c1:999999999999", "#c1:999999999999"},  // too wide a range stays as written
        {"", ""},
    };
    for (const auto& [formula, expanded] : cases) EXPECT_EQ(ExpandColumnRanges(formula), CString(expanded)) << formula;
}

TEST(ColumnFormulasTest, ScalesNumericCells) {
    EXPECT_EQ(ScaleNumberText("12.5", 2, 2), CString("1250"));
    EXPECT_EQ(ScaleNumberText("0.00001", 2, 2), CString(""));
    EXPECT_EQ(ScaleNumberText("1,234,567.891", 0, 2), CString("1234567.89"));
    EXPECT_EQ(ScaleNumberText("-3.10", 0, 4), CString("-3.1"));
    EXPECT_EQ(ScaleNumberText("125", -2, 1), CString("1.3"));
    EXPECT_EQ(ScaleNumberText("abc", 0, 2), CString(""));
    EXPECT_EQ(ScaleNumberText("", 3, 2), CString(""));
    // Beyond what a double holds: an empty cell, never a failure.
    EXPECT_EQ(ScaleNumberText(CString(std::string(400, '9')), 6, 2), CString(""));
    EXPECT_EQ(ScaleNumberText("1", 99999, 2), CString(""));
    // Scaling again scales again.
    EXPECT_EQ(ScaleNumberText(ScaleNumberText("1", 1, 0), 1, 0), CString("100"));
}

TEST(ColumnFormulasTest, LocatesColumnGroups) {
    CFormTemplate form;
    for (int type : {105, 6, 106, 107, 8}) {
        CFormFormula f;
        f.nType = type;
        form.formulas.Add(f);
    }
    int first = 9;
    CLongArray found;
    EXPECT_EQ(LocateColumnGroup(form, first, found, 2, 5, 7), 0);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(found.GetSize(), 2);
    EXPECT_EQ(found[0], 5);
    EXPECT_EQ(found[1], 7);

    found.RemoveAll();
    EXPECT_NE(LocateColumnGroup(form, first, found, 2, 206, 107), 0);  // codes compare mod 100
    EXPECT_EQ(first, 1);
    EXPECT_EQ(found[0], 206);
    EXPECT_EQ(found[1], 107);

    found.RemoveAll();
    EXPECT_NE(LocateColumnGroup(form, first, found, 1, 8), 0);  // hidden: none shown
    EXPECT_EQ(first, -1);
    EXPECT_EQ(found.GetSize(), 0);
    EXPECT_EQ(LocateColumnGroup(form, first, found, 0, 5), 0);
}

class ColumnCaculateTest : public ::testing::Test {
protected:
    void SetUp() override {
        calc.SetColumnCount(4);
        calc.SetColumnType(0, kValueNumber);
        calc.SetColumnType(1, kValueNumber);
        calc.SetColumnType(2, kValueText);
        calc.SetColumnType(3, kValueNumber);
        calc.m_bScriptMode = 1;
        calc.m_bLabelFilter = 1;
    }
    CString Run(const char* formula, std::initializer_list<const char*> cells, int column = 3) {
        CStringArray row;
        for (const char* c : cells) row.Add(c);
        CLongArray indexes;
        indexes.Add(column);
        CStringArray formulas;
        formulas.Add(formula);
        calc.EvaluateRow(indexes, formulas, row);
        return row[column];
    }
    CColumnCaculate calc;
};

TEST_F(ColumnCaculateTest, CellsAreValuesNeverFormulaText) {
    EXPECT_EQ(Run("#c1+#c2", {"1,234.5", "10", "", "old"}), CString("1244.5"));
    // A text cell holding quotes and operators is only a value.
    EXPECT_EQ(Run("#c3", {"", "", "a\"+1+\"b", ""}, 2), CString("a\"+1+\"b"));
    EXPECT_EQ(Run("len(#c3)", {"", "", "x\")+(\"", ""}), CString("6"));
    // Function arguments (nested evaluations) see the same values.
    EXPECT_EQ(Run("iif(#c1>0,#c1*2,0)", {"21", "", "", ""}), CString("42"));
    // A blank number is 0; a numeric cell that is no number fails only the formulas that use it.
    EXPECT_EQ(Run("#c1+5", {"", "", "", ""}), CString("5"));
    EXPECT_EQ(Run("#c1+5", {"12abc", "", "", "9"}), CString(""));
    EXPECT_EQ(Run("#c2+5", {"12abc", "1", "", "9"}), CString("6"));
    // An engine error empties the cell; an empty formula keeps it.
    EXPECT_EQ(Run("#c1/0", {"1", "", "", "9"}), CString(""));
    EXPECT_EQ(Run("", {"1", "", "", "9"}), CString("9"));
    EXPECT_EQ(Run("#c9", {"1", "", "", "9"}), CString(""));
}

TEST_F(ColumnCaculateTest, PreparesFormulas) {
    CString f = "12:#c1:2/* block */{note} // sum";
    int key = 0;
    ASSERT_TRUE(calc.PrepareFormula(f, key));
    EXPECT_EQ(key, 12);
    EXPECT_EQ(f, CString("(#c1+#c2) "));
    EXPECT_EQ(Run(f, {"1", "2", "", "9"}), CString("3"));
    for (const char* bad : {"#c1+\"abc", "#c1+\"a{b", "\"x//y"}) {
        CString text = bad;
        EXPECT_FALSE(calc.PrepareFormula(text, key)) << bad;
    }
    // A quote inside a comment or the note is gone before the count.
    CString quoted = "len(\"a\")/*\"*/{\"} // \"";
    EXPECT_TRUE(calc.PrepareFormula(quoted, key));
    EXPECT_EQ(quoted, CString("len(\"a\") "));
}

}  // namespace
