/*
 * Sets up the window in two steps: OnCreate fixes the resource number before the base class
 * creates the frame, and OnCreateClient then fills the splitter.
 */
#include "ledger/accounts/ui/AstCardChildFrm.h"

#include "ledger/accounts/ui/AstCardFrmView.h"
#include "ledger/accounts/ui/AstCardListView.h"

#include "res/ResourceIds.h"

IMPLEMENT_DYNCREATE(CAstCardChildFrm, CFormChildFrm)

CAstCardChildFrm::CAstCardChildFrm() = default;
CAstCardChildFrm::~CAstCardChildFrm() = default;

CRuntimeClass* CAstCardChildFrm::ListViewClass() { return RUNTIME_CLASS(CAstCardListView); }

CRuntimeClass* CAstCardChildFrm::FormViewClass() { return RUNTIME_CLASS(CAstCardFrmView); }

int CAstCardChildFrm::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    m_nResourceID = kResourceId;
    if (CFormChildFrm::OnCreate(lpCreateStruct) == -1) return -1;
    LoadAccelTable(vxres::IDR_MAINFRAME_MENU);
    return 0;
}

BOOL CAstCardChildFrm::OnCreateClient(CCreateContext* pContext) {
    if (!m_wndSplitter.CreateStatic(this, 1, 2)) return FALSE;
    // A static splitter needs a view in each pane. CAstCardDoc::FindView finds the views by pane
    // id (first pane id plus column), so the list has to stay in column 0 and the form in column
    // 1.
    if (!m_wndSplitter.CreateView(0, 0, ListViewClass(), CSize(kListWidth, kPaneHeight), pContext) ||
        !m_wndSplitter.CreateView(0, 1, FormViewClass(), CSize(kFormWidth, kPaneHeight), pContext))
        return FALSE;
    return TRUE;
}

void CAstCardChildFrm::OnUpdateFrameTitle(BOOL bAddToTitle) { CFormChildFrm::OnUpdateFrameTitle(bAddToTitle); }
