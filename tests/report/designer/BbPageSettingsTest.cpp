// Print settings of a report grid: lengths in both units, the checks made
// before they are taken, and their way into and out of the grid.
#include <gtest/gtest.h>

#include "report/designer/BbPageSettings.h"
#include "report/grid/QxbbData.h"

namespace {

// Checks that print settings are read from typed text, refused with the right message and carried
// into and out of a grid. Lengths are kept in tenths of a millimetre, so A4 is 2100 by 2970. Valid
// gives a portrait setting that passes every check, and tests spoil or adjust single values in it.
CBbPageSettings Valid() {
    CBbPageSettings s;
    s.paperWidth = 2100;
    s.paperLength = 2970;
    s.margins = {200, 250, 200, 200};
    s.fixed = {1, 2, 1, 1};
    s.rows = 10;
    s.columns = 6;
    return s;
}

// The flag chooses the unit of the text: TRUE for centimetres, FALSE for millimetres. So 29.70 cm
// and 297.00 mm both mean 2970.
TEST(BbPageSettings, LengthsReadInBothUnitsWithoutLosingATenth) {
    EXPECT_EQ(CBbPageSettings::ReadLength("210.00", FALSE), 2100);
    EXPECT_EQ(CBbPageSettings::ReadLength("29.70", TRUE), 2970);
    EXPECT_EQ(CBbPageSettings::ReadLength("2.50", TRUE), 250);
    EXPECT_EQ(CBbPageSettings::ReadLength("20.57", FALSE), 205);  // the fraction dropped
    EXPECT_EQ(CBbPageSettings::ReadLength("abc", FALSE), 0);
    // Huge input is capped at a value that still fits an int.
    EXPECT_EQ(CBbPageSettings::ReadLength("1e300", TRUE), 2000000000);
    EXPECT_EQ(CBbPageSettings::ConvertText("297.00", TRUE), CString("29.70"));
    EXPECT_EQ(CBbPageSettings::ConvertText("2.50", FALSE), CString("25.00"));
    EXPECT_EQ(CBbPageSettings::FormatLength(2970, FALSE), CString("297.00"));
}

TEST(BbPageSettings, TheFirstFailingCheckNamesItsMessageAndControl) {
    struct Case {
        // Each change breaks one rule of Valid. For example, margins of 1100 on both sides make
        // 2200, more than the paper's 2100, and 5 and 6 fixed rows make 11 of only 10.
        void (*change)(CBbPageSettings&);
        int number;
        const char* message;
        int focus;
    } cases[] = {
        {[](CBbPageSettings& s) { s.paperWidth = 0; }, 1, "纸张宽度不合理！", 1005},
        {[](CBbPageSettings& s) { s.margins.bottom = -1; }, 4, "页面下边距不合理！", 1009},
        {[](CBbPageSettings& s) { s.margins.left = s.margins.right = 1100; }, 7,
         "纸张宽、页面左边距、右边距三个数字互相矛盾！", 1005},
        {[](CBbPageSettings& s) { s.margins.top = 3000; }, 8, "纸张长、页面上边距、下边距三个数字互相矛盾！", 1007},
        {[](CBbPageSettings& s) { s.fixed.top = 11; }, 9, "上边固定行数不合理！", 1017},
        {[](CBbPageSettings& s) { s.fixed.top = 5, s.fixed.bottom = 6; }, 11,
         "上边固定行数、下边固定行数、总行数三个数字互相矛盾！", 1017},
        {[](CBbPageSettings& s) { s.fixed.right = 7; }, 13, "右边固定栏数不合理！", 1020},
        {[](CBbPageSettings& s) { s.rowBreaks = {5, 4}; }, 15, "行分页线不能连续！", 1032},
        {[](CBbPageSettings& s) { s.columnBreaks = {2, 3}; }, 16, "栏分页线不能连续！", 1033},
        {[](CBbPageSettings& s) { s.rowBreaks = {1}; }, 17, "上边固定参照行不能选为行分页线！", 1032},
        {[](CBbPageSettings& s) { s.rowBreaks = {9}; }, 18, "下边固定参照行不能选为行分页线！", 1032},
        {[](CBbPageSettings& s) { s.columnBreaks = {0}; }, 19, "左边固定参照栏不能选为栏分页线！", 1033},
        {[](CBbPageSettings& s) { s.columnBreaks = {5}; }, 20, "右边固定参照栏不能选为栏分页线！", 1033},
    };
    for (const Case& c : cases) {
        CBbPageSettings s = Valid();
        c.change(s);
        CString message;
        int focus = 0;
        EXPECT_EQ(s.Check(message, focus), c.number) << c.message;
        EXPECT_EQ(message, CString(c.message));
        EXPECT_EQ(focus, c.focus) << c.message;
    }
    CBbPageSettings s = Valid();
    // Breaks count from 0. With 10 rows, 2 fixed above and 1 below, rows 2 to 8 are allowed; with
    // 6 columns and 1 fixed on each side, columns 1 to 4. Both lists touch the ends of their
    // range.
    s.rowBreaks = {2, 4, 8};
    s.columnBreaks = {1, 4};
    CString message;
    // Starts at -1 to show that Check sets the focus to 0 even when nothing fails.
    int focus = -1;
    EXPECT_EQ(s.Check(message, focus), 0);
    EXPECT_EQ(focus, 0);
}

TEST(BbPageSettings, LandscapeShowsThePaperTurnedAndStoresItAsPortrait) {
    CQxbbData g;
    g.sizePaper = {2100, 2970};
    // Bit 2 means landscape and bit 1 columns first, so both together are stored as 3 below.
    g.bIsRowFirst = 2;
    CBbPageSettings s = CBbPageSettings::FromGrid(g);
    EXPECT_TRUE(s.landscape);
    EXPECT_FALSE(s.columnsFirst);
    EXPECT_EQ(s.paperWidth, 2970);
    EXPECT_EQ(s.paperLength, 2100);
    s.columnsFirst = TRUE;
    s.paperWidth = 2500;
    s.rowBreaks = {3};
    s.zoom = 85;
    s.StoreInto(g);
    EXPECT_EQ(g.bIsRowFirst, 3);
    // The landscape width of 2500 becomes the portrait length; the landscape length of 2100
    // becomes the width.
    EXPECT_EQ(g.sizePaper, (CQxbbData::Pair{2100, 2500}));
    ASSERT_EQ(g.arRowBreak.GetSize(), 1);
    EXPECT_EQ(g.arRowBreak[0], 3);
    EXPECT_EQ(g.nLpFact, 85);
}

TEST(BbPageSettings, ZoomEntriesAndFit) {
    const auto entries = CBbPageSettings::ZoomEntries();
    ASSERT_EQ(entries.size(), 79u);
    EXPECT_EQ(entries[15], CString(" 85％"));
    EXPECT_EQ(CBbPageSettings::ZoomOfEntry(entries[15]), 85);
    EXPECT_EQ(CBbPageSettings::ZoomEntryIndex(85), 15);
    // A zoom that is not among the entries gives -1.
    EXPECT_EQ(CBbPageSettings::ZoomEntryIndex(87), -1);
    CBbPageSettings s = Valid();
    // Together the margins take up 2100, the whole paper width.
    s.margins.left = s.margins.right = 1050;
    EXPECT_FALSE(s.WidthFits(TRUE));
    EXPECT_TRUE(s.WidthFits(FALSE));
    // 3000 at 50 percent is 1500; with margins of 1050 twice that makes 3600 tenths of a
    // millimetre, or 36.0 cm.
    EXPECT_EQ(CBbPageSettings::WidthLabel(3000, 50, s.margins), CString("表宽+左右边距=36.0(厘米)"));
}

}  // namespace
