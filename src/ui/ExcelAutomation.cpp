/*
 * Carries out Excel-style automation calls on a workbook held in memory and hands the saved file
 * to the desktop. The application creates the shared state, its workbooks add book states, and
 * sheets, ranges, borders and fonts are light handles made of a book, a sheet number and an area,
 * so they all write to the same workbook. A handle without a book ignores its setters and returns
 * further empty handles, so a failed lookup passes silently down a chain of calls. Nothing reaches
 * the disk until SaveAs. A saved file is opened once user control is on, whichever of the two
 * comes first.
 */
#include "ui/ExcelAutomation.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win/Prompts.h"
#include "platform/win/Shell.h"

namespace vx::excel {

struct AppState {
    bool displayAlerts = true;
    bool userControl = false;
    std::vector<std::shared_ptr<BookState>> books;  // open workbooks
};

// The application owns its books, so a book refers back to it only weakly; two shared pointers
// would keep each other alive.
struct BookState {
    std::weak_ptr<AppState> app;
    vx::Workbook workbook;
    CString savedPath;  // empty until saved
    bool opened = false;  // handed to the desktop's program
    bool closed = false;
};

namespace {

void OpenForUser(BookState& book) {
    // A book is opened at most once for each successful save, because SaveAs clears the flag
    // again. A book that has never been saved has no file to show and is skipped.
    if (book.opened || book.savedPath.IsEmpty()) return;
    book.opened = true;
    ShellExecute(nullptr, "open", book.savedPath, nullptr, nullptr, 1);
}

// A text that is a plain decimal number (as typed into a cell).
bool IsPlainNumber(const CString& text, double& value) {
    const char* s = text.GetString();
    // strtod would skip a leading space, so such a text is refused here and stays text.
    if (!*s || *s == ' ') return false;
    char* end;
    value = strtod(s, &end);
    while (*end == ' ') ++end;
    // Trailing spaces are accepted but no other remainder: "12 " gives 12, while "12a" and "abc"
    // fail. The value may have been written even when the answer is false.
    if (*end) return false;
    // strtod also reads forms that nobody means as a decimal; "0x10" would otherwise become 16. An
    // exponent is allowed, so "1e5" is 100000.
    for (const char* p = s; p < end; ++p)
        if (*p == 'x' || *p == 'X' || *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I') return false;  // hex, nan, inf
    return true;
}

}  // namespace
}  // namespace vx::excel

using vx::excel::BookState;

// ---- borders ----

template <class F> void CExcelBorder::ForEachSide(F apply) {
    if (!m_book) return;
    vx::Worksheet* ws = m_book->workbook.GetSheet(m_sheet);
    if (!ws) return;
    const vx::CellArea& a = m_area;
    for (int r = a.firstRow; r <= a.lastRow; ++r)
        for (int c = a.firstCol; c <= a.lastCol; ++c) {
            // Edge indexes touch only the cells on that rim of the area; cells outside the area
            // are never changed.
            vx::CellStyle& s = ws->Cell(r, c).style;
            switch (m_index) {
                case vx::kXlEdgeLeft: if (c == a.firstCol) apply(s.left); break;
                case vx::kXlEdgeTop: if (r == a.firstRow) apply(s.top); break;
                case vx::kXlEdgeBottom: if (r == a.lastRow) apply(s.bottom); break;
                case vx::kXlEdgeRight: if (c == a.lastCol) apply(s.right); break;
                // An inner line belongs to both cells beside it, so both sides are set. For
                // columns 2 to 4, column 2 gets its right side, column 3 both sides and column 4
                // its left.
                case vx::kXlInsideVertical:
                    if (c < a.lastCol) apply(s.right);
                    if (c > a.firstCol) apply(s.left);
                    break;
                case vx::kXlInsideHorizontal:
                    if (r < a.lastRow) apply(s.bottom);
                    if (r > a.firstRow) apply(s.top);
                    break;
                default: break;
            }
        }
}

void CExcelBorder::SetLineStyle(const COleVariant& style) {
    int v = static_cast<int>(style.AsNumber());
    // In the workbook a line style of 0 means no line, so Excel's own code for none is translated;
    // other codes are stored as given.
    ForEachSide([v](vx::CellBorder& b) { b.lineStyle = v == vx::kXlLineStyleNone ? 0 : v; });
}

void CExcelBorder::SetWeight(const COleVariant& weight) {
    int v = static_cast<int>(weight.AsNumber());
    ForEachSide([v](vx::CellBorder& b) {
        b.weight = v;
        // A weight alone has to produce a visible line, so a side without one becomes continuous.
        // A style set earlier is kept.
        if (b.lineStyle == 0) b.lineStyle = vx::kXlContinuous;
    });
}

CExcelBorder CExcelBorders::GetItem(long index) {
    // The check relies on the border constants running without a gap from the left edge to the
    // inside horizontal. Any other index gives a border whose setters do nothing.
    if (!m_book || index < vx::kXlEdgeLeft || index > vx::kXlInsideHorizontal) return CExcelBorder();
    return CExcelBorder(m_book, m_sheet, m_area, index);
}

// ---- font ----

template <class F> void CExcelFont::ForEach(F apply) {
    if (!m_book) return;
    if (vx::Worksheet* ws = m_book->workbook.GetSheet(m_sheet))
        for (int r = m_area.firstRow; r <= m_area.lastRow; ++r)
            for (int c = m_area.firstCol; c <= m_area.lastCol; ++c) apply(ws->Cell(r, c).style);
}

void CExcelFont::SetBold(const COleVariant& v) {
    bool on = v.AsBool();
    ForEach([on](vx::CellStyle& s) { s.bold = on; });
}
void CExcelFont::SetItalic(const COleVariant& v) {
    bool on = v.AsBool();
    ForEach([on](vx::CellStyle& s) { s.italic = on; });
}
void CExcelFont::SetName(const COleVariant& v) {
    CString name = v.GetText();
    ForEach([&name](vx::CellStyle& s) { s.fontName = name; });
}
void CExcelFont::SetSize(const COleVariant& v) {
    double size = v.AsNumber();
    ForEach([size](vx::CellStyle& s) { s.fontSize = size; });
}
void CExcelFont::SetUnderline(const COleVariant& v) {
    // A boolean means a single underline or none; any other value is taken as the style code
    // itself.
    int style = v.GetKind() == COleVariant::kBool ? (v.AsBool() ? vx::kXlUnderlineStyleSingle : 0)
                                                  : static_cast<int>(v.AsNumber());
    ForEach([style](vx::CellStyle& s) { s.underline = style; });
}

// ---- range ----

template <class F> void CExcelRange::ForEach(F apply) {
    if (!m_book) return;
    if (vx::Worksheet* ws = m_book->workbook.GetSheet(m_sheet))
        for (int r = m_area.firstRow; r <= m_area.lastRow; ++r)
            for (int c = m_area.firstCol; c <= m_area.lastCol; ++c) apply(ws->Cell(r, c));
}

CExcelBorders CExcelRange::GetBorders() { return m_book ? CExcelBorders(m_book, m_sheet, m_area) : CExcelBorders(); }
CExcelFont CExcelRange::GetFont() { return m_book ? CExcelFont(m_book, m_sheet, m_area) : CExcelFont(); }

void CExcelRange::SetColumnWidth(const COleVariant& width) {
    if (!m_book) return;
    // Widths belong to whole columns, so the rows of the area play no part.
    if (vx::Worksheet* ws = m_book->workbook.GetSheet(m_sheet))
        for (int c = m_area.firstCol; c <= m_area.lastCol; ++c) ws->SetColumnWidth(c, width.AsNumber());
}

void CExcelRange::SetRowHeight(const COleVariant& height) {
    if (!m_book) return;
    if (vx::Worksheet* ws = m_book->workbook.GetSheet(m_sheet))
        for (int r = m_area.firstRow; r <= m_area.lastRow; ++r) ws->SetRowHeight(r, height.AsNumber());
}

// The flag is not used: SetValue and SetFormula treat their argument alike, and a leading "="
// alone makes a formula. Only the content changes; the cell's style stays.
void CExcelRange::Put(const COleVariant& value, bool) {
    ForEach([&value](vx::WorkbookCell& cell) {
        switch (value.GetKind()) {
            case COleVariant::kEmpty: cell.kind = vx::WorkbookCell::kBlank; cell.text.Empty(); cell.number = 0; return;
            case COleVariant::kNumber: cell.kind = vx::WorkbookCell::kNumber; cell.number = value.AsNumber(); return;
            case COleVariant::kBool: cell.kind = vx::WorkbookCell::kBool; cell.number = value.AsBool() ? 1 : 0; return;
            case COleVariant::kText: break;
        }
        const CString& text = value.GetText();
        double number;
        if (!text.IsEmpty() && text[0] == '=') {
            // A number already in the cell is kept as the formula's stored result: put 12.5 and
            // then "=A1+B1", and the formula cell still holds 12.5. After a blank, a text or a
            // boolean it starts at 0.
            if (cell.kind != vx::WorkbookCell::kNumber && cell.kind != vx::WorkbookCell::kFormula) cell.number = 0;
            cell.kind = vx::WorkbookCell::kFormula;
            cell.text = text;
        } else if (!text.IsEmpty() && text[0] == '\'') {
            // A leading apostrophe forces text and is dropped itself, so "'007" is stored as
            // "007".
            cell.kind = vx::WorkbookCell::kText;
            cell.text = text.Mid(1);
        } else if (cell.style.numberFormat != "@" && vx::excel::IsPlainNumber(text, number)) {
            // Numeric text becomes a number, so "0012" turns into 12 and loses its zeros. To keep
            // such codes, the "@" format must be set before the value is put in.
            cell.kind = vx::WorkbookCell::kNumber;
            cell.number = number;
        } else {
            cell.kind = text.IsEmpty() ? vx::WorkbookCell::kBlank : vx::WorkbookCell::kText;
            cell.text = text;
        }
    });
}

void CExcelRange::SetValue(const COleVariant& value) { Put(value, false); }
void CExcelRange::SetFormula(const COleVariant& formula) { Put(formula, true); }

void CExcelRange::SetHorizontalAlignment(const COleVariant& align) {
    int v = static_cast<int>(align.AsNumber());
    ForEach([v](vx::WorkbookCell& c) { c.style.hAlign = v; });
}
void CExcelRange::SetVerticalAlignment(const COleVariant& align) {
    int v = static_cast<int>(align.AsNumber());
    ForEach([v](vx::WorkbookCell& c) { c.style.vAlign = v; });
}
void CExcelRange::SetWrapText(const COleVariant& wrap) {
    bool on = wrap.AsBool();
    ForEach([on](vx::WorkbookCell& c) { c.style.wrap = on; });
}
void CExcelRange::SetNumberFormat(const COleVariant& format) {
    // Anything but a text resets the format to an empty one. Cells already filled are not
    // converted; the format affects only how later texts are read by Put.
    CString f = format.GetKind() == COleVariant::kText ? format.GetText() : CString();
    ForEach([&f](vx::WorkbookCell& c) { c.style.numberFormat = f; });
}
void CExcelRange::SetNumberFormatLocal(const COleVariant& format) { SetNumberFormat(format); }

void CExcelRange::Merge(const COleVariant& across) {
    if (!m_book) return;
    vx::Worksheet* ws = m_book->workbook.GetSheet(m_sheet);
    if (!ws) return;
    // Merging across joins each row separately: an area of rows 3 to 5 gives three merged strips
    // instead of one block.
    if (across.AsBool()) {
        for (int r = m_area.firstRow; r <= m_area.lastRow; ++r)
            ws->Merge({r, m_area.firstCol, r, m_area.lastCol});
    } else {
        ws->Merge(m_area);
    }
}

CExcelRange CExcelRange::GetResize(const COleVariant& rows, const COleVariant& cols) {
    if (!m_book) return CExcelRange();
    // An omitted size keeps the current one, and the top left cell stays fixed. From first row 2,
    // a size of 3 ends at 2 + 3 - 1 = 4. Sizes below 1 give an empty range.
    int nr = rows.IsEmpty() ? m_area.lastRow - m_area.firstRow + 1 : static_cast<int>(rows.AsNumber());
    int nc = cols.IsEmpty() ? m_area.lastCol - m_area.firstCol + 1 : static_cast<int>(cols.AsNumber());
    if (nr < 1 || nc < 1) return CExcelRange();
    return CExcelRange(m_book, m_sheet, {m_area.firstRow, m_area.firstCol, m_area.firstRow + nr - 1, m_area.firstCol + nc - 1});
}

// ---- worksheet, sheets, workbook ----

CExcelRange CExcelWorksheet::GetRange(const COleVariant& cell1, const COleVariant& cell2) {
    vx::CellArea area;
    if (!m_book || !vx::ParseCellArea(cell1.GetText(), cell2.GetText(), area)) return CExcelRange();
    return CExcelRange(m_book, m_sheet, area);
}

CExcelWorksheet CExcelSheets::GetItem(const COleVariant& index) {
    if (!m_book) return CExcelWorksheet();
    vx::Workbook& wb = m_book->workbook;
    // A text is looked up as a sheet name, ignoring case, even if it consists of digits; any other
    // kind is taken as a number counted from 1.
    if (index.GetKind() == COleVariant::kText) {
        for (int i = 1; i <= wb.GetSheetCount(); ++i)
            if (wb.GetSheet(i)->GetName().CompareNoCase(index.GetText()) == 0) return CExcelWorksheet(m_book, i);
        return CExcelWorksheet();
    }
    int i = static_cast<int>(index.AsNumber());
    return wb.GetSheet(i) ? CExcelWorksheet(m_book, i) : CExcelWorksheet();
}

CExcelSheets CExcelWorkbook::GetSheets() { return m_book ? CExcelSheets(m_book) : CExcelSheets(); }
vx::Workbook* CExcelWorkbook::GetWorkbook() { return m_book ? &m_book->workbook : nullptr; }

// Only the file name is used; the remaining arguments exist to match the call's shape.
BOOL CExcelWorkbook::SaveAs(const COleVariant& fileName, const COleVariant&, const COleVariant&, const COleVariant&,
                            const COleVariant&, const COleVariant&, long, const COleVariant&, const COleVariant&,
                            const COleVariant&, const COleVariant&) {
    if (!m_book || m_book->closed) return FALSE;
    CString path = fileName.GetText(), error;
    if (!m_book->workbook.Save(path, error)) {
        CString text;
        text.Format("保存文件“%s”失败！\n%s", path.GetString(), error.GetString());
        AfxMessageBox(text, MB_ICONERROR);
        return FALSE;
    }
    // The path is recorded only after a successful save, so a failed one leaves the earlier path
    // in place. Clearing the flag lets the newly written file be opened again.
    m_book->savedPath = path;
    m_book->opened = false;
    // The application may already be gone while a workbook handle lives on; the file is then saved
    // but not opened.
    auto app = m_book->app.lock();
    if (app && app->userControl) vx::excel::OpenForUser(*m_book);
    return TRUE;
}

void CExcelWorkbook::Close(const COleVariant& saveChanges, const COleVariant& fileName, const COleVariant&) {
    if (!m_book || m_book->closed) return;
    if (saveChanges.AsBool()) {
        // Without a name the book is saved under its last path; if it has none, it is closed
        // unsaved.
        CString name = fileName.IsEmpty() ? m_book->savedPath : fileName.GetText();
        if (!name.IsEmpty()) SaveAs(COleVariant(name));
    }
    // Must come after the save, since SaveAs refuses a closed book. The book is closed even if
    // that save failed.
    m_book->closed = true;
}

CExcelWorkbook CExcelWorkbooks::Add(const COleVariant&) {
    if (!m_app) return CExcelWorkbook();
    auto book = std::make_shared<BookState>();
    book->app = m_app;
    m_app->books.push_back(book);
    return CExcelWorkbook(book);
}

void CExcelWorkbooks::Close() {
    if (!m_app) return;
    // Handles may outlive the list, so each book is marked closed before it is released; a later
    // SaveAs through such a handle returns FALSE. Nothing is saved here.
    for (auto& book : m_app->books) book->closed = true;
    m_app->books.clear();
}

// ---- application ----

BOOL CExcelApplication::CreateDispatch(LPCTSTR progId) {
    // Dropping the old state first means a failed call leaves no application behind, and later
    // calls do nothing.
    m_app.reset();
    if (!progId || CString(progId).CompareNoCase("Excel.Application") != 0 || !vx::IsWorkbookWriterAvailable())
        return FALSE;
    m_app = std::make_shared<vx::excel::AppState>();
    return TRUE;
}

CExcelWorkbooks CExcelApplication::GetWorkbooks() { return m_app ? CExcelWorkbooks(m_app) : CExcelWorkbooks(); }

void CExcelApplication::SetDisplayAlerts(BOOL alerts) {
    if (m_app) m_app->displayAlerts = alerts != FALSE;
}

void CExcelApplication::Quit() {
    // Unsaved books are discarded without a question. The application state itself remains, so
    // workbooks can still be added.
    if (m_app) GetWorkbooks().Close();
}

void CExcelApplication::SetUserControl(BOOL control) {
    if (!m_app) return;
    m_app->userControl = control != FALSE;
    // Catches up on books saved before control was given; those saved later are opened by SaveAs.
    if (m_app->userControl)
        for (auto& book : m_app->books) vx::excel::OpenForUser(*book);
}
