/*
 * Puts the criteria, the names in the code column and the amount total of a CChReportDoc table on
 * top of what CForthView does. Each override fetches the document through GetReportDoc, whose
 * dynamic_cast gives null for another document type, so the pointer is tested before use.
 */
#include "inventory/reports/ui/ChReportView.h"

#include "docframe/ui/grid/GridText.h"
#include "inventory/reports/ui/ChReportDoc.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CChReportView, CForthView)

BEGIN_MESSAGE_MAP(CChReportView, CForthView)
    ON_COMMAND(CForthView::kReloadCommand, OnReloadDocument)
END_MESSAGE_MAP()

CChReportView::CChReportView() = default;
CChReportView::~CChReportView() = default;

CChReportDoc* CChReportView::GetReportDoc() const { return dynamic_cast<CChReportDoc*>(GetDocument()); }

void CChReportView::InitLayout() {
    const CChReportDoc* doc = GetReportDoc();
    m_nTotalRows = doc && doc->ByClass() ? 1 : 0;
    CForthView::InitLayout();
}

void CChReportView::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const CChReportDoc* doc = GetReportDoc();
    if (!doc) return;
    const CString& name = field.sNote;
    if (name == "仓库类别") field.sWords = doc->m_strWarehouseLabel;
    if (name == "货物类别") field.sWords = doc->m_strGoodsLabel;
    if (name == "客户类别") field.sWords = doc->m_strCustomerLabel;
    // The kinds start at -1, so the names sit one place higher: kind -1 reads m_kindNames[0] and
    // kind 5 reads m_kindNames[6].
    if (name == "业务类别" && doc->m_nKind >= -1 && doc->m_nKind <= 5) field.sWords = doc->m_kindNames[doc->m_nKind + 1];
    if (name == "起始时间") field.sWords = doc->m_strStartText;
    if (name == "终止时间") field.sWords = doc->m_strEndText;
}

int CChReportView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    const CChReportDoc* doc = GetReportDoc();
    if (!doc || !pDC || !Eq(region, "TEXT") || item < 0 || item >= doc->colIndex.GetSize()) return 0;
    if (doc->formTemplate.formulas[doc->colIndex[item]].nType % 100 != 2 || doc->FindColumnOfField(3) >= 0) return 0;
    // The name lies in an extra cell behind the nColCount column cells; a row without that cell is
    // not drawn here.
    if (line < 0 || line >= doc->GetRowCount() || doc->nColCount >= doc->rows[line].GetSize()) return 0;
    OutputItemText(line, item, pDC, doc->rows[line][doc->nColCount], doc->colAligns[doc->colIndex[item]], region, 0);
    return 1;
}

void CChReportView::AccumulateRow(int row, CDoubleArray& sums) {
    const CChReportDoc* doc = GetReportDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    for (int c = 0; c < m_nCols && c < sums.GetSize() && c < doc->colIndex.GetSize(); ++c) {
        if (!IsSummedColumn(c)) continue;
        const int code = doc->formTemplate.formulas[doc->colIndex[c]].nType % 100;
        // Of the summed columns, those whose code divides by 3 are added: a type of 112 reduces to
        // 12 and counts, 113 reduces to 13 and is skipped.
        if (code % 3 != 0) continue;
        sums[c] += TextToDouble(CString(doc->rows[row][c]));
    }
}
