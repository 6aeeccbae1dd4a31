// The workbook writer: cell references, formula values and the saved file,
// read back from the zip with the unzip program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/Workbook.h"
#include "support/TempDir.h"
#include "support/ZipPart.h"

namespace {

// Gives UTF-8 bytes for comparing with the zip's parts, as plain literals are GBK here. Only the
// pointer type changes; nothing is converted.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace

// Expected rows and columns count from 0, so AA is column 26 after A to Z as 0 to 25. Corners come
// out in order: C3 with A1 gives 0,0 to 2,2. A second reference is refused when the first is
// already an area.
TEST(Workbook, CellReferencesAndAreas) {
    struct Case {
        const char *a, *b;
        bool ok;
        int r1, c1, r2, c2;
    } cases[] = {
        {"A1", "", true, 0, 0, 0, 0},       {"$B$3", "", true, 2, 1, 2, 1},   {"C3", "A1", true, 0, 0, 2, 2},
        {"A1:AA10", "", true, 0, 0, 9, 26}, {"1A", "", false, 0, 0, 0, 0},    {"A0", "", false, 0, 0, 0, 0},
        {"A1:", "", false, 0, 0, 0, 0},     {"A1:B2", "C3", false, 0, 0, 0, 0}, {"", "", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        vx::CellArea area;
        ASSERT_EQ(vx::ParseCellArea(c.a, c.b, area) != FALSE, c.ok) << c.a << " " << c.b;
        if (!c.ok) continue;
        EXPECT_EQ(area.firstRow, c.r1) << c.a;
        EXPECT_EQ(area.firstCol, c.c1) << c.a;
        EXPECT_EQ(area.lastRow, c.r2) << c.a;
        EXPECT_EQ(area.lastCol, c.c2) << c.a;
    }
}

TEST(Workbook, FormulaValues) {
    vx::Workbook wb;
    // Sheets are numbered from 1, but the cells in them from 0.
    vx::Worksheet& ws = *wb.GetSheet(1);
    ws.Cell(0, 0) = {vx::WorkbookCell::kNumber, 2.5, {}, {}};
    // Text that reads as a number counts as one: A3 is 2.5 + 4 = 6.5, and SUM(A1:A3,10) is 2.5 + 4
    // + 6.5 + 10 = 23.
    ws.Cell(1, 0) = {vx::WorkbookCell::kText, 0, "4", {}};
    ws.Cell(2, 0) = {vx::WorkbookCell::kFormula, 0, "=SUM(A1:A2)", {}};
    // The inner reference to itself counts as 0 instead of recursing without end, so =A4+1 gives
    // 1.
    ws.Cell(3, 0) = {vx::WorkbookCell::kFormula, 0, "=A4", {}};  // refers to itself
    struct Case {
        const char* formula;
        bool ok;
        double value;
    } cases[] = {
        {"=A1*2+1", true, 6},     {"=SUM(A1:A3,10)", true, 23}, {"=-(A1+$A$2)/2", true, -3.25},
        {"=A9", true, 0},         {"=A1/0", false, 0},          {"=AVERAGE(A1:A2)", false, 0},
        {"=A1+", false, 0},       {"A1", false, 0},             {"=A4+1", true, 1},
    };
    for (const Case& c : cases) {
        // No case expects -99, so a call that succeeds without setting the value is caught.
        double v = -99;
        ASSERT_EQ(ws.Evaluate(c.formula, v) != FALSE, c.ok) << c.formula;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.formula;
        }
    }
}

TEST(Workbook, SavedFileHoldsCellsFormulasAndLayout) {
    if (!vxtest::HaveUnzip()) GTEST_SKIP() << "unzip is not installed";
    vxtest::TempDir dir;
    vx::Workbook wb;
    vx::Worksheet& ws = *wb.GetSheet(1);
    ws.Cell(0, 0).kind = vx::WorkbookCell::kText;
    ws.Cell(0, 0).text = "科目余额表";
    ws.Cell(0, 0).style.bold = true;
    ws.Cell(0, 0).style.hAlign = vx::kXlCenter;
    // First row, first column, last row, last column: A1 to C1.
    ws.Merge({0, 0, 0, 2});
    ws.Cell(1, 0) = {vx::WorkbookCell::kNumber, 12.5, {}, {}};
    ws.Cell(1, 1) = {vx::WorkbookCell::kNumber, 7.5, {}, {}};
    ws.Cell(1, 2).kind = vx::WorkbookCell::kFormula;
    ws.Cell(1, 2).text = "=A2+B2";
    // Line style and weight are set apart here but are saved as the single style "medium".
    ws.Cell(1, 2).style.bottom = {vx::kXlContinuous, vx::kXlMedium};
    ws.SetColumnWidth(0, 20);
    ws.SetRowHeight(1, 30);

    // Despite the .xls name, the saved file is a zip of XML parts, which is what ZipPart reads.
    std::string path = dir.file("book.xls");
    CString error;
    ASSERT_TRUE(wb.Save(path.c_str(), error)) << error.GetString();
    std::string sheet = vxtest::ZipPart(path, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.empty());
    EXPECT_NE(sheet.find("<mergeCell ref=\"A1:C1\"/>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<f>A2+B2</f><v>20</v>"), std::string::npos) << sheet;  // the computed value, not 0
    EXPECT_NE(sheet.find("<v>12.5</v>"), std::string::npos);
    // The stored width is a little more than the 20 asked for, so only its beginning is compared.
    EXPECT_NE(sheet.find("width=\"20.7"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("ht=\"30\""), std::string::npos);
    // Cell text is stored in the shared strings, not in the sheet, and is converted from GBK to
    // UTF-8 on the way.
    EXPECT_NE(vxtest::ZipPart(path, "xl/sharedStrings.xml").find(U8(u8"科目余额表")), std::string::npos);
    std::string styles = vxtest::ZipPart(path, "xl/styles.xml");
    EXPECT_NE(styles.find("<b/>"), std::string::npos);
    EXPECT_NE(styles.find("<bottom style=\"medium\">"), std::string::npos) << styles;
    // Only the first sheet was used, yet a new workbook also saves its untouched ones.
    EXPECT_NE(vxtest::ZipPart(path, "xl/workbook.xml").find("name=\"Sheet3\""), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no work file left
}

TEST(Workbook, FailedSaveLeavesNothingAndSaysWhy) {
    vxtest::TempDir dir;
    vx::Workbook wb;
    wb.GetSheet(1)->Cell(0, 0) = {vx::WorkbookCell::kNumber, 1, {}, {}};
    CString error;
    // The parent folder doesn't exist, and a save must fail without creating it.
    std::string path = dir.file("missing/book.xls");
    EXPECT_FALSE(wb.Save(path.c_str(), error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The writer's library is opened on demand: on a machine without it the
// writer counts as absent and a save says so and writes nothing; once it is
// there again, saving works (a failed opening is not remembered for it).
TEST(Workbook, WriterLibraryMissingIsAbsentAndSaveSaysSo) {
    vxtest::TempDir dir;
    vx::Workbook wb;
    wb.GetSheet(1)->Cell(0, 0) = {vx::WorkbookCell::kNumber, 1, {}, {}};
    std::string path = dir.file("book.xls");
    CString error;

    vx::SetWorkbookWriterLibrary("libvexlor-no-such-writer.so.0");
    EXPECT_FALSE(vx::IsWorkbookWriterAvailable());
    EXPECT_FALSE(wb.Save(path.c_str(), error));
    // The message names the real library, not the made-up file name set above.
    EXPECT_NE(std::string(error.GetString()).find("libxlsxwriter"), std::string::npos) << error.GetString();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // Null goes back to the default library. The setting isn't tied to wb, so it would otherwise
    // outlast this test; the checks below need that library installed.
    vx::SetWorkbookWriterLibrary(nullptr);
    EXPECT_TRUE(vx::IsWorkbookWriterAvailable());
    // Drops the earlier failure's message so that it can't be printed as the reason for this save.
    error.Empty();
    EXPECT_TRUE(wb.Save(path.c_str(), error)) << error.GetString();
    EXPECT_TRUE(std::filesystem::exists(path));
}
