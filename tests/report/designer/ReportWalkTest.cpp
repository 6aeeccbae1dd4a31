// The report calculation and audit walks on a document's grid: areas from
// the selection, number formats of results, label passes, pausing and
// resuming, stepping, and the audit's result rows.
#include <gtest/gtest.h>

#include <vector>

#include "report/designer/QxbbDocCore.h"
#include "report/designer/ReportFormulaHost.h"
#include "report/designer/ReportWalk.h"

namespace {

// A cell string: text, fetch formula, audit formula (child values unused).
CString Cell(const CString& text, const CString& fetch, const CString& audit = CString()) {
    return text + "\x01" + fetch + "\x01" + audit;
}

// Each test sizes the grid in core, fills cells with Put, sets the selection, and only then opens
// a walk on it. Results are read from the walk itself, through its texts, formulas, hint and
// captions.
class ReportWalkTest : public ::testing::Test {
protected:
    // A grid of the size, every cell with the number format (0, 2).
    void MakeGrid(int columns, int rows) {
        core.m_grid.nColNum = columns;
        core.m_grid.nRowNum = rows;
        core.m_grid.arCellText.SetSize(columns * rows);
        core.m_grid.arNumFormat.SetSize(columns * rows);
        for (int i = 0; i < columns * rows; ++i) core.m_grid.arNumFormat[i] = CQxbbData::Pair{0, 2};
    }
    void Put(int column, int row, const CString& cell) {
        // Cells lie row by row: in a grid of 3 columns, column 1 of row 2 is element 2*3+1 = 7.
        // MakeGrid must therefore come first, since it sets the column count.
        core.m_grid.arCellText[row * core.m_grid.nColNum + column] = cell;
    }
    CString Text(const CReportWalk& walk, int column, int row) const {
        return walk.GetTexts()[row * core.m_grid.nColNum + column];
    }

    reporttest::ReportFormulaHost host;
    CQxbbDocCore core;
};

TEST_F(ReportWalkTest, AreasComeFromTheSelection) {
    MakeGrid(6, 20);
    CReportCalculation whole;
    whole.Open(core, "R");
    EXPECT_EQ(whole.GetAreaText(), "全部：A1 至 F20");

    core.m_grid.nSelMode = 2;
    core.m_grid.rcSel = {3, 9, 1, 2};  // corners in any order
    CReportCalculation one;
    one.Open(core, "R");
    // Indices count from 0 and cell names from 1, so columns 1 to 3 are B to D and rows 2 to 9 are
    // 3 to 10.
    EXPECT_EQ(one.GetAreaText(), "单区域：B3 至 D10");
    EXPECT_EQ(one.GetCellName(), "B3");

    core.m_grid.rcSel = {4, 18, 40, 700};  // cut to the grid
    CReportCalculation cut;
    cut.Open(core, "R");
    // Column 40 and row 700 are pulled back to the last ones, 5 and 19, which gives F20.
    EXPECT_EQ(cut.GetAreaText(), "单区域：E19 至 F20");

    core.m_grid.arSelAreas.Add(CQxbbData::Area{0, 0, 0, 1});
    core.m_grid.arSelAreas.Add(CQxbbData::Area{70, 900, 80, 950});  // wholly outside: dropped
    CReportCalculation several;
    several.Open(core, "R");
    // The two areas are A1 to A2 and rcSel, which is still set from the step above.
    EXPECT_EQ(several.GetAreaText(), "多区域：共 2 个区域");
    EXPECT_EQ(several.GetCellName(), "A1");  // the extra area first
}

TEST_F(ReportWalkTest, OneSelectedCellRunsOnceAndTheWalkEnds) {
    MakeGrid(3, 4);
    Put(1, 2, Cell("old", "row()*10+col()"));
    // In this mode the area is the current cell alone, taken from nCurCol and nCurRow.
    core.m_grid.nSelMode = 1;
    core.m_grid.nCurCol = 1;
    core.m_grid.nCurRow = 2;
    CReportCalculation calc;
    calc.Open(core, "R");
    EXPECT_EQ(calc.GetAreaText(), "单元格：B3");
    EXPECT_EQ(calc.GetRunCaption(), "&B.开始");
    EXPECT_EQ(calc.m_strFormula, "row()*10+col()");
    calc.Run(calc.m_strFormula);
    EXPECT_EQ(calc.GetRunCaption(), "&S.确认");
    EXPECT_EQ(calc.m_strHint, "正确!");
    // row() and col() count from 1, so B3 gives 3*10+2 = 32.
    EXPECT_EQ(Text(calc, 1, 2), "32");
}

TEST_F(ReportWalkTest, ResultsTakeTheCellsNumberFormat) {
    struct Case {
        const char* formula;
        // These are the fewest and most decimals to show. With 1 and 2, the value 1.50 loses its
        // last zero and becomes 1.5.
        int minimum, maximum;
        const char* text;
        const char* hint;
    };
    // A zero result is shown as empty text even where two decimals are asked for. A blank or
    // failing formula leaves the old text in place, and the hint says why.
    const Case cases[] = {
        {"0", 2, 2, "", "正确!"},
        {"1.50", 1, 2, "1.5", "正确!"},
        {"1234567.891", 0, 2, "1234567.89", "正确!"},
        {"2.6", -1, 0, "3", "正确!"},  // a text cell: a whole number
        {"\"甲乙\"", 2, 2, "甲乙", "正确!"},
        {"// 只有说明", 2, 2, "", "正确!"},  // replaces the old text
        {"   ", 2, 2, "old", "无公式!"},
        {"1/0", 2, 2, "old", "除数为零！"},
    };
    for (const Case& c : cases) {
        MakeGrid(1, 1);
        Put(0, 0, Cell("old", c.formula));
        core.m_grid.arNumFormat[0] = CQxbbData::Pair{c.minimum, c.maximum};
        CReportCalculation calc;
        calc.Open(core, "R");
        calc.Run(calc.m_strFormula);
        EXPECT_EQ(Text(calc, 0, 0), c.text) << c.formula;
        EXPECT_EQ(calc.m_strHint, c.hint) << c.formula;
    }
}

TEST_F(ReportWalkTest, LabelledFormulasRunAfterTheUnlabelledOnesOfTheirArea) {
    MakeGrid(4, 1);
    Put(0, 0, Cell("7", "1:get(B1)*10"));
    Put(1, 0, Cell("", "4"));
    Put(2, 0, Cell("", "get(A1)"));  // before A1's pass: the old text
    Put(3, 0, Cell("", "2: get(A1)+1"));  // after it
    CReportCalculation calc;
    calc.Open(core, "R");
    // The unlabelled pass sets B1 to 4 and copies the old 7 from A1 into C1. Label 1 then makes A1
    // 4*10 = 40, and label 2 makes D1 40+1 = 41.
    calc.Run(calc.m_strFormula);
    EXPECT_FALSE(calc.HasCurrent());
    EXPECT_EQ(Text(calc, 0, 0), "40");
    EXPECT_EQ(Text(calc, 2, 0), "7");
    EXPECT_EQ(Text(calc, 3, 0), "41");
}

TEST_F(ReportWalkTest, AreasEndingInALabelAndAFollowingAreaBothComplete) {
    MakeGrid(3, 1);
    Put(0, 0, Cell("", "1"));
    Put(1, 0, Cell("", "1:get(A1)+1"));
    Put(2, 0, Cell("", "get(B1)+1"));
    core.m_grid.nSelMode = 2;
    core.m_grid.arSelAreas.Add(CQxbbData::Area{0, 0, 1, 0});
    core.m_grid.rcSel = {2, 0, 2, 0};
    CReportCalculation calc;
    calc.Open(core, "R");
    // The extra area A1 to B1 runs first, including its label pass, which sets B1 to 2. Only then
    // does C1 in the second area read it and become 3; label passes left until after both areas
    // would break this.
    calc.Run(calc.m_strFormula);
    EXPECT_EQ(calc.GetRunCaption(), "&S.确认");
    EXPECT_EQ(Text(calc, 1, 0), "2");
    EXPECT_EQ(Text(calc, 2, 0), "3");
}

TEST_F(ReportWalkTest, APausedWalkResumesOnTheCorrectedFormulaAndStillRunsLaterLabels) {
    MakeGrid(3, 1);
    Put(0, 0, Cell("", "1"));
    Put(1, 0, Cell("", "nosuch()"));
    Put(2, 0, Cell("", "1:get(B1)*5"));
    CReportCalculation calc;
    calc.Open(core, "R");
    // Pausing stops the walk at a formula that fails, not at every cell: A1 runs through and B1
    // becomes the current cell.
    calc.m_bPause = true;
    calc.Run(calc.m_strFormula);
    EXPECT_EQ(calc.GetCellName(), "B1");
    EXPECT_EQ(calc.m_strHint, "nosuch()：函数名出错！");
    EXPECT_EQ(calc.GetRunCaption(), "&C.继续");

    // The corrected formula runs again; the cell counts once, so the area
    // still waits for its label 1 cell.
    calc.Run("2");
    EXPECT_EQ(calc.GetRunCaption(), "&S.确认");
    EXPECT_EQ(Text(calc, 1, 0), "2");
    // 2*5 = 10 shows that the label pass used the result of the corrected formula.
    EXPECT_EQ(Text(calc, 2, 0), "10");
    // The correction passed to Run replaces the cell's formula in the walk, unlike an edit
    // followed by Next.
    EXPECT_EQ(calc.GetFormulas()[1], "2");
}

TEST_F(ReportWalkTest, NextPassesOverTheCurrentCell) {
    MakeGrid(3, 1);
    Put(0, 0, Cell("a", "1"));
    Put(1, 0, Cell("b", "nosuch()"));
    Put(2, 0, Cell("c", "get(A1)+1"));
    CReportCalculation calc;
    calc.Open(core, "R");
    calc.m_bPause = true;
    calc.Run(calc.m_strFormula);
    EXPECT_EQ(calc.GetCellName(), "B1");
    calc.m_strFormula = "7";  // an edit that Next does not keep
    // Next leaves B1 as it was, runs C1 and stops there although C1 succeeds, so the caption still
    // offers to continue.
    calc.Next();
    EXPECT_EQ(calc.GetCellName(), "C1");
    EXPECT_EQ(calc.GetRunCaption(), "&C.继续");
    EXPECT_EQ(Text(calc, 1, 0), "b");
    EXPECT_EQ(Text(calc, 2, 0), "2");
    EXPECT_EQ(calc.GetFormulas()[1], "nosuch()");
    // C1 has already run, so this step only moves past the last cell and ends the walk.
    calc.Next();
    EXPECT_EQ(calc.GetRunCaption(), "&S.确认");
}

TEST_F(ReportWalkTest, AuditListsOneRowPerCell) {
    MakeGrid(7, 1);
    // A result of -1 is listed as correct and 0.6 as an error. A comparison that does not hold is
    // an error too: D1 contains 5, so the test for more than 9 in G1 fails.
    Put(0, 0, Cell("", "", "0.6"));
    Put(1, 0, Cell("", "", "-1"));
    Put(2, 0, Cell("", "", "\"x\""));
    Put(3, 0, Cell("5", "", "get(D1)=5 {合计相符}"));
    Put(4, 0, Cell("", "", "2:0"));
    Put(5, 0, Cell("", "", "   "));
    Put(6, 0, Cell("", "", "get(D1)>9"));
    CReportAudit audit;
    audit.Open(core, "R");
    EXPECT_EQ(audit.GetRunCaption(), "&B.开始");
    audit.Run();
    EXPECT_EQ(audit.GetRunCaption(), "&S.确认");
    // Seven cells give five rows: E1, whose labelled formula is a plain 0, and the blank F1 are
    // not listed. The loop below indexes five rows, so a different count has to stop the test
    // here.
    ASSERT_EQ(audit.m_rows.size(), 5u);
    const char* expected[][3] = {
        {"A1", "", "错误!"},
        {"B1", "", "正确!"},
        {"C1", "", "公式错误：数据类型不匹配！"},
        {"D1", "合计相符", "正确!"},
        {"G1", "", "错误!"},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(audit.m_rows[i].cell, expected[i][0]);
        EXPECT_EQ(audit.m_rows[i].note, expected[i][1]);
        EXPECT_EQ(audit.m_rows[i].result, expected[i][2]);
    }
    // The text in braces is taken out as the row's note, while the formula column keeps the whole
    // string.
    EXPECT_EQ(audit.m_rows[3].formula, "get(D1)=5 {合计相符}");
}

TEST_F(ReportWalkTest, AResumedAuditReplacesTheCellsRow) {
    MakeGrid(2, 1);
    Put(0, 0, Cell("", "", "nosuch()"));
    Put(1, 0, Cell("", "", "1"));
    CReportAudit audit;
    audit.Open(core, "R");
    audit.m_bPause = true;
    audit.Run();
    audit.Run();  // the failing cell again
    // Both runs failed on A1, and the second result took the place of the first instead of adding
    // a row.
    ASSERT_EQ(audit.m_rows.size(), 1u);
    EXPECT_EQ(audit.m_rows[0].result, "公式错误：nosuch()：函数名出错！");
    // The walk still stands on its first cell, so the caption is the one for starting, not the one
    // for continuing.
    EXPECT_EQ(audit.GetRunCaption(), "&B.开始");
    audit.Next();  // B1 audited and current
    EXPECT_EQ(audit.m_rows.size(), 2u);
    EXPECT_EQ(audit.GetRunCaption(), "&C.继续");
    audit.Run();
    // B1 already had its row from Next; running on from it must not list it twice.
    EXPECT_EQ(audit.m_rows.size(), 2u);
    EXPECT_EQ(audit.GetRunCaption(), "&S.确认");
}

}  // namespace
