/*
 * Shows the journal in a grid with one total row and fills head and foot fields from the document:
 * GetFieldValue lets the base class answer first, then replaces the words of 限制1 to 限制3 and 报告期,
 * matched by field name.
 */
#include "inventory/reports/ui/ChBookView.h"

#include "inventory/reports/ui/ChBookDoc.h"

IMPLEMENT_DYNCREATE(CChBookView, CForthView)

BEGIN_MESSAGE_MAP(CChBookView, CForthView)
    ON_COMMAND(CForthView::kReloadCommand, OnReloadDocument)
END_MESSAGE_MAP()

CChBookView::CChBookView() = default;
CChBookView::~CChBookView() = default;

void CChBookView::InitLayout() {
    m_nTotalRows = 1;
    CForthView::InitLayout();
}

void CChBookView::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const auto* doc = dynamic_cast<const CChBookDoc*>(GetDocument());
    if (!doc) return;
    for (int i = 0; i < 3; ++i) {
        CString name;
        name.Format("限制%d", i + 1);
        if (field.sNote == name) field.sWords = doc->m_limits[i];
    }
    if (field.sNote == "报告期") field.sWords = doc->PeriodText();
}
