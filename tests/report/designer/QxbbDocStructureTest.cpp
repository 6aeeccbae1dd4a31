// The report document's structure, layout and page operations.
#include <gtest/gtest.h>

#include "report/designer/QxbbDocCore.h"

namespace {

using Pair = CQxbbData::Pair;
using Area = CQxbbData::Area;

// A grid whose row r is h(r) = 100 + r high and whose cells say "r,c".
CQxbbDocCore Grid(int rows, int columns) {
    CQxbbDocCore core;
    // A reference into the core, so the loops below fill the document that is returned.
    CQxbbData& g = core.m_grid;
    g.nRowNum = rows;
    g.nColNum = columns;
    for (int r = 0; r < rows; ++r) {
        g.arRowHeight.Add(100 + r);
        for (int c = 0; c < columns; ++c) {
            CString text;
            text.Format("%d,%d", r, c);
            g.arCellText.Add(text);
            // A colour of its own for each cell, such as 1002 for row 1, column 2, tells a test
            // where a moved cell came from.
            g.arBackColor.Add(1000 * r + c);
            // The horizontal code stays between 0 and 3, below the spanning codes 4 to 6 that the
            // tests set themselves.
            g.arAlign.Add(Pair{r % 4, 0});
            g.arSpanStart.Add(Pair{});
            g.arSpanEnd.Add(Pair{});
            g.arNumFormat.Add(Pair{-1, 0});
        }
    }
    for (int c = 0; c < columns; ++c) g.arColWidth.Add(300 + c);
    // Whatever points a new grid already has must go first, or the count below would not come out
    // at (rows + 1) * (columns + 1).
    g.arLineStyle.RemoveAll();
    g.arLineColor.RemoveAll();
    // Line arrays are kept by grid point, not by cell, so both loops run one past the last row and
    // column. Each point carries its own row and column in its style.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            g.arLineStyle.Add(Pair{r, c});
            g.arLineColor.Add(Pair{r * 10, c * 10});
        }
    return core;
}

// The size rule each structure change has to keep: one entry per cell in the cell arrays and one
// per grid point in the line arrays. A grid of 6 rows and 3 columns needs 18 cells and 7 * 4 = 28
// points. The tests index the arrays directly, so a wrong size would shift all later rows.
void ExpectWhole(const CQxbbData& g) {
    const INT_PTR cells = static_cast<INT_PTR>(g.nRowNum) * g.nColNum;
    const INT_PTR points = static_cast<INT_PTR>(g.nRowNum + 1) * (g.nColNum + 1);
    EXPECT_EQ(g.arCellText.GetSize(), cells);
    EXPECT_EQ(g.arBackColor.GetSize(), cells);
    EXPECT_EQ(g.arAlign.GetSize(), cells);
    EXPECT_EQ(g.arSpanStart.GetSize(), cells);
    EXPECT_EQ(g.arSpanEnd.GetSize(), cells);
    EXPECT_EQ(g.arNumFormat.GetSize(), cells);
    EXPECT_EQ(g.arLineStyle.GetSize(), points);
    EXPECT_EQ(g.arLineColor.GetSize(), points);
    EXPECT_EQ(g.arRowHeight.GetSize(), g.nRowNum);
    EXPECT_EQ(g.arColWidth.GetSize(), g.nColNum);
}

TEST(QxbbDocStructureTest, InsertedRowsTakeTheTemplateRow) {
    CQxbbDocCore core = Grid(4, 3);
    CQxbbData& g = core.m_grid;
    // Cell (0, 0) spans rows 0 to 1.
    g.arAlign[0] = Pair{0, 4};
    // The span's end is column 0, row 1. Both covered cells, index 0 and index 3 in a grid three
    // wide, hold the same end.
    g.arSpanEnd[0] = Pair{0, 1};
    g.arAlign[3] = Pair{0, 4};
    g.arSpanEnd[3] = Pair{0, 1};
    // Old row 1 is the template. The two new rows become rows 1 and 2, and the template itself
    // moves down to row 3.
    core.InsertRows(1, 2);
    ASSERT_EQ(g.nRowNum, 6);
    ExpectWhole(g);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.arRowHeight[r], 101) << r;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(g.arBackColor[r * 3 + c], 1000 + c) << r;
            // A row of points is 4 long for 3 columns, hence the factor 4 here and 3 for cells.
            EXPECT_EQ(g.arLineStyle[r * 4 + c], (Pair{1, c})) << r;
        }
        EXPECT_EQ(g.arLineColor[r * 4 + 3], (Pair{10, 30})) << r;
    }
    EXPECT_EQ(g.arCellText[1 * 3 + 1], CString(""));
    // The number format is not taken from the template, which has (-1, 0): added cells get (2, 2).
    EXPECT_EQ(g.arNumFormat[2 * 3 + 2], (Pair{2, 2}));
    EXPECT_EQ(g.arCellText[3 * 3 + 1], CString("1,1"));
    // The new rows fall inside the span over rows 0 to 1, so its last row goes from 1 to 3.
    EXPECT_EQ(g.arSpanEnd[0], (Pair{0, 3}));
    EXPECT_EQ(g.arCellText[5 * 3], CString("3,0"));
    // The points along the bottom edge move too: point row 4 is now point row 6.
    EXPECT_EQ(g.arLineStyle[6 * 4], (Pair{4, 0}));

    // Into grids without rows or columns: the defaults of added lines.
    CQxbbDocCore empty;
    // Rows come first here, while the grid has no columns and so no cells. Column position 5 lies
    // far past the end and is still accepted.
    empty.InsertRows(0, 2);
    empty.InsertColumns(5, 1);
    ASSERT_EQ(empty.m_grid.nRowNum, 2);
    ASSERT_EQ(empty.m_grid.nColNum, 1);
    ExpectWhole(empty.m_grid);
    EXPECT_EQ(empty.m_grid.arRowHeight[1], 70);
    EXPECT_EQ(empty.m_grid.arColWidth[0], 300);
    // Two rows and one column have 3 * 2 = 6 points, so index 5 is the last one.
    EXPECT_EQ(empty.m_grid.arLineColor[5], (Pair{0xC0C0C0, 0xC0C0C0}));
    EXPECT_EQ(empty.m_grid.arLineStyle[2], (Pair{1, 1}));

    // Columns: the template column's points in every point row.
    CQxbbDocCore wide = Grid(2, 2);
    // Position -1 appends: the new column is column 2 and takes the width 301 of the last column,
    // which stays where it is.
    wide.InsertColumns(-1, 1);
    ASSERT_EQ(wide.m_grid.nColNum, 3);
    ExpectWhole(wide.m_grid);
    EXPECT_EQ(wide.m_grid.arColWidth[2], 301);
    EXPECT_EQ(wide.m_grid.arLineStyle[1 * 4 + 2], (Pair{1, 1}));
    EXPECT_EQ(wide.m_grid.arCellText[1 * 3 + 1], CString("1,1"));
    EXPECT_EQ(wide.m_grid.arCellText[1 * 3 + 2], CString(""));
}

TEST(QxbbDocStructureTest, DeletingRowsAndColumnsMendsSpansAndTheSelection) {
    CQxbbDocCore core = Grid(2, 5);
    CQxbbData& g = core.m_grid;
    // Row 0: a span over columns 0 to 2; row 1: one over columns 3 to 4.
    for (int c = 0; c <= 2; ++c) {
        // Each cell under a span holds the code and both ends of the whole span, so mending it
        // means rewriting all the cells that remain.
        g.arAlign[c] = Pair{6, 0};
        g.arSpanEnd[c] = Pair{2, 0};
    }
    for (int c = 3; c <= 4; ++c) {
        // Row 1 begins at index 5 in this grid of five columns.
        g.arAlign[5 + c] = Pair{5, 0};
        g.arSpanStart[5 + c] = Pair{3, 0};
        g.arSpanEnd[5 + c] = Pair{4, 0};
    }
    g.nCurCol = 4;
    g.nSelMode = 2;
    // An area is left, top, right, bottom, with both ends included: columns 1 to 2 of both rows.
    g.rcSel = Area{1, 0, 2, 1};
    // The arguments are first column, first row, number of columns and number of rows. Here
    // columns 1 and 2 go and no row does.
    core.DeleteRowsColumns(1, 0, 2, 0);
    ASSERT_EQ(g.nColNum, 3);
    ExpectWhole(g);
    // Old column 3 is now column 1 and brings its width of 303 along.
    EXPECT_EQ(g.arColWidth[1], 303);
    EXPECT_EQ(g.arLineStyle[1 * 4 + 1], (Pair{1, 3}));
    EXPECT_EQ(g.arCellText[1 * 3 + 2], CString("1,4"));
    // 0..2 less columns 1 and 2: a single column, no span.
    EXPECT_EQ(g.arAlign[0], (Pair{2, 0}));
    EXPECT_EQ(g.arSpanEnd[0], (Pair{0, 0}));
    // This span lost no column of its own. It keeps code 5 and only moves two to the left, from
    // 3..4 to 1..2.
    EXPECT_EQ(g.arAlign[3 + 1], (Pair{5, 0}));
    EXPECT_EQ(g.arSpanStart[3 + 1], (Pair{1, 0}));
    EXPECT_EQ(g.arSpanEnd[3 + 1], (Pair{2, 0}));
    // Two columns before the current one are gone, so 4 becomes 2.
    EXPECT_EQ(g.nCurCol, 2);
    // Both selected columns were deleted. The area shrinks to the single column 1, and the
    // selection mode is reset.
    EXPECT_EQ(g.rcSel, (Area{1, 0, 1, 1}));
    EXPECT_EQ(g.nSelMode, 0);

    // The first column of a span over 0..2 leaves 0..1.
    CQxbbDocCore first = Grid(1, 4);
    for (int c = 0; c <= 2; ++c) {
        first.m_grid.arAlign[c] = Pair{4, 0};
        first.m_grid.arSpanEnd[c] = Pair{2, 0};
    }
    // Two columns are left under the span, so unlike the case above the spanning code 4 survives.
    first.DeleteRowsColumns(0, 0, 1, 0);
    EXPECT_EQ(first.m_grid.arSpanEnd[0], (Pair{1, 0}));
    EXPECT_EQ(first.m_grid.arAlign[1], (Pair{4, 0}));

    // Rows; requests outside the grid change nothing.
    CQxbbDocCore rows = Grid(4, 2);
    // Rows 1 and 2 go. Old row 3 becomes row 1, with its height of 103 and its points.
    rows.DeleteRowsColumns(0, 1, 0, 2);
    ASSERT_EQ(rows.m_grid.nRowNum, 2);
    ExpectWhole(rows.m_grid);
    EXPECT_EQ(rows.m_grid.arRowHeight[1], 103);
    EXPECT_EQ(rows.m_grid.arLineStyle[1 * 3], (Pair{3, 0}));
    // In order: three columns where there are two, a start just past the last row, a negative
    // start, nothing to delete, and a start outside in both directions.
    for (const Area& bad : {Area{0, 0, 3, 0}, Area{0, 2, 0, 1}, Area{-1, 0, 1, 0}, Area{0, 0, 0, 0}, Area{5, 5, 0, 1}}) {
        rows.DeleteRowsColumns(bad.left, bad.top, bad.right, bad.bottom);
        EXPECT_EQ(rows.m_grid.nRowNum, 2);
        EXPECT_EQ(rows.m_grid.nColNum, 2);
    }
}

TEST(QxbbDocStructureTest, AlignmentSpansAndLinesOfTheSelection) {
    CQxbbDocCore core = Grid(3, 3);
    CQxbbData& g = core.m_grid;
    g.nCurCol = 1;
    g.nCurRow = 1;
    // The two flags choose which of the two codes is written. On a single cell the spanning code 6
    // is stored as 2.
    EXPECT_TRUE(core.SetSelectionAlignment(6, 0, TRUE, FALSE));
    EXPECT_EQ(g.arAlign[4], (Pair{2, 0}));
    // The horizontal code is 2 already and the 9 is left out by its flag, so nothing changes and
    // the answer is FALSE.
    EXPECT_FALSE(core.SetSelectionAlignment(2, 9, TRUE, FALSE));

    // A range gets the spanning code; replacing it clears the whole span first.
    g.nSelMode = 2;
    // The columns are given from right to left. The stored span below still runs from (0, 0) to
    // (2, 1).
    g.rcSel = Area{2, 0, 0, 1};
    ASSERT_TRUE(core.SetSelectionAlignment(6, 4, TRUE, TRUE));
    EXPECT_EQ(g.arAlign[3 + 2], (Pair{6, 4}));
    EXPECT_EQ(g.arSpanStart[3 + 2], (Pair{0, 0}));
    EXPECT_EQ(g.arSpanEnd[3 + 2], (Pair{2, 1}));
    Pair pair;
    BOOL sameH = FALSE, sameV = FALSE, multi = TRUE;
    core.GetSelectionAlignment(pair, sameH, sameV, multi);
    EXPECT_EQ(pair, (Pair{6, 4}));
    EXPECT_TRUE(sameH && sameV);
    EXPECT_FALSE(multi);
    // One cell of the span is enough: the horizontal span is cleared in all its cells, including
    // column 2, before the new code goes into cell 0. The vertical code 4 and its end row 1 stay.
    g.rcSel = Area{0, 0, 0, 0};
    ASSERT_TRUE(core.SetSelectionAlignment(1, 0, TRUE, FALSE));
    EXPECT_EQ(g.arAlign[2], (Pair{0, 4}));
    EXPECT_EQ(g.arAlign[0], (Pair{1, 4}));
    EXPECT_EQ(g.arSpanEnd[2], (Pair{0, 1}));

    // A multi-area selection refuses spanning codes and line changes.
    g.arSelAreas.Add(Area{2, 2, 2, 2});
    EXPECT_FALSE(core.SetSelectionAlignment(4, 0, TRUE, FALSE));
    core.GetSelectionAlignment(pair, sameH, sameV, multi);
    EXPECT_TRUE(multi);
    CQxbbDocCore::SelectionLines lines;
    EXPECT_FALSE(core.GetSelectionLines(lines));
    const CQxbbData before = g;
    lines.style[0] = 2;
    core.SetSelectionLines(lines);
    EXPECT_TRUE(core.m_grid.arLineStyle[0] == before.arLineStyle[0]);
    // Plain codes are allowed for several areas and reach the added one: index 8 is row 2, column
    // 2.
    EXPECT_TRUE(core.SetSelectionAlignment(1, 0, TRUE, FALSE));
    EXPECT_EQ(g.arAlign[8].first, 1);
}

TEST(QxbbDocStructureTest, LinesOfABlock) {
    CQxbbDocCore core = Grid(3, 3);
    CQxbbData& g = core.m_grid;
    g.nSelMode = 2;
    // Columns 1 to 0 and rows 0 to 1: the 2 x 2 block at the top left, again given in reverse.
    g.rcSel = Area{1, 0, 0, 1};
    CQxbbDocCore::SelectionLines set;
    // The edges are numbered left, top, right, bottom. A point's first value is the line going
    // down from it, its second the line going right.
    set.style[0] = 2;
    set.style[1] = 3;
    set.style[2] = 2;
    set.style[3] = 0;
    set.innerStyle = 3;
    set.innerColor = 255;
    set.back = 77;
    // In a set request a FALSE flag means "leave this as it is", so only the styles of the edges
    // change.
    for (int i = 0; i < 4; ++i) set.colorSame[i] = FALSE;
    core.SetSelectionLines(set);
    CQxbbDocCore::SelectionLines got;
    ASSERT_TRUE(core.GetSelectionLines(got));
    EXPECT_EQ(got.style[0], 2);
    EXPECT_EQ(got.style[1], 3);
    EXPECT_EQ(got.style[3], 0);
    // The inner horizontal line of the 2 x 2 block.
    EXPECT_EQ(got.innerStyle, 3);
    EXPECT_EQ(got.innerColor, 255u);
    EXPECT_TRUE(got.innerStyleSame && got.innerColorSame && got.backSame);
    EXPECT_EQ(got.back, 77u);
    // The colours kept theirs, which differ along each edge.
    EXPECT_FALSE(got.colorSame[0]);
    EXPECT_EQ(g.arLineStyle[1 * 4 + 2], (Pair{2, 2}));  // right edge; the line right of it stays
    EXPECT_EQ(g.arLineStyle[2 * 4 + 0], (Pair{2, 0}));  // bottom edge; the line below it stays
    EXPECT_EQ(g.arLineStyle[0 * 4 + 1], (Pair{3, 3}));  // inner vertical, top edge
    EXPECT_EQ(g.arLineStyle[1 * 4 + 1], (Pair{3, 3}));  // inner both ways
    EXPECT_EQ(g.arLineStyle[2 * 4 + 2], (Pair{2, 2}));  // the corner outside the block

    // A single cell has no inner line; a block outside the grid is refused.
    g.rcSel = Area{2, 2, 2, 2};
    ASSERT_TRUE(core.GetSelectionLines(got));
    EXPECT_FALSE(got.innerStyleSame);
    // Column 3 does not exist in a grid of three columns.
    g.rcSel = Area{2, 2, 3, 2};
    EXPECT_FALSE(core.GetSelectionLines(got));
}

TEST(QxbbDocStructureTest, SizesFromTheScreenAndOfTheSelection) {
    CQxbbDocCore core = Grid(2, 2);
    // The width array has two entries, so it grows to four. The skipped column 2 gets width 0, and
    // 113 pixels are stored as 298.
    core.SetColumnWidthFromPixels(3, 113);
    ASSERT_EQ(core.m_grid.arColWidth.GetSize(), 4);
    EXPECT_EQ(core.m_grid.arColWidth[2], 0);
    EXPECT_EQ(core.m_grid.arColWidth[3], 298);
    // With a screen factor of zero the pixel size is ignored and the row keeps its 100.
    core.m_grid.nScrFact = 0;
    core.SetRowHeightFromPixels(0, 50);
    EXPECT_EQ(core.m_grid.arRowHeight[0], 100);
    core.m_grid.nScrFact = 100;
    core.m_grid.nSelMode = 2;
    core.m_grid.rcSel = Area{0, 1, 1, 0};
    // Row 1 is the row dragged and -1 stands for "no column". Because the row lies in the
    // selection, row 0 gets the new height of 200 as well.
    core.ResizeSelectedLines(-1, 1, 76);
    EXPECT_EQ(core.m_grid.arRowHeight[0], 200);
    core.m_grid.rcSel = Area{0, 0, 1, 0};
    // Row 1 is now outside the selection, so it keeps 200 instead of the 100 that 38 pixels would
    // give.
    core.ResizeSelectedLines(-1, 1, 38);
    EXPECT_EQ(core.m_grid.arRowHeight[1], 200);
    // The selection covers both columns but only one of the two rows, and the widths stay. With
    // both rows selected the same call sets both columns to 100.
    core.ResizeSelectedLines(1, -1, 38);
    EXPECT_EQ(core.m_grid.arColWidth[0], 300);
    core.m_grid.rcSel = Area{0, 1, 1, 0};
    core.ResizeSelectedLines(1, -1, 38);
    EXPECT_EQ(core.m_grid.arColWidth[0], 100);
    EXPECT_EQ(core.m_grid.arColWidth[1], 100);
    Area block;
    int width = 0, height = 0;
    BOOL sameWidth = FALSE, sameHeight = TRUE;
    core.GetSelectionSizes(block, width, height, sameWidth, sameHeight);
    // The reversed selection comes back with its corners in order.
    EXPECT_EQ(block, (Area{0, 0, 1, 1}));
    EXPECT_EQ(width, 100);
    EXPECT_TRUE(sameWidth);
    EXPECT_TRUE(sameHeight);
    // The width of 0 is not written, as its flag is FALSE.
    core.SetSelectionSizes(Area{1, 1, 1, 1}, 0, 90, FALSE, TRUE);
    EXPECT_EQ(core.m_grid.arRowHeight[1], 90);
    core.GetSelectionSizes(block, width, height, sameWidth, sameHeight);
    // With rows of 200 and 90 the height given is that of the first row, and the flag reports the
    // difference.
    EXPECT_EQ(height, 200);
    EXPECT_FALSE(sameHeight);
}

TEST(QxbbDocStructureTest, CuttingIntoPages) {
    // Paper 2100 wide less margins 200 and 200: 1700 printable at 100 %.
    CQxbbDocCore core = Grid(3, 1);
    // Starting from -1 shows that the call writes both counts even when they are zero.
    int across = -1, down = -1;
    core.CountPages(100, across, down);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(down, 0);

    // No fixed lines: a column exactly as wide as the page is one page.
    core.m_grid.rectStatic = Area{};
    core.m_grid.arColWidth[0] = 1700;
    core.CountPages(100, across, down);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, 1);
    // In a page range right and bottom are exclusive: one column and three rows.
    EXPECT_EQ(core.GetPageRange(0, 0), (Area{0, 0, 1, 3}));
    core.CountPages(0, across, down);
    EXPECT_EQ(across, 0);

    // Ten columns of 100: a forced break at column 3 ends a page after column 4.
    CQxbbDocCore wide = Grid(1, 10);
    wide.m_grid.rectStatic = Area{};
    for (int c = 0; c < 10; ++c) wide.m_grid.arColWidth[c] = 100;
    // The ten columns total 1000 and would fit on one page of 1700, so only the break can make a
    // second page.
    wide.m_grid.arColBreak.Add(3);
    wide.CountPages(100, across, down);
    EXPECT_EQ(across, 2);
    EXPECT_EQ(wide.GetPageRange(0, 0), (Area{0, 0, 5, 1}));
    EXPECT_EQ(wide.GetPageRange(1, 0), (Area{5, 0, 10, 1}));
    // In this mode the forced break is not counted and the ten columns are one page again.
    wide.m_bPrintByColumn = TRUE;
    wide.CountPages(100, across, down);
    EXPECT_EQ(across, 1);
    // Columns that fill pages: 1700 / 400 gives four columns a page.
    for (int c = 0; c < 10; ++c) wide.m_grid.arColWidth[c] = 400;
    wide.CountPages(100, across, down);
    EXPECT_EQ(across, 3);
    // Four, four and two columns: the third page holds columns 8 and 9.
    EXPECT_EQ(wide.GetPageRange(2, 0), (Area{8, 0, 10, 1}));
    // A page past the last one gives an empty range, with left equal to right.
    EXPECT_EQ(wide.GetPageRange(5, 0).left, wide.GetPageRange(5, 0).right);
    // Columns that fill the width exactly fit on one page; one more pixel's worth does not.
    wide.m_bPrintByColumn = FALSE;
    wide.m_grid.arColBreak.RemoveAll();
    for (int c = 0; c < 10; ++c) wide.m_grid.arColWidth[c] = 170;
    wide.CountPages(100, across, down);
    EXPECT_EQ(across, 1);
    // The total is now 1701, so the last column alone moves to the second page.
    wide.m_grid.arColWidth[9] = 171;
    wide.CountPages(100, across, down);
    EXPECT_EQ(across, 2);
    EXPECT_EQ(wide.GetPageRange(1, 0), (Area{9, 0, 10, 1}));
}

}  // namespace
