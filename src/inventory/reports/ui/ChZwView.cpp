/*
 * Shows the comparison with one total row in both modes and takes the 时间 head field from the
 * document's TimeText.
 */
#include "inventory/reports/ui/ChZwView.h"

#include "inventory/reports/ui/ChZwDoc.h"

IMPLEMENT_DYNCREATE(CChZwView, CForthView)

BEGIN_MESSAGE_MAP(CChZwView, CForthView)
    ON_COMMAND(CForthView::kReloadCommand, OnReloadDocument)
END_MESSAGE_MAP()

CChZwView::CChZwView() = default;
CChZwView::~CChZwView() = default;

void CChZwView::InitLayout() {
    m_nTotalRows = 1;
    CForthView::InitLayout();
}

void CChZwView::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    // The base has filled the field already; this text replaces its result.
    if (const auto* doc = dynamic_cast<const CChZwDoc*>(GetDocument()); doc && field.sNote == "时间")
        field.sWords = doc->TimeText();
}
