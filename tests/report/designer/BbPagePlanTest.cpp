// The pages of a printed report: count, order, bands and strips.
#include <gtest/gtest.h>

#include <vector>

#include "report/designer/BbPagePlan.h"

namespace {

using Block = CBbPagePlan::Block;
using Core = CQxbbDocCore;

// A grid with the given column widths and row heights, no margins and no
// fixed lines, on A4 paper (2100 x 2970).
Core Grid(const std::vector<int>& widths, const std::vector<int>& heights) {
    Core core;
    core.InsertRows(0, static_cast<int>(heights.size()));
    core.InsertColumns(0, static_cast<int>(widths.size()));
    for (size_t i = 0; i < widths.size(); ++i) core.m_grid.arColWidth[static_cast<INT_PTR>(i)] = widths[i];
    for (size_t i = 0; i < heights.size(); ++i) core.m_grid.arRowHeight[static_cast<INT_PTR>(i)] = heights[i];
    core.m_grid.sizePaper = {2100, 2970};
    core.m_grid.rectBound = {};
    core.m_grid.rectStatic = {};
    core.m_grid.nLpFact = 100;
    return core;
}

// Two pages across (columns 0-1, 2-3) and three down (one row each).
Core TwoByThree(int flags) {
    Core core = Grid({1000, 1000, 1000, 1000}, {2000, 2000, 2000});
    core.m_grid.bIsRowFirst = flags;
    return core;
}

// The top-left cell of the body block of page n.
std::pair<int, int> BodyCorner(const CBbPagePlan& plan, int page) {
    for (const Block& b : plan.ComposePage(page, 0, 0))
        if (b.x == 0 && b.y == 0) return {b.firstColumn, b.firstRow};
    return {-1, -1};
}

TEST(BbPagePlanTest, PagesInBothOrders) {
    struct Case {
        const char* name;
        int flags;
        std::vector<std::pair<int, int>> corners;  // pages 1..6
    };
    const Case cases[] = {
        {"columns first", 1, {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}},
        {"rows first", 0, {{0, 0}, {0, 1}, {0, 2}, {2, 0}, {2, 1}, {2, 2}}},
    };
    for (const Case& k : cases) {
        const Core core = TwoByThree(k.flags);
        const CBbPagePlan plan(core, 1.0, 1.0);
        int across = 0, down = 0;
        plan.CountPages(across, down);
        ASSERT_EQ(across, 2) << k.name;
        ASSERT_EQ(down, 3) << k.name;
        for (int page = 1; page <= 6; ++page) EXPECT_EQ(BodyCorner(plan, page), k.corners[page - 1]) << k.name << page;
        EXPECT_TRUE(plan.ComposePage(7, 0, 0).empty());
    }
}

TEST(BbPagePlanTest, LandscapeTurnsThePaperAndKeepsTheOrder) {
    // Three columns of 900 fit across 2970 but not across 2100.
    Core core = Grid({900, 900, 900}, {1500, 1500});
    core.m_grid.bIsRowFirst = 2;  // landscape, rows first
    const CBbPagePlan plan(core, 1.0, 1.0);
    EXPECT_EQ(plan.PrinterPaper(), (CQxbbData::Pair{2970, 2100}));
    int across = 0, down = 0;
    plan.CountPages(across, down);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, 2);
    EXPECT_EQ(BodyCorner(plan, 2), (std::pair<int, int>{0, 1}));
    CQxbbData::Area rect;
    ASSERT_TRUE(plan.GetPrintableRect(0, 0, rect));
    EXPECT_EQ(rect.right, 2970);
}

TEST(BbPagePlanTest, NothingToPrint) {
    // Margins wider than the paper.
    Core wide = Grid({500}, {500});
    wide.m_grid.rectBound = {1200, 0, 1000, 0};
    const CBbPagePlan widePlan(wide, 1.0, 1.0);
    CQxbbData::Area rect;
    EXPECT_FALSE(widePlan.GetPrintableRect(0, 0, rect));
    EXPECT_EQ(widePlan.PageCount(), 0);
    EXPECT_TRUE(widePlan.ComposePage(1, 0, 0).empty());
    // Fixed rows and columns that fill the grid leave no body.
    Core fixed = Grid({500, 500}, {500, 500});
    fixed.m_grid.rectStatic = {1, 1, 1, 1};
    EXPECT_EQ(CBbPagePlan(fixed, 1.0, 1.0).PageCount(), 0);
}

TEST(BbPagePlanTest, FixedBandsOnEveryPageAndStripsByRowAndColumn) {
    // Column 0 fixed left (100), column 1 body (500); row 0 fixed top (100),
    // rows 1 and 2 body (200, 300), row 3 fixed bottom (50).
    Core core = Grid({100, 500}, {100, 200, 300, 50});
    core.m_grid.rectStatic = {1, 1, 0, 1};
    {
        const CBbPagePlan plan(core, 1.0, 1.0);
        ASSERT_EQ(plan.PageCount(), 1);
        const std::vector<Block> blocks = plan.ComposePage(1, 10, 20);
        const std::vector<Block> expected = {
            {0, 0, 1, 1, 10, 20, FALSE, FALSE},   {1, 0, 2, 1, 110, 20, TRUE, FALSE},
            {0, 1, 1, 3, 10, 120, FALSE, FALSE},  {1, 1, 2, 3, 110, 120, TRUE, FALSE},
            {0, 3, 1, 4, 10, 620, FALSE, TRUE},   {1, 3, 2, 4, 110, 620, TRUE, TRUE},
        };
        EXPECT_EQ(blocks, expected);
    }
    core.m_bPrintByRow = TRUE;
    {
        const CBbPagePlan plan(core, 1.0, 1.0);
        const std::vector<Block> blocks = plan.ComposePage(1, 0, 0);
        // The fixed left band: each body row between the header and footer,
        // the second strip right below the first.
        std::vector<Block> left;
        for (const Block& b : blocks)
            if (b.firstColumn == 0) left.push_back(b);
        const std::vector<Block> expected = {
            {0, 0, 1, 1, 0, 0, FALSE, FALSE},   {0, 1, 1, 2, 0, 100, FALSE, FALSE},
            {0, 3, 1, 4, 0, 300, FALSE, TRUE},  {0, 0, 1, 1, 0, 350, FALSE, FALSE},
            {0, 2, 1, 3, 0, 450, FALSE, FALSE}, {0, 3, 1, 4, 0, 750, FALSE, TRUE},
        };
        EXPECT_EQ(left, expected);
        EXPECT_EQ(blocks.size(), 12u);
    }
    core.m_bPrintByRow = FALSE;
    core.m_bPrintByColumn = TRUE;
    core.m_grid.rectStatic = {1, 0, 1, 0};  // column 0 left, column 1 right: no body
    EXPECT_EQ(CBbPagePlan(core, 1.0, 1.0).PageCount(), 0);
    Core columns = Grid({100, 300, 400, 60}, {200});
    columns.m_grid.rectStatic = {1, 0, 1, 0};
    columns.m_bPrintByColumn = TRUE;
    const CBbPagePlan plan(columns, 1.0, 1.0);
    ASSERT_EQ(plan.PageCount(), 1);
    std::vector<int> xs;
    for (const Block& b : plan.ComposePage(1, 0, 0)) xs.push_back(b.x);
    // Strips: left 0, body 100, right 400; then left 460, body 560, right 960.
    EXPECT_EQ(xs, (std::vector<int>{0, 100, 400, 460, 560, 960}));
}

TEST(BbPagePlanTest, SizesAtPrinterScaleAndPagePlaceholders) {
    Core core = Grid({333, 333}, {70});
    core.m_grid.nLpFact = 50;
    const CBbPagePlan plan(core, 2.5, 3.0);
    // Each line truncated before adding: 333 x 0.5 x 2.5 = 416.25 -> 416.
    EXPECT_EQ(plan.MeasureWidth(0, 2), 832);
    EXPECT_EQ(plan.MeasureHeight(0, 1), 105);
    const CString text = CString("第") + '\x14' + "页共" + '\x15' + "页";
    EXPECT_EQ(CBbPagePlan::ReplacePagePlaceholders(text, 3, 12), CString("第3页共12页"));
}

}  // namespace
