#include "platform/win/ListView.h"

#include <QWidget>

#include "platform/win/Document.h"
#include "platform/win/FrameWnd.h"

IMPLEMENT_DYNAMIC(CListView, CView)

CListView::CListView() = default;

CListView::~CListView() {
    // The view lets go of the widget while its list face still exists.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CListView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    QWidget* widget = CListCtrl::MakeWidget(dwStyle, parent);
    m_list.SetNotifyWindow(this);
    m_list.AttachWidget(widget, false);
    // The view attaches last: it takes the widget's events (and owns nothing more than a child does).
    if (!CreateControl(widget, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

void CListView::ApplyStyle() {
    if (m_list.GetSafeHwnd()) m_list.ModifyStyle(m_list.GetStyle() & ~GetStyle(), GetStyle());
}

void CListView::OnDraw(CDC*) {}

void CListView::OnPaint() { Default(); }

void CListView::OnLButtonDown(UINT nFlags, CPoint point) {
    Default();
    m_list.SendActivate(NM_CLICK, point, nFlags);
}

void CListView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    Default();
    m_list.SendActivate(NM_DBLCLK, point, nFlags);
}

void CListView::OnRButtonDown(UINT nFlags, CPoint point) {
    Default();
    m_rightClickHandled = m_list.SendActivate(NM_RCLICK, point, nFlags) != 0;
}

void CListView::OnContextMenu(CWnd* pWnd, CPoint point) {
    // As for the list control: a handled right click asks for no menu; the keyboard always does.
    const bool handled = m_rightClickHandled && !(point.x == -1 && point.y == -1);
    m_rightClickHandled = false;
    if (!handled) CView::OnContextMenu(pWnd, point);
}

void CListView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_RETURN) {
        m_list.SendReturn();
        return;
    }
    if (IsItemViewCopyKey(nChar)) return;
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}
