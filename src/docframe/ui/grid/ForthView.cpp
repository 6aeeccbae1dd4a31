// The fourth grid layer: the binding to the table document, the drawing of
// cells and items from it, and the document commands of the view.
#include "docframe/ui/grid/ForthView.h"

#include <algorithm>

#include "app/QxWinApp.h"
#include "core/util/NumberFormat.h"
#include "docframe/template/FormFormula.h"
#include "docframe/ui/FormDataType.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/document/QxDocTemplate.h"
#include "docframe/ui/grid/GridText.h"
#include "platform/win/DC.h"
#include "platform/win/PreviewWnd.h"
#include "res/ModuleIds.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CForthView, CThirdView)

BEGIN_MESSAGE_MAP(CForthView, CThirdView)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(vxres::ID_OVERPRINT_PREVIEW, OnOverprintPreview)
END_MESSAGE_MAP()

CForthView::CForthView() = default;
CForthView::~CForthView() = default;

// Null both when no document is attached and when the attached one is of another class, so callers
// test the result before use.
CQxDoc* CForthView::GetQxDoc() const { return dynamic_cast<CQxDoc*>(GetDocument()); }

// Maps a shown column to its index in the document's template arrays through colIndex: with
// colIndex {2, 0}, shown column 0 gives 2. A column outside nColCount or colIndex, or an entry
// that points outside colTypes, gives -1, which callers must check before indexing.
int CForthView::TemplateColumn(int column) const {
    const CQxDoc* doc = GetQxDoc();
    if (!doc || column < 0 || column >= doc->nColCount || column >= doc->colIndex.GetSize()) return -1;
    const int t = doc->colIndex[column];
    return t >= 0 && t < doc->colTypes.GetSize() ? t : -1;
}

// ---------------- binding to the document ----------------

void CForthView::InitLayout() {
    m_totals.Reset();
    m_nMarginLeft = m_nMarginTop = m_nMarginRight = m_nMarginBottom = 10;
    if (CQxDoc* doc = GetQxDoc()) {
        // The read-only state is refreshed first because the edit mode is taken from it on the
        // next line.
        doc->RefreshReadOnly();
        m_bEditMode = doc->bReadOnly ? 0 : 1;
        // A document without rows still shows one line.
        m_nRows = std::max(1, doc->GetRowCount());
        CArray<int, int> widths;
        for (INT_PTR i = 0; i < doc->colWidths.GetSize(); ++i) widths.Add(static_cast<int>(doc->colWidths[i]));
        SetColumnWidths(widths);
    }
    // The base layout runs last, after the margins, row count and column widths have been set from
    // the document.
    CThirdView::InitLayout();
}

void CForthView::GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                         int& maxDecimals, int entering) {
    if (CQxDoc* doc = GetQxDoc())
        doc->GetCell(row, column, region, text, type, editWidth, maxDecimals, entering);
    else
        CThirdView::GetCell(row, column, region, text, type, editWidth, maxDecimals, entering);
}

// Without a table document the text is dropped; unlike GetCell, there is no fallback to the base
// class.
void CForthView::SetCell(int row, int column, LPCTSTR region, const CString& text) {
    if (CQxDoc* doc = GetQxDoc()) doc->SetCell(row, column, region, text);
}

void CForthView::AppendRows(int n) {
    if (CQxDoc* doc = GetQxDoc()) doc->AppendRows(n);
}

void CForthView::InsertRows(int position, int row, int n) {
    if (CQxDoc* doc = GetQxDoc()) doc->InsertRows(position, row, n);
}

// Copies the document's rows and flags, and records in m_bKeptDocument which side holds the copy,
// so that EndKeptBody undoes it on the same side even if the document is gone by then.
void CForthView::KeepBody() {
    CQxDoc* doc = GetQxDoc();
    m_bKeptDocument = doc != nullptr;
    if (!doc) return CThirdView::KeepBody();
    m_keptRows = doc->rows;
    m_keptFlags = doc->rowFlags;
}

void CForthView::EndKeptBody(bool putBack) {
    if (!m_bKeptDocument) return CThirdView::EndKeptBody(putBack);
    m_bKeptDocument = false;
    CQxDoc* doc = GetQxDoc();
    if (putBack && doc) {
        // The copies are moved, not copied again, so a kept body can be put back only once. Rows
        // and rowFlags go back together because they run parallel, and the change is noted from
        // row 0 so that the kept totals follow.
        doc->rows = std::move(m_keptRows);
        doc->rowFlags = std::move(m_keptFlags);
        doc->NoteRowsChanged(0);
        m_nRows = std::max(1, doc->GetRowCount());
    }
    // Runs for an accepted paste too, where the copies were not used and would otherwise stay in
    // memory.
    m_keptRows.RemoveAll();
    m_keptFlags.RemoveAll();
}

// Takes the caption from the column's template formula, joins its lines and removes the blanks: a
// header of "Unit" over "price (kg)" gives "Unitprice(kg)". A column without a template formula
// gets the base class's name.
CString CForthView::GetColumnName(int column) {
    const CQxDoc* doc = GetQxDoc();
    const int t = TemplateColumn(column);
    if (!doc || t < 0 || t >= doc->formTemplate.formulas.GetSize()) return CThirdView::GetColumnName(column);
    CStringArray lines;
    SplitBlockText(CFormFormula::DescriptorName(doc->formTemplate.formulas[t].sFormula), lines);
    CString name;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) name += lines[i];
    name.Remove(' ');
    return name;
}

// The pointer leads into the document itself, so changes through it change the document, and it
// must not outlive it.
CFormTemplate* CForthView::GetTemplate() {
    CQxDoc* doc = GetQxDoc();
    return doc ? &doc->formTemplate : nullptr;
}

// ---------------- drawing hooks ----------------

void CForthView::DrawExtras(CDC* pDC) {
    // ComputeTotals also draws the values; the column lines come last, after the base class's
    // extras.
    if (m_nTotalRows > 0) ComputeTotals(pDC);
    CThirdView::DrawExtras(pDC);
    if (m_nTotalRows > 0) DrawTotalColumnLines(pDC);
}

void CForthView::DrawFixedParts(CDC* pDC) {
    if (m_nTotalRows > 0) DrawTotalRows(pDC);
    CThirdView::DrawFixedParts(pDC);
}

// The default draws nothing, and its 0 makes DrawItem go on with the standard drawing.
int CForthView::DrawCellCustom(CDC*, int, int, LPCTSTR) { return 0; }

// Draws one body cell or one head or foot item. For "TEXT", item is a shown column; for "HEAD" and
// "FOOT" it is an index into the line's items. Other regions reach only the DrawCellCustom hook.
void CForthView::DrawItem(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxDoc* doc = GetQxDoc();
    if (!doc || !pDC) return;
    const bool head = Eq(region, "HEAD");
    const bool foot = Eq(region, "FOOT");
    if ((head || foot) && pDC->IsPrinting() && m_bOverprint) {
        // A field printed on the form already is left out.
        const CLongArrayList& fields = head ? doc->headLineFields : doc->footLineFields;
        if (line >= 0 && line < fields.GetSize() && item >= 0 && item < fields[line].GetSize()) {
            const int field = fields[line][item];
            if (field >= 0 && field < m_template.headNotes.GetSize() && !m_template.headNotes[field].bIsUse) return;
        }
    }
    // The hook comes after the overprint test, so a module cannot draw a field that is left out
    // there.
    if (DrawCellCustom(pDC, line, item, region)) return;
    CString text, type;
    int editWidth = 0, maxDecimals = 0;
    if (Eq(region, "TEXT")) {
        doc->GetCell(line, item, region, text, type, editWidth, maxDecimals, 0);
        const int t = TemplateColumn(item);
        if (t < 0) return;
        // Only the drawn text is formatted, to the column's decimal limits; the stored cell keeps
        // its own text.
        if (CFormFormula::IsNumericType(doc->colTypes[t]))
            text = FormatNumber(TextToDouble(text), 0, doc->colMinDecimals[t], doc->colMaxDecimals[t], false);
        OutputItemText(line, item, pDC, text, doc->colAligns[t], region, 0);
        return;
    }
    if (!head && !foot) return;
    const std::vector<CFormLineItemArray>& layout = head ? m_headItems : m_footItems;
    // The layout built for the view is checked separately from the document's field lists, as the
    // item's position is read from it.
    if (line < 0 || static_cast<std::size_t>(line) >= layout.size()) return;
    const CFormLineItemArray& items = layout[static_cast<std::size_t>(line)];
    if (item < 0 || item >= items.GetSize()) return;
    doc->GetCell(line, item, region, text, type, editWidth, maxDecimals, 0);
    OutputItemText(line, items[item].nPosition, pDC, text, "PERCENT", region, 0);
}

// ---------------- commands ----------------

void CForthView::OnFileNew() { OpenAnotherDocument(0); }

void CForthView::OnFileOpen() { OpenAnotherDocument(1); }

void CForthView::OpenAnotherDocument(int open) {
    CQxDoc* doc = GetQxDoc();
    if (!doc) return;
    // Note 6: the close below may destroy this view; only these copies are used after it.
    const CDocEntry entry = doc->docEntry;
    auto* docTemplate = dynamic_cast<CQxDocTemplate*>(doc->GetDocTemplate());
    // An entry that is only opened: said, and the document stays.
    if (open == 0 && entry.bNoNew) {
        // The application object may be missing; the message is then given a null data type.
        CQxWinApp* app = GetTheApp();
        CFormDataType::SayNotCreatable(entry, app ? dynamic_cast<CFormDataType*>(app->FindDataType(doc->nModule)) : nullptr);
        return;
    }
    // SendMessage returns only after the close command has been handled, so the new document opens
    // after it. From here on, use only locals, no members.
    SendMessage(WM_COMMAND, vxres::ID_FILE_CLOSE, 0);
    if (!entry.bEnabled || !docTemplate) return;
    if (!docTemplate->OpenTableDocument(entry, open, TRUE, 0)) return;
    if (CQxWinApp* app = GetTheApp()) app->ShowTemplateBar(FALSE);
}

void CForthView::OnOverprintPreview() {
    // Set before the preview starts, because the pages are drawn with this flag.
    m_bOverprint = 1;
    OnFilePrintPreview();
    // No preview came up: there is no end of it to clear the flag.
    if (!GetPreview()) m_bOverprint = 0;
}

void CForthView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewWnd* pPreview) {
    m_bOverprint = 0;
    // The flag is already cleared here, so whatever the base class redraws is drawn in full.
    CThirdView::OnEndPrintPreview(pDC, pInfo, point, pPreview);
    UpdateScrollSizes(TRUE);
}

// The order matters: the empty row must exist before the formulas run, and the numbers are
// formatted after they are computed. The current row is then pulled inside: with 12 rows left, a
// current row of 29 becomes 11.
void CForthView::TakeNewRows() {
    CQxDoc* doc = GetQxDoc();
    if (!doc) return;
    if (doc->GetRowCount() == 0) doc->AppendEmptyRow();
    doc->RecomputeAll();
    doc->FormatNumbers();
    m_nRows = doc->GetRowCount();
    m_totals.Reset();
    if (m_nCurRow >= m_nRows) m_nCurRow = m_nRows - 1;
    if (m_nCurRow < 0) m_nCurRow = 0;
}

void CForthView::RedisplayRows() {
    EnsureCurrentVisible();
    SyncCurrentCell();
    UpdateScrollSizes(TRUE);
}

// Loading comes first, then the row count and totals, and the display last, since scrolling and
// cell placement rely on the new row count.
void CForthView::OnReloadDocument() {
    CQxDoc* doc = GetQxDoc();
    if (!doc) return;
    doc->LoadData();
    TakeNewRows();
    RedisplayRows();
}
