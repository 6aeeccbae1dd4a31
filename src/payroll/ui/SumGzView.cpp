/*
 * Shows the summary document in a grid, adding the pay month to the heading and department names
 * in place of codes. The overrides get their document from GetSumDoc, which gives null for a
 * document of another class, so they test it before use.
 */
#include "payroll/ui/SumGzView.h"

#include <cstring>

#include "app/QxWinApp.h"
#include "docframe/ui/grid/GridText.h"
#include "payroll/ui/SumGzDoc.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CSumGzView, CForthView)

CSumGzView::CSumGzView() = default;
CSumGzView::~CSumGzView() = default;

CSumGzDoc* CSumGzView::GetSumDoc() const { return dynamic_cast<CSumGzDoc*>(GetDocument()); }

void CSumGzView::InitLayout() {
    m_nTotalRows = 1;
    std::strcpy(m_szCurRegion, "TEXT");
    CForthView::InitLayout();
    // With a single column, index 1 would not exist, so the base view's choice stays.
    if (CSumGzDoc* doc = GetSumDoc(); doc && doc->nColCount > 1) m_nCurCol = 1;
}

void CSumGzView::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const CSumGzDoc* doc = GetSumDoc();
    if (!doc || field.sNote != "工资时间") return;
    CQxWinApp* app = GetTheApp();
    // The month goes in as text: "03" in 2024 gives 2024年03月. Without an application object the
    // year is 0.
    field.sWords.Format("%d年%s月", app ? app->GetYearFileSession().GetYear() : 0, doc->m_strMonth.GetString());
}

int CSumGzView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CSumGzDoc* doc = GetSumDoc();
    if (!doc || !pDC || !Eq(region, "TEXT") || line < 0 || line >= doc->GetRowCount() || item < 0 ||
        item >= doc->nColCount)
        return 0;
    const int t = doc->colIndex[item];
    if (doc->formTemplate.formulas[t].nType % 100 != CSumGzDoc::kCodeField ||
        doc->FindColumnOfField(CSumGzDoc::kNameField) >= 0)
        return 0;
    // The 1 returned after this tells that the cell was drawn here; the earlier exits return 0.
    OutputItemText(line, item, pDC, doc->GetNameExtra(line), doc->colAligns[t], region, 0);
    return 1;
}
