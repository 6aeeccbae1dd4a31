/*
 * Shows the reconciliation statement in the grid without a total row, puts the document's account
 * and period into the heading fields, and offers a refresh that goes through OnReloadDocument.
 */
#include "cashbook/ui/QxxmView4.h"

#include "cashbook/ui/QxxmDoc4.h"
#include "platform/win/Menu.h"

IMPLEMENT_DYNCREATE(CQxxmView4, CForthView)

BEGIN_MESSAGE_MAP(CQxxmView4, CForthView)
    ON_COMMAND(CQxxmView4::kRefreshCommand, OnReloadDocument)
END_MESSAGE_MAP()

CQxxmView4::CQxxmView4() = default;
CQxxmView4::~CQxxmView4() = default;

CQxxmDoc4* CQxxmView4::GetStatementDoc() const { return dynamic_cast<CQxxmDoc4*>(GetDocument()); }

void CQxxmView4::InitLayout() {
    // Set before the base class computes the layout from it.
    m_nTotalRows = 0;
    CForthView::InitLayout();
}

void CQxxmView4::GetFieldValue(CFormHeadNote& field) {
    CForthView::GetFieldValue(field);
    const CQxxmDoc4* doc = GetStatementDoc();
    if (!doc) return;
    if (field.sNote == "账户代码") field.sWords = doc->m_strCode;
    else if (field.sNote == "账户名称") field.sWords = doc->m_strName;
    else if (field.sNote == "时间") field.sWords = doc->m_strTime;
}

void CQxxmView4::AddContextMenuItems(CMenu* pPopup) {
    if (pPopup) pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
}

// Everything is enabled except 43013, which CQxxmView2 uses for its step to the next day; a
// statement has no such step.
BOOL CQxxmView4::IsContextCommandEnabled(UINT nID) { return nID != 43013; }
