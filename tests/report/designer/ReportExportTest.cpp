// A report grid exported as tab-separated text and as a workbook.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/util/TextHelpers.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/base/Workbook.h"
#include "report/designer/ReportExport.h"
#include "report/grid/QxbbData.h"
#include "support/TempDir.h"

namespace {

std::vector<CString> g_messages;
// Keeps the text and answers OK, so a test can check both how many boxes came up and what they
// said.
int Record(const CString& text, UINT) {
    g_messages.push_back(text);
    return vx::kIdOk;
}

// Builds a plain grid with all its arrays sized to match. Cells are indexed row * columns +
// column. Lines belong to the corner points, one more each way, so a point's index is row *
// (columns + 1) + column: a 2 x 4 grid has 8 cells and 15 points.
CQxbbData Grid(int rows, int columns) {
    CQxbbData g;
    g.nRowNum = rows;
    g.nColNum = columns;
    const int cells = rows * columns, points = (rows + 1) * (columns + 1);
    g.arCellText.SetSize(cells);
    g.arBackColor.SetSize(cells);
    g.arAlign.SetSize(cells);
    g.arSpanStart.SetSize(cells);
    g.arSpanEnd.SetSize(cells);
    g.arNumFormat.SetSize(cells);
    for (int i = 0; i < cells; ++i) g.arNumFormat[i] = {2, 2};
    g.arLineStyle.SetSize(points);
    g.arLineColor.SetSize(points);
    for (int i = 0; i < points; ++i) g.arLineStyle[i] = {1, 1};
    g.arRowHeight.SetSize(rows);
    g.arColWidth.SetSize(columns);
    for (int i = 0; i < rows; ++i) g.arRowHeight[i] = 70;
    for (int i = 0; i < columns; ++i) g.arColWidth[i] = 300;
    return g;
}

// Binary mode keeps CR LF as written. A file that does not exist reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Records message boxes instead of showing them. The destructor also makes the workbook writer
// available again, since that switch is global and one test turns it off.
class ReportExportTest : public ::testing::Test {
protected:
    ReportExportTest() {
        g_messages.clear();
        vx::SetMessageBoxHandler(Record);
    }
    ~ReportExportTest() override {
        vx::SetMessageBoxHandler(nullptr);
        vx::SetWorkbookWriterAvailable(TRUE);
    }
    vxtest::TempDir dir;
};

TEST_F(ReportExportTest, ACellExportsItsPlainMotherTextElseTheEditedLayer) {
    // A cell string holds its layers separated by \x01, with the mother text as layer 0. The
    // requested layer counts only when the mother text is blank, and spaces alone are blank.
    // Literals such as "\x01" "A1>0" are split because A is a hex digit and would join the escape.
    const struct {
        const char* cell;
        int layer;
        const char* text;
    } cases[] = {
        {"\x1bG\x1bP20\x1c收入", 1, "收入"},      // codes removed, the mother text wins
        {"\x01sum(A1:A3)", 1, "sum(A1:A3)"},     // blank mother text: the fetch formula
        {"  \x01sum(A1:A3)\x01" "A1>0", 2, "A1>0"},
        {"\x01sum(A1:A3)", 0, ""},
        {"\x01sum(A1:A3)", 3, ""},               // no child layer in the string
        {"\x01\x01\x01" "12.5", 3, "12.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(CReportExport::CellText(c.cell, c.layer), CString(c.text)) << c.cell;
}

TEST_F(ReportExportTest, TextIsTabSeparatedWithCrLfBetweenRowsOnly) {
    CQxbbData g = Grid(2, 3);
    const char* texts[] = {"项目", "", "金额", "a", "\x01sum(A1:A3)", "c"};
    // The empty second cell still gets its tab, so the columns stay aligned. The fifth has no
    // mother text and exports its formula, as layer 1 is asked for.
    for (int i = 0; i < 6; ++i) g.arCellText[i] = texts[i];
    const std::string path = dir.file("r.txt");
    ASSERT_TRUE(CReportExport::ExportText(g, path.c_str(), 1));
    EXPECT_EQ(ReadFile(path), std::string("项目\t\t金额\r\na\tsum(A1:A3)\tc"));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(ReportExportTest, AFileThatCannotBeWrittenIsReportedAndFails) {
    CQxbbData g = Grid(1, 1);
    // The parent folders do not exist, so the file cannot be created.
    const std::string path = dir.file("missing/folder/r.txt");
    EXPECT_FALSE(CReportExport::ExportText(g, path.c_str(), 0));
    ASSERT_EQ(g_messages.size(), 1u);
    // Only the start of the message is compared; more text may follow it.
    EXPECT_EQ(g_messages[0].Find(FormatString("保存文件“%s”失败！", path.c_str())), 0);
}

TEST_F(ReportExportTest, WorkbookCarriesSpansSizesBordersAlignmentsFormatsAndFonts) {
    CQxbbData g = Grid(2, 4);
    // Row 0: a title spanning columns 1 to 3, bold, 16 high.
    g.arCellText[1] = "\x1bG\x1bP16\x1c\x1bO黑体\x1c资产负债表";
    // Text in a cell covered by the span; only the span's first cell exports its text.
    g.arCellText[2] = "lost";
    // Each cell of a span carries the same start and end, written as column, row and counted from
    // 0.
    for (int c = 1; c <= 3; ++c) {
        g.arAlign[c] = {6, 0};
        g.arSpanStart[c] = {1, 0};
        g.arSpanEnd[c] = {3, 0};
    }
    g.arLineStyle[4] = {2, 2};      // point (4, 0): the span's right border, thick
    // A point holds first the line running down from it, then the one running right. {3, 0} is
    // thus a dotted vertical line with no horizontal one.
    g.arLineStyle[1] = {3, 0};      // point (1, 0): the span's left border dotted, no top line
    g.arCellText[4] = "1234.5";     // (0, 1)
    g.arNumFormat[4] = {2, 4};
    g.arCellText[5] = "007";        // (1, 1): a text cell keeps its zeros
    g.arNumFormat[5] = {-1, 0};
    g.arAlign[5] = {1, 2};
    g.arRowHeight[1] = 105;
    g.arColWidth[2] = 250;

    vx::Workbook book;
    // Sheets are counted from 1, while the rows and columns in them are counted from 0.
    vx::Worksheet& sheet = *book.GetSheet(1);
    CReportExport::FillSheet(g, 0, sheet);

    ASSERT_EQ(sheet.Merges().size(), 1u);
    const vx::CellArea m = sheet.Merges()[0];
    // The grid's column-first pairs (1, 0) and (3, 0) turn into row-first areas: row 0, columns 1
    // to 3.
    EXPECT_EQ(std::vector<int>({m.firstRow, m.firstCol, m.lastRow, m.lastCol}), std::vector<int>({0, 1, 0, 3}));
    const vx::WorkbookCell* title = sheet.FindCell(0, 1);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, CString("资产负债表"));
    EXPECT_TRUE(title->style.bold);
    EXPECT_EQ(title->style.fontName, CString("黑体"));
    EXPECT_EQ(title->style.fontSize, 12);  // 16 * 3 / 4
    EXPECT_EQ(title->style.hAlign, vx::kXlCenter);
    // A span one row high does not wrap; the one over several rows in the next test does.
    EXPECT_FALSE(title->style.wrap);
    EXPECT_EQ(title->style.left.lineStyle, vx::kXlDot);
    EXPECT_EQ(title->style.top.lineStyle, 0);
    // Columns 2 and 3 of the span get no value; the span's right edge is thick.
    for (int c : {2, 3}) EXPECT_EQ(sheet.FindCell(0, c)->kind, vx::WorkbookCell::kBlank) << c;
    EXPECT_EQ(sheet.FindCell(0, 3)->style.right.weight, vx::kXlThick);

    const vx::WorkbookCell* number = sheet.FindCell(1, 0);
    EXPECT_EQ(number->kind, vx::WorkbookCell::kNumber);
    EXPECT_EQ(number->number, 1234.5);
    EXPECT_EQ(number->style.numberFormat, CString("#,##0.00"));
    EXPECT_EQ(number->style.hAlign, vx::kXlLeft);
    EXPECT_EQ(number->style.vAlign, vx::kXlCenter);
    // A cell without font codes gets 宋体 at size 10.
    EXPECT_EQ(number->style.fontName, CString("宋体"));
    EXPECT_EQ(number->style.fontSize, 10);
    const vx::WorkbookCell* text = sheet.FindCell(1, 1);
    EXPECT_EQ(text->kind, vx::WorkbookCell::kText);
    EXPECT_EQ(text->text, CString("007"));
    EXPECT_EQ(text->style.numberFormat, CString("@"));
    EXPECT_EQ(text->style.hAlign, vx::kXlRight);
    EXPECT_EQ(text->style.vAlign, vx::kXlTop);
    // The left border of cell (1, 1) comes from point 1 * 5 + 1 = 6, which still has the thin line
    // Grid gave it.
    EXPECT_EQ(text->style.left.lineStyle, vx::kXlContinuous);
    EXPECT_EQ(text->style.left.weight, vx::kXlThin);

    EXPECT_EQ(sheet.RowHeights().at(0), 19);   // 70 * 28 / 100
    // 105 * 28 / 100 = 29.4. Sizes are cut to whole numbers, not rounded, as 19.6 giving 19 above
    // shows.
    EXPECT_EQ(sheet.RowHeights().at(1), 29);
    EXPECT_EQ(sheet.ColumnWidths().at(0), 13);  // 300 * 46 / 1000
    // 250 * 46 / 1000 = 11.5, cut to 11.
    EXPECT_EQ(sheet.ColumnWidths().at(2), 11);
}

TEST_F(ReportExportTest, ASpanOverRowsIsMergedAndWrapped) {
    CQxbbData g = Grid(3, 2);
    // With two columns, index r * 2 is column 0 of row r. The span runs from (0, 0) down to (0,
    // 2).
    for (int r = 0; r < 3; ++r) {
        g.arAlign[r * 2] = {0, 4};
        g.arSpanStart[r * 2] = {0, 0};
        g.arSpanEnd[r * 2] = {0, 2};
    }
    g.arCellText[0] = "合并";
    vx::Worksheet sheet("s");
    CReportExport::FillSheet(g, 0, sheet);
    ASSERT_EQ(sheet.Merges().size(), 1u);
    EXPECT_EQ(sheet.Merges()[0].lastRow, 2);
    EXPECT_EQ(sheet.Merges()[0].lastCol, 0);
    EXPECT_TRUE(sheet.FindCell(0, 0)->style.wrap);
}

TEST_F(ReportExportTest, SpansOfADamagedGridStayInsideIt) {
    CQxbbData g = Grid(2, 2);
    g.arSpanStart[0] = {0, 0};
    // The end lies far outside the grid and is cut to its last column and row, both 1.
    g.arSpanEnd[0] = {1000, 900};
    // The arrays still hold four cells, which is two full rows. Trusting the count of 5 would read
    // up to index 9, so the export must go by the cells present: the text below has two rows.
    g.nRowNum = 5;  // more rows than cells
    vx::Worksheet sheet("s");
    CReportExport::FillSheet(g, 0, sheet);
    ASSERT_EQ(sheet.Merges().size(), 1u);
    EXPECT_EQ(sheet.Merges()[0].lastRow, 1);
    EXPECT_EQ(sheet.Merges()[0].lastCol, 1);
    EXPECT_EQ(CReportExport::MakeText(g, 0), CString("\t\r\n\t"));
}

TEST_F(ReportExportTest, WorkbookIsWrittenOrTheMissingWriterIsReported) {
    CQxbbData g = Grid(1, 1);
    g.arCellText[0] = "x";
    const std::string path = dir.file("r.xlsx");
    ASSERT_TRUE(CReportExport::ExportSpreadsheet(g, path.c_str(), 0));
    // An xlsx workbook is a zip archive, and those begin with the letters PK.
    EXPECT_EQ(ReadFile(path).substr(0, 2), "PK");

    vx::SetWorkbookWriterAvailable(FALSE);
    const std::string other = dir.file("none.xlsx");
    EXPECT_FALSE(CReportExport::ExportSpreadsheet(g, other.c_str(), 0));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], CString("创建 Excel 服务失败，可能是你没有安装Microsoft Excel软件！"));
    // Nothing was written: the file is missing or empty.
    EXPECT_TRUE(ReadFile(other).empty());
}

TEST_F(ReportExportTest, FontCodesAreReadUpToTheGivenPlainLength) {
    // Codes start with \x1b, and those with a value end at \x1c. The plain text is "abcd", with
    // italic and height 20 set before it and bold and colour 255 set between b and c. The literal
    // is split where a following A, a or c would be taken as a hex digit.
    const CString text = "\x1b" "A\x1bP20\x1c" "ab\x1bG\x1bQ255\x1c" "cd";
    LOGFONT font;
    COLORREF color;
    // At length 0 only the codes ahead of the first plain character count, so the weight stays at
    // the normal 400.
    CReportExport::ParseCellFont(text, 0, font, color);
    EXPECT_TRUE(font.lfItalic);
    EXPECT_EQ(font.lfHeight, 20);
    EXPECT_EQ(font.lfWeight, 400);
    // Three plain characters reach past "ab" to the c, so the codes standing before it now apply
    // as well.
    CReportExport::ParseCellFont(text, 3, font, color);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(color, 255u);
    // A given start font and colour are where the reading begins.
    LOGFONT start = font;
    start.lfUnderline = 1;
    const COLORREF red = 0x0000FF;
    CReportExport::ParseCellFont("plain", 0, font, color, &start, &red);
    EXPECT_TRUE(font.lfUnderline);
    EXPECT_EQ(color, red);
}

TEST_F(ReportExportTest, AReportWithoutNameProposesTheProgramsName) {
    // A new grid has an empty name, which calls for the fallback.
    CQxbbData g;
    EXPECT_EQ(CReportExport::ProposedName(g), CString("Vexlor报表"));
    g.sNa = "利润表";
    EXPECT_EQ(CReportExport::ProposedName(g), CString("利润表"));
}

}  // namespace
