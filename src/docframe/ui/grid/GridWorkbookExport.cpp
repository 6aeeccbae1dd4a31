/*
 * Drives the spreadsheet application through automation objects to rebuild the grid as a formatted
 * worksheet and save it. Export starts the application, copies the layout counts and limited
 * widths into members and then runs the Put methods, which depend on those members and on m_sheet.
 * They address ranges through CellAt and AreaOf and look up a column's type, alignment and
 * decimals through TemplateColumn. With 2 head lines, 1 header row, 10 body rows and 1 total row,
 * the body starts in row 5, the totals stand in row 15 and the foot lines start in row 16.
 */
#include "docframe/ui/grid/GridWorkbookExport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "docframe/template/FormFormula.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/grid/GridText.h"
#include "docframe/ui/grid/ThirdView.h"
#include "platform/win/DC.h"
#include "platform/win/Prompts.h"

namespace {

constexpr int kMinWidth = 4;
constexpr int kMaxWidth = 99;
constexpr int kTitleFont = 0;
constexpr int kTextFont = 2;
constexpr int kFootFont = 3;

COleVariant Variant(bool value) { return COleVariant::Bool(value); }

// The text contains the character (walked a character at a time, so that the
// trail byte of one character and the lead byte of the next never match).
bool HasChar(const CString& text, const char* ch) {
    const int n = static_cast<int>(std::strlen(ch));
    for (int i = 0; i < text.GetLength(); i += vx::grid::CharLength(text, i))
        if (text.Mid(i, n) == ch) return true;
    return false;
}

// The text's last character is the character.
bool EndsWithChar(const CString& text, const char* ch) {
    // The walk from the front finds where the last character starts; the last byte alone does not
    // tell whether it is a character of its own or the trail byte of a double-byte one.
    int last = 0;
    for (int i = 0; i < text.GetLength(); i += vx::grid::CharLength(text, i)) last = i;
    return !text.IsEmpty() && text.Mid(last) == ch;
}

// The application is quit however the export ends.
class QuitOnExit {
public:
    explicit QuitOnExit(CExcelApplication& app) : m_app(app) {}
    // Runs on a normal return as well as after a caught exception, so no path out of Export has to
    // call Quit itself.
    ~QuitOnExit() { m_app.Quit(); }
    QuitOnExit(const QuitOnExit&) = delete;
    QuitOnExit& operator=(const QuitOnExit&) = delete;

private:
    CExcelApplication& m_app;
};

}  // namespace

CGridWorkbookExport::CGridWorkbookExport(CThirdView& view, CQxDoc& doc) : m_view(view), m_doc(doc) {}

// Integer arithmetic, and the sign of lfHeight is dropped: -18 gives 12, and 16 gives 32 / 3 = 10.
int CGridWorkbookExport::FontSizeOf(const LOGFONT& font) { return std::abs(2 * static_cast<int>(font.lfHeight) / 3); }

// ---------------- cells ----------------

CExcelRange CGridWorkbookExport::CellAt(int column, int row) {
    return m_sheet.GetRange(COleVariant(FormatString("%s%d", ColumnIndexToLettersAbs(column).GetString(), row)));
}

CExcelRange CGridWorkbookExport::AreaOf(int column1, int row1, int column2, int row2) {
    return m_sheet.GetRange(COleVariant(FormatString("%s%d", ColumnIndexToLettersAbs(column1).GetString(), row1)),
                            COleVariant(FormatString("%s%d", ColumnIndexToLettersAbs(column2).GetString(), row2)));
}

void CGridWorkbookExport::SetFont(CExcelRange& range, const LOGFONT& font) {
    // Only the face name and the size are carried over to the range; the weight, italic and
    // underline of the LOGFONT are not.
    CExcelFont f = range.GetFont();
    f.SetName(COleVariant(CString(font.lfFaceName)));
    f.SetSize(COleVariant(FontSizeOf(font)));
}

int CGridWorkbookExport::TemplateColumn(int column) const {
    if (column < 0 || column >= m_doc.colIndex.GetSize()) return -1;
    const int t = m_doc.colIndex[column];
    // The index is tested against all four arrays the export reads, so a caller that gets a value
    // of 0 or more may use it in colTypes, colAligns, colMinDecimals and colTotals without another
    // check.
    const bool known = t >= 0 && t < m_doc.colTypes.GetSize() && t < m_doc.colAligns.GetSize() &&
                       t < m_doc.colMinDecimals.GetSize() && t < m_doc.colTotals.GetSize();
    return known ? t : -1;
}

int CGridWorkbookExport::AlignmentOf(int column) const {
    const int t = TemplateColumn(column);
    const CString align = t >= 0 ? m_doc.colAligns[t] : CString();
    if (align == "LEFT") return vx::kXlLeft;
    if (align == "RIGHT") return vx::kXlRight;
    // An unknown column and any alignment word other than the two above end up centred.
    return vx::kXlCenter;
}

CString CGridWorkbookExport::TypeOf(int column) const {
    const int t = TemplateColumn(column);
    return t >= 0 ? m_doc.colTypes[t] : CString();
}

// ---------------- the export ----------------

BOOL CGridWorkbookExport::Export(const CString& path) {
    CExcelApplication app;
    if (!app.CreateDispatch("Excel.Application")) {
        AfxMessageBox("创建 Excel 服务失败，可能是你没有安装Microsoft Excel软件！", MB_ICONERROR);
        return FALSE;
    }
    // Declared after app and therefore destroyed before it, so Quit still has a live application
    // object to call.
    QuitOnExit quit(app);
    try {
        // With alerts on, Excel would stop and ask before replacing an existing file, and the
        // export would wait for an answer.
        app.SetDisplayAlerts(FALSE);
        CExcelWorkbooks books = app.GetWorkbooks();
        CExcelWorkbook book = books.Add(COleVariant());
        m_sheet = book.GetSheets().GetItem(COleVariant(1));

        m_nColumns = std::max(0, m_doc.nColCount);
        m_nHeadLines = m_view.m_nHeadLines;
        m_nHeaderRows = m_view.m_nColHeadRows;
        m_nTotalRows = m_view.m_nTotalRows;
        m_nFootLines = m_view.m_nFootLines;
        m_nBodyRows = m_doc.GetRowCount();
        m_widths.assign(static_cast<std::size_t>(m_nColumns), kMinWidth);
        m_nWidthSum = 0;
        for (int j = 0; j < m_nColumns; ++j) {
            // A column for which the view has no width gets the minimum. Grid widths 2, 10 and 120
            // become 4, 10 and 99, and their sum 113 is what PutLine measures the per-cent
            // positions against.
            const int w = j < m_view.m_colWidths.GetSize() ? m_view.m_colWidths[j] : kMinWidth;
            m_widths[static_cast<std::size_t>(j)] = std::clamp(w, kMinWidth, kMaxWidth);
            m_nWidthSum += m_widths[static_cast<std::size_t>(j)];
        }

        // Without columns there is no range to address, so the sheet stays empty, but it is still
        // saved below.
        if (m_nColumns > 0) {
            PutTitle();
            PutHeaderBlocks();
            PutBody();
            PutTotals();
            PutBorders();
            for (int foot = 0; foot <= 1; ++foot)
                for (int line = 0; line < (foot ? m_nFootLines : m_nHeadLines); ++line) PutLine(foot, line);
        }

        const BOOL saved = book.SaveAs(COleVariant(path), COleVariant(), COleVariant(), COleVariant(), COleVariant(),
                                       COleVariant(), 0);
        book.Close(COleVariant(), COleVariant(path), COleVariant());
        books.Close();
        return saved;
    } catch (const std::exception& e) {
        AfxMessageBox(FormatString("保存文件“%s”失败！\n%s", path.GetString(), e.what()), MB_ICONERROR);
        return FALSE;
    }
}

void CGridWorkbookExport::PutTitle() {
    const LOGFONT& font = m_view.m_printFormat.m_Font[kTitleFont];
    CExcelRange first = CellAt(0, 1);
    // The text format is set before the value; in a cell of general format Excel would turn a
    // title that looks like a number or a date into one.
    first.SetNumberFormatLocal(COleVariant("@"));
    first.SetValue(COleVariant(m_view.m_template.sFna));
    CExcelRange title = first.GetResize(COleVariant(1), COleVariant(m_nColumns));
    title.Merge(Variant(false));
    title.SetVerticalAlignment(COleVariant(vx::kXlCenter));
    title.SetHorizontalAlignment(COleVariant(vx::kXlCenter));
    title.SetRowHeight(COleVariant(FontSizeOf(font) + 4));
    SetFont(title, font);
}

void CGridWorkbookExport::PutHeaderBlocks() {
    const LOGFONT& font = m_view.m_printFormat.m_Font[kTextFont];
    const CFormTopWordArray& blocks = m_view.m_template.topWords;
    for (INT_PTR b = 0; b < blocks.GetSize(); ++b) {
        const CFormTopWord& block = blocks[b];
        // Note 6: only what lies in the header rows and the shown columns.
        const int col1 = std::max(1, std::min(block.nCol1, block.nCol2));
        const int col2 = std::min(m_nColumns, std::max(block.nCol1, block.nCol2));
        const int row1 = std::max(1, std::min(block.nRow1, block.nRow2));
        const int row2 = std::min(m_nHeaderRows, std::max(block.nRow1, block.nRow2));
        if (col1 > col2 || row1 > row2) continue;
        // Row 1 of the header comes after the title and the head lines: with 2 head lines it is
        // sheet row 4.
        const int top = row1 + m_nHeadLines + 1;
        CExcelRange area = AreaOf(col1 - 1, top, col2 - 1, row2 + m_nHeadLines + 1);
        SetFont(area, font);
        // A single cell needs no merge. The value is written last and to the top-left cell, which
        // is the one that stands for the merged area.
        if (col1 != col2 || row1 != row2) area.Merge(Variant(false));
        area.SetVerticalAlignment(COleVariant(vx::kXlCenter));
        area.SetHorizontalAlignment(COleVariant(vx::kXlCenter));
        area.SetWrapText(Variant(true));
        area.SetNumberFormatLocal(COleVariant("@"));
        CellAt(col1 - 1, top).SetValue(COleVariant(RemoveChars(block.sWords, "\\")));
    }
}

void CGridWorkbookExport::PutBody() {
    // The title takes one row and sheet rows count from 1, hence the 2 on top of the head lines
    // and header rows.
    const int first = m_nHeadLines + m_nHeaderRows + 2;
    if (m_nBodyRows < 1) return;
    const LOGFONT& font = m_view.m_printFormat.m_Font[kTextFont];
    // The formats of a column's body, then its values (a number format decides
    // whether a number text is kept as a number).
    for (int j = 0; j < m_nColumns; ++j) {
        CExcelRange column = AreaOf(j, first, j, first + m_nBodyRows - 1);
        SetFont(column, font);
        column.SetVerticalAlignment(COleVariant(vx::kXlCenter));
        column.SetHorizontalAlignment(COleVariant(AlignmentOf(j)));
        // t can be -1 here, but TypeOf then gives an empty text, so the number branch is entered
        // only with an index that is valid for colMinDecimals.
        const int t = TemplateColumn(j);
        if (TypeOf(j) == "NUMBER")
            column.SetNumberFormat(COleVariant(GetNumberFormatPattern(m_doc.colMinDecimals[t])));
        else
            column.SetNumberFormatLocal(COleVariant("@"));
    }
    for (int i = 0; i < m_nBodyRows; ++i) {
        const CStringArrayEx& cells = m_doc.rows[i];
        // A document row may hold fewer cells than there are shown columns; the missing ones stay
        // blank in the sheet.
        for (int j = 0; j < m_nColumns && j < cells.GetSize(); ++j) {
            CString text = cells[j];
            // Gets the document's text as its starting value and may replace it, so the test for
            // empty has to come after the call.
            m_view.GetExportCellText(i, j, text);
            if (!text.IsEmpty()) CellAt(j, first + i).SetValue(COleVariant(text));
        }
    }
}

void CGridWorkbookExport::PutTotals() {
    const int first = m_nHeadLines + m_nHeaderRows + 2;
    const int row = first + m_nBodyRows;
    const LOGFONT& font = m_view.m_printFormat.m_Font[kTextFont];
    CStringArray totals;
    if (m_nTotalRows >= 1) m_view.GetTotalLineTexts(totals);
    const int label = m_doc.GetTotalLabelColumn();
    for (int j = 0; j < m_nColumns; ++j) {
        // The column widths are set here and not in PutBody, because this loop runs even when
        // there are no body rows and no total rows. Setting the width of one cell sets it for its
        // whole sheet column.
        CellAt(j, first).SetColumnWidth(COleVariant(m_widths[static_cast<std::size_t>(j)]));
        if (m_nTotalRows < 1) continue;
        CExcelRange cell = CellAt(j, row);
        if (m_nTotalRows > 1) {
            // Several total rows become one tall cell per column; values go through CellAt(j,
            // row), its top-left cell.
            cell = cell.GetResize(COleVariant(m_nTotalRows), COleVariant(1));
            cell.Merge(Variant(false));
        }
        cell.SetVerticalAlignment(COleVariant(vx::kXlCenter));
        cell.SetHorizontalAlignment(COleVariant(AlignmentOf(j)));
        SetFont(cell, font);
        const int t = TemplateColumn(j);
        // Looser than the body's test: a type that merely begins with the word also gets the
        // number format. As there, a match means that t is a valid index.
        if (TypeOf(j).Left(6) == "NUMBER") {
            cell.SetNumberFormat(COleVariant(GetNumberFormatPattern(m_doc.colMinDecimals[t])));
            const int kind = m_doc.colTotals[t];
            // A number column of another total kind is formatted but left blank, even if the
            // view's total line has a text for it.
            if ((kind == CFormFormula::kVerticalSum || kind == CFormFormula::kAcrossRow) && j < totals.GetSize())
                CellAt(j, row).SetValue(COleVariant(totals[j]));
        } else {
            cell.SetNumberFormatLocal(COleVariant("@"));
            if (j == label) {
                CellAt(j, row).SetValue(COleVariant("合计"));
                // Replaces the column's own alignment set a few lines above, so it has to follow
                // it.
                cell.SetHorizontalAlignment(COleVariant(vx::kXlCenter));
            } else if (j < totals.GetSize() && !totals[j].IsEmpty()) {
                // A word the view shows in the total line (a balance direction).
                CellAt(j, row).SetValue(COleVariant(totals[j]));
            }
        }
    }
}

void CGridWorkbookExport::PutBorders() {
    const int rows = m_nHeaderRows + m_nTotalRows + m_nBodyRows;
    // A range cannot be resized to zero rows, so a table without header, body and total rows gets
    // no frame.
    if (rows < 1) return;
    CExcelRange table = CellAt(0, m_nHeadLines + 2).GetResize(COleVariant(rows), COleVariant(m_nColumns));
    CExcelBorders borders = table.GetBorders();
    // Excel numbers the border indexes consecutively: the four outer edges come first and end with
    // the right edge, then follow the inside vertical and inside horizontal lines. One comparison
    // therefore separates the thick frame from the thin inner lines.
    for (long index = vx::kXlEdgeLeft; index <= vx::kXlInsideHorizontal; ++index) {
        CExcelBorder border = borders.GetItem(index);
        border.SetLineStyle(COleVariant(vx::kXlDouble));
        border.SetWeight(COleVariant(index <= vx::kXlEdgeRight ? vx::kXlThick : vx::kXlThin));
    }
}

CString CGridWorkbookExport::FieldText(int foot, int line, int field) {
    const CFormHeadNote& note = m_view.m_template.headNotes[field];
    if (note.bIsSystem) {
        int atLine = 0, atItem = 0, atFoot = 0;
        // The document tells where the field really lies. A field it does not know, or one that
        // lies in another line or at the other end of the page, gives no text here.
        if (!m_doc.FindHeadFootField(note.sNote, atLine, atItem, atFoot) || (atFoot != 0) != (foot != 0) ||
            atLine != line)
            return CString();
        CString text, type;
        int width = 0, decimals = 0;
        m_view.GetCell(atLine, atItem, foot ? "FOOT" : "HEAD", text, type, width, decimals, 0);
        return text;
    }
    // Both calls below work on this copy and leave their result in its sWords, so the template's
    // note keeps its own words for the next use.
    CFormHeadNote copy = note;
    // A view without a window has no device context, and the substitution then runs with null; a
    // context that was obtained must be released again.
    CDC* dc = m_view.GetSafeHwnd() ? m_view.GetDC() : nullptr;
    m_view.SubstituteFieldText(dc, copy);
    if (dc) m_view.ReleaseDC(dc);
    m_view.GetFieldValue(copy);
    return copy.sWords;
}

void CGridWorkbookExport::PutLine(int foot, int line) {
    std::vector<CString> texts(static_cast<std::size_t>(m_nColumns));
    const CFormHeadNoteArray& fields = m_view.m_template.headNotes;
    for (int f = 0; f < fields.GetSize(); ++f) {
        const CFormHeadNote& field = fields[f];
        if ((field.bIsTail != 0) != (foot != 0) || field.nRow != line) continue;
        if (field.sNote == "页码" || field.sNote == "套打页码") continue;
        const CString text = FieldText(foot, line, f);
        if (text.IsEmpty() || m_nWidthSum <= 0) continue;
        // Finds the first column whose right edge, in per cent of the width sum, lies beyond the
        // field's position. Widths 10, 20 and 20 give edges at 20, 60 and 100, so position 45
        // falls into the second column. The remainder stays below 100, so the last column catches
        // whatever the others do not.
        int k = 0, sum = 0;
        for (; k < m_nColumns; ++k) {
            sum += m_widths[static_cast<std::size_t>(k)];
            if (field.nColPecent % 100 < sum * 100 / m_nWidthSum) break;
        }
        if (k >= m_nColumns) continue;
        CString& target = texts[static_cast<std::size_t>(k)];
        // Looks at what the column holds so far. In a foot line "制单：" followed by "A" becomes
        // "制单：A", while "复核：" followed by "记账：" gets the four blanks, because the new text is a
        // label itself. Head texts are joined without blanks.
        const bool label = EndsWithChar(target, ":") || EndsWithChar(target, "：");
        if (foot && !target.IsEmpty() && !(label && !HasChar(text, ":") && !HasChar(text, "："))) target += "    ";
        target += text;
    }
    const int row = foot ? m_nHeadLines + m_nHeaderRows + m_nTotalRows + m_nBodyRows + line + 2 : line + 2;
    const LOGFONT& font = m_view.m_printFormat.m_Font[kFootFont];
    for (int k = 0; k < m_nColumns; ++k) {
        const CString& text = texts[static_cast<std::size_t>(k)];
        if (text.IsEmpty()) continue;
        // Counts the text's own column and the empty ones after it. With 5 columns and texts in
        // columns 0 and 3, the first spans 0..2 and the second 3..4; in a foot line the second is
        // the one that is right-aligned. Empty columns before the first text are not used.
        int span = 1;
        while (k + span < m_nColumns && texts[static_cast<std::size_t>(k + span)].IsEmpty()) ++span;
        CExcelRange cell = CellAt(k, row);
        SetFont(cell, font);
        if (span > 1) {
            cell = cell.GetResize(COleVariant(1), COleVariant(span));
            cell.Merge(Variant(false));
        }
        cell.SetVerticalAlignment(COleVariant(vx::kXlCenter));
        const bool right = foot && k + span == m_nColumns;
        cell.SetHorizontalAlignment(COleVariant(right ? vx::kXlRight : vx::kXlLeft));
        cell.SetNumberFormatLocal(COleVariant("@"));
        CellAt(k, row).SetValue(COleVariant(text));
    }
}
