#pragma once
// CGridWorkbookExport: the spreadsheet form of a table document's grid (Save
// as, 57604, type 1), built through the spreadsheet automation objects
// (ui/ExcelAutomation.h) so that it looks like the printed table: the title
// merged over all columns in row 1, the H head lines from row 2, the C
// column-header rows with their merged blocks, the n body rows from row
// R0 = H + C + 2, the total row(s) in row R0 + n, and the foot lines from row
// H + C + T + n + 2; header, body and total rows framed by double lines.
//
// Design notes:
//  1. Fonts are the print format's (title, body, foot: m_Font[0], [2], [3]) at
//     |2 x height / 3| points; a column is as wide as the grid's column in
//     characters, limited to 4..99.
//  2. A body cell of a column typed exactly "NUMBER" is a number in the format
//     "#,##0" with the column's minimum decimals; any other body cell is text.
//     A cell's value is the document's text as the view gives it for export
//     (CThirdView::GetExportCellText: a view that draws a cell with another
//     text exports that).
//     A total cell of a column whose type begins with "NUMBER" gets the number
//     format too, and its value when the column is summed or computed (total
//     kind 1 or 2); the label column reads "合计".
//  3. The totals are the view's total line over all rows
//     (CThirdView::GetTotalLineTexts), so the workbook shows what the grid
//     shows; a text column other than the label column gets the line's text
//     when it has one (a module view's words there, such as a direction).
//  4. Head and foot lines: each field text lands in the column its per-cent
//     position falls into; texts of one column are joined (in foot lines with
//     four blanks, except after a label ending in ":" or "：" when the new text
//     has no colon). System fields give the document's item text, other fields
//     their label after the built-in prompts are filled; page numbers are not
//     exported. A text spreads over the empty columns after it; a foot text
//     that reaches the last column is right-aligned.
//  5. A merged area holds its value in its top-left cell only, as the
//     spreadsheet application keeps it.
//  6. Column-header blocks are cut to the header rows and the shown columns;
//     a block outside them is left out.
//  7. The workbook is saved whole or not at all (the workbook writer writes a
//     temporary file and renames it); a failed save or any error while
//     building shows "保存文件“…”失败！" with the reason, the application is
//     quit either way, and Export answers FALSE. Without a workbook writer the
//     start fails with "创建 Excel 服务失败，可能是你没有安装Microsoft Excel软件！".
//  8. The application is not put under the user's control: the saved file is
//     not opened for the user, as the export quits the application at once.

#include <vector>

#include "platform/base/Gdi.h"
#include "ui/ExcelAutomation.h"

class CQxDoc;
class CThirdView;

class CGridWorkbookExport {
public:
    CGridWorkbookExport(CThirdView& view, CQxDoc& doc);

    // Builds the workbook and saves it under the path; TRUE when it was written.
    BOOL Export(const CString& path);

    // The font size of a font: |2 x height / 3|.
    static int FontSizeOf(const LOGFONT& font);

private:
    void PutTitle();
    void PutHeaderBlocks();
    void PutBody();
    void PutTotals();
    void PutBorders();
    void PutLine(int foot, int line);

    // The cell of shown column `column` (from 0) in sheet row `row` (from 1),
    // and the area between two cells.
    CExcelRange CellAt(int column, int row);
    CExcelRange AreaOf(int column1, int row1, int column2, int row2);
    static void SetFont(CExcelRange& range, const LOGFONT& font);
    // The template column of a shown column (-1 when none), its alignment
    // constant, its type text.
    int TemplateColumn(int column) const;
    int AlignmentOf(int column) const;
    CString TypeOf(int column) const;
    // The text a field gives in its line (note 4); empty when none.
    CString FieldText(int foot, int line, int field);

    CThirdView& m_view;
    CQxDoc& m_doc;
    CExcelWorksheet m_sheet;
    int m_nColumns = 0;      // N: shown columns
    int m_nHeadLines = 0;    // H
    int m_nHeaderRows = 0;   // C
    int m_nTotalRows = 0;    // T
    int m_nBodyRows = 0;     // n
    int m_nFootLines = 0;
    std::vector<int> m_widths;  // w(j), 4..99
    int m_nWidthSum = 0;        // W
};
