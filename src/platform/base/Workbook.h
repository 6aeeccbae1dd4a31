#pragma once
// The workbook writer: an in-memory workbook (sheets of cells with values,
// formulas, fonts, alignment, number formats, borders, column widths, row
// heights and merged areas) that is saved as an Office Open XML workbook
// (.xlsx content, whatever the file's extension) through libxlsxwriter, which is
// opened only when a workbook is saved or the writer's presence is asked. It
// stands in for the spreadsheet application that the exports drive.
//
// Texts are GBK; they are converted to UTF-8 when saved. Values and styles
// use the spreadsheet application's constants (alignment, border line styles and
// weights, underline styles). Rows and columns count from 0.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/String.h"

namespace vx {

// Alignment and border constants of the spreadsheet application.
enum : int {
    kXlGeneral = 1, kXlLeft = -4131, kXlCenter = -4108, kXlRight = -4152, kXlFill = 5, kXlJustify = -4130,
    kXlCenterAcrossSelection = 7, kXlDistributed = -4117, kXlTop = -4160, kXlBottom = -4107,
    kXlEdgeLeft = 7, kXlEdgeTop = 8, kXlEdgeBottom = 9, kXlEdgeRight = 10, kXlInsideVertical = 11,
    kXlInsideHorizontal = 12,
    kXlContinuous = 1, kXlDash = -4115, kXlDot = -4118, kXlDouble = -4119, kXlDashDot = 4, kXlDashDotDot = 5,
    kXlSlantDashDot = 13, kXlLineStyleNone = -4142,
    kXlHairline = 1, kXlThin = 2, kXlMedium = -4138, kXlThick = 4,
    kXlUnderlineStyleNone = -4142, kXlUnderlineStyleSingle = 2, kXlUnderlineStyleDouble = -4119,
    kXlUnderlineStyleSingleAccounting = 4, kXlUnderlineStyleDoubleAccounting = 5,
};

struct CellBorder {
    int lineStyle = 0;  // 0: none set
    int weight = 0;     // 0: thin
};

struct CellStyle {
    CString fontName;
    double fontSize = 0;  // 0: the default
    bool bold = false, italic = false;
    int underline = 0;  // 0 or kXlUnderlineStyleNone: none
    int hAlign = 0, vAlign = 0;  // 0: the default
    bool wrap = false;
    CString numberFormat;
    CellBorder left, top, right, bottom;
};

struct WorkbookCell {
    enum Kind { kBlank, kNumber, kText, kBool, kFormula };
    Kind kind = kBlank;
    double number = 0;  // also the value last put into a formula cell
    CString text;       // the text, or the formula with its "="
    CellStyle style;
};

struct CellArea {
    int firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
};

class Worksheet {
public:
    explicit Worksheet(const CString& name) : m_name(name) {}
    const CString& GetName() const { return m_name; }
    WorkbookCell& Cell(int row, int col) { return m_cells[{row, col}]; }
    const WorkbookCell* FindCell(int row, int col) const;
    const std::map<std::pair<int, int>, WorkbookCell>& Cells() const { return m_cells; }
    void SetColumnWidth(int col, double width) { m_colWidths[col] = width; }
    void SetRowHeight(int row, double height) { m_rowHeights[row] = height; }
    const std::map<int, double>& ColumnWidths() const { return m_colWidths; }
    const std::map<int, double>& RowHeights() const { return m_rowHeights; }
    void Merge(const CellArea& area) { m_merges.push_back(area); }
    const std::vector<CellArea>& Merges() const { return m_merges; }
    // The value of a cell for a formula: a number, a number text, or the
    // computed value of a formula (0 for anything else).
    double ValueOf(int row, int col, int depth = 0) const;
    // The value of a formula ("=" then numbers, cell references such as A1 or
    // $B$2, + - * / and brackets, SUM of ranges and values); FALSE when the
    // formula has another form.
    BOOL Evaluate(const CString& formula, double& value, int depth = 0) const;

private:
    CString m_name;
    std::map<std::pair<int, int>, WorkbookCell> m_cells;
    std::map<int, double> m_colWidths, m_rowHeights;
    std::vector<CellArea> m_merges;
};

class Workbook {
public:
    // A new workbook has three sheets "Sheet1" to "Sheet3", like the application's default.
    Workbook();
    int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
    // 1-based; null outside the range.
    Worksheet* GetSheet(int index);
    // Writes the workbook to the path (GBK). The file is written beside it under
    // a temporary name and renamed into place, so a failed write leaves neither a
    // half-written file nor a changed old one. FALSE with the reason on failure.
    BOOL Save(const CString& path, CString& error) const;

private:
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
};

// "A1" or "$A$1" to a 0-based row and column; FALSE when it is no cell reference.
BOOL ParseCellRef(const CString& ref, int& row, int& col);
// "A1", "A1:C3" (or two references) to an area; FALSE when it is no range.
BOOL ParseCellArea(const CString& first, const CString& second, CellArea& area);

// TRUE while the workbook writer counts as present: its library can be opened
// and no test switched it off to try the way without a spreadsheet program.
BOOL IsWorkbookWriterAvailable();
void SetWorkbookWriterAvailable(BOOL available);
// The shared library the writer is opened from; null: its soname, the default
// (tests name a missing one to try a machine without it).
void SetWorkbookWriterLibrary(const char* fileName);

}  // namespace vx
