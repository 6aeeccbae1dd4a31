/*
 * Shows the cost sheet and lets the user correct the issue price or the issue amount of a row. A
 * change to one recalculates the other from the issued quantity, marks the row for SaveData and
 * redraws the totals. The view keeps no figures of its own: cells, marks and names live in
 * CQxchBenDoc, and FieldCode translates a shown column into the field code on which the decisions
 * here rest.
 */
#include "inventory/costing/ui/QxchBenView.h"

#include <cmath>

#include "core/util/NumberFormat.h"
#include "docframe/ui/grid/GridText.h"
#include "inventory/costing/ui/QxchBenDoc.h"
#include "platform/base/DecimalRounding.h"
#include "platform/win/DC.h"

using vx::grid::Eq;

namespace {

// Formats like BenNumber in the document, so a recalculated cell reads like one filled by
// ShowBasis.
CString SheetNumber(double value, int decimals) {
    CString text = FormatNumber(value, 0, 0, decimals, false);
    text.Remove(',');
    text.Trim();
    return text;
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxchBenView, CForthView)

BEGIN_MESSAGE_MAP(CQxchBenView, CForthView)
    ON_COMMAND(CForthView::kReloadCommand, OnReloadDocument)
END_MESSAGE_MAP()

CQxchBenView::CQxchBenView() = default;
CQxchBenView::~CQxchBenView() = default;

CQxchBenDoc* CQxchBenView::GetBenDoc() const { return dynamic_cast<CQxchBenDoc*>(GetDocument()); }

int CQxchBenView::FieldCode(int column) const {
    const CQxchBenDoc* doc = GetBenDoc();
    if (!doc || column < 0 || column >= doc->colIndex.GetSize()) return -1;
    // The shown column is first mapped to its formula through colIndex. The -1 returned above for
    // an invalid column fails every field test in this class.
    return doc->formTemplate.formulas[doc->colIndex[column]].nType % 100;
}

void CQxchBenView::InitLayout() {
    m_nTotalRows = 1;
    CForthView::InitLayout();
}

int CQxchBenView::CanEdit() { return 0; }

int CQxchBenView::IsCellEditable(int, int column, LPCTSTR region) {
    const CQxchBenDoc* doc = GetBenDoc();
    // Above 13 lie the issue price (14) and issue amount (15). Quantities and the receipt figures
    // stay locked, as they come from the stock documents.
    return doc && !doc->bReadOnly && Eq(region, "TEXT") && FieldCode(column) > 13 ? 1 : 0;
}

void CQxchBenView::OnCellChanged(const CString& text, int row, int column, LPCTSTR region) {
    CQxchBenDoc* doc = GetBenDoc();
    const int code = FieldCode(column);
    if (!doc || !Eq(region, "TEXT") || code <= 13 || row < 0 || row >= doc->GetRowCount()) return;
    const int cq = doc->FindColumnOfField(13), cp = doc->FindColumnOfField(14), ca = doc->FindColumnOfField(15);
    CStringArrayEx& cells = doc->rows[row];
    const double quantity = cq >= 0 ? TextToDouble(CString(cells[cq])) : 0;
    int changed = -1;
    CString value;
    // A quantity of 3 and a typed price of 2.347 give 7.041, shown as 7.04. Without an amount
    // column nothing else is recalculated, but the row is still marked below.
    if (code == 14 && ca >= 0) {
        changed = ca;
        // Rounded once on the figures as typed, as the save stores it.
        value = SheetNumber(vx::RoundedProduct(quantity, TextToDouble(text), 2), 2);
    } else if (code == 15 && cp >= 0 && std::fabs(quantity) > 1e-7) {
        // An amount of 10 for a quantity of 3 gives the price 3.3333. The amount stays as typed
        // although 3 times that price is 9.9999, and SaveData sends both. A quantity of
        // practically zero leaves the price alone instead of dividing by it.
        changed = cp;
        value = SheetNumber(TextToDouble(text) / quantity, 4);
    }
    if (changed >= 0) {
        SetCell(row, changed, "TEXT", value);
        if (GetSafeHwnd()) {
            if (CDC* dc = GetDC()) {
                OnPrepareDC(dc);
                DrawItem(dc, row, changed, "TEXT");
                ReleaseDC(dc);
            }
        }
    }
    // SaveData skips rows without this mark, so an edit that did not set it would be lost.
    if (doc->nColCount + 1 < cells.GetSize()) cells[doc->nColCount + 1] = "1";
    doc->NoteRowChanged(row);
    RedrawTotals();
}

void CQxchBenView::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const CQxchBenDoc* doc = GetBenDoc();
    if (!doc) return;
    // The base runs first, so its value for these two fields is replaced.
    if (field.sNote == "时间") field.sWords = doc->TimeText();
    if (field.sNote == "制表员") field.sWords = doc->m_strMaker;
}

int CQxchBenView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    const CQxchBenDoc* doc = GetBenDoc();
    // Applies only when the template has no name column: the code column then displays the goods
    // name, while its cell keeps the code that SaveData sends. Returning 0 means nothing was drawn
    // here.
    if (!doc || !pDC || !Eq(region, "TEXT") || FieldCode(item) != 2 || doc->FindNameColumn() >= 0) return 0;
    if (line < 0 || line >= doc->GetRowCount() || doc->nColCount >= doc->rows[line].GetSize()) return 0;
    OutputItemText(line, item, pDC, doc->rows[line][doc->nColCount], doc->colAligns[doc->colIndex[item]], region, 0);
    return 1;
}

void CQxchBenView::AccumulateRow(int row, CDoubleArray& sums) {
    const CQxchBenDoc* doc = GetBenDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    const CStringArrayEx& cells = doc->rows[row];
    for (int c = 0; c < m_nCols && c < sums.GetSize() && c < cells.GetSize(); ++c) {
        const int code = FieldCode(c);
        // Only the two amounts are totalled, because quantities and unit prices of different goods
        // do not add up to a useful figure.
        if ((code == 12 || code == 15) && IsSummedColumn(c)) sums[c] += TextToDouble(CString(cells[c]));
    }
}
