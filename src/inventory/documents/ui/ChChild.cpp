/*
 * Stacks two views of one document in a static splitter and, whenever the maximised frame is
 * resized, shares its height between them by document kind.
 */
#include "inventory/documents/ui/ChChild.h"

#include "inventory/documents/ui/QxchDjDoc.h"
#include "inventory/documents/ui/QxchDjView.h"
#include "platform/win/View.h"

IMPLEMENT_DYNCREATE(CChChild, CFormChildFrm)

CChChild::CChChild() = default;
CChChild::~CChChild() = default;

CRuntimeClass* CChChild::PaneViewClass() { return RUNTIME_CLASS(CQxchDjView); }

BOOL CChChild::OnCreateClient(CCreateContext* pContext) {
    if (!m_wndSplitter.CreateStatic(this, 2, 1)) return FALSE;
    return m_wndSplitter.CreateView(0, 0, PaneViewClass(), CSize(400, 250), pContext) &&
           m_wndSplitter.CreateView(1, 0, PaneViewClass(), CSize(400, 300), pContext);
}

// A client height of 600 gives 295 for kinds 1 and 2 and 445 for the others.
int CChChild::UpperRowHeight(int kind, int clientHeight) {
    const int h = clientHeight;
    return kind == 1 || kind == 2 ? h - h / 2 - 5 : h - h / 4 - 5;
}

void CChChild::OnSize(UINT nType, int cx, int cy) {
    CFormChildFrm::OnSize(nType, cx, cy);
    // A size message can come before OnCreateClient has made the splitter, hence the handle test.
    if (!IsMaximized() || !m_wndSplitter.GetSafeHwnd()) return;
    auto* view = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0));
    auto* doc = view ? dynamic_cast<CQxchDjDoc*>(view->GetDocument()) : nullptr;
    if (!doc) return;
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    // SetRowInfo only stores the heights; RecalcLayout applies them.
    m_wndSplitter.SetRowInfo(0, UpperRowHeight(doc->m_nKind, h), h / 8);
    m_wndSplitter.RecalcLayout();
}
