/*
 * Wraps a small tool window around a floating dock bar and keeps the two the same size. Layout
 * runs from bar to frame in RecalcLayout; a resize by the user runs the other way in OnSize, which
 * then calls RecalcLayout to fit the frame to the size the bar settled on.
 */
#include "platform/win/MiniFrame.h"

#include <algorithm>

#include <QWidget>

#include "platform/win/FrameWnd.h"

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CWnd)

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

// The dock bar is a child window, so it is destroyed before the frame's own window.
CMiniDockFrameWnd::~CMiniDockFrameWnd() {
    m_wndDockBar.DestroyWindow();
    if (GetWidget()) CWnd::DestroyWindow();
}

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pParent, DWORD dwBarStyle) {
    m_pDockSite = pParent;
    if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION, CRect(), pParent, 0)) return FALSE;
    if (QWidget* w = GetWidget()) w->setWindowFlag(Qt::Tool, true);
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY), AFX_IDW_DOCKBAR_FLOAT))
        return FALSE;
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
    // Resizing the widget below can bring OnSize back in; the flag stops that loop.
    if (m_inLayout || !GetWidget()) return;
    m_inLayout = true;
    CSize size = m_wndDockBar.CalcFixedLayout(FALSE, TRUE);
    for (CControlBar* bar : m_wndDockBar.m_arrBars)
        if (bar) {
            SetWindowText(bar->GetWindowText());
            break;
        }
    // With no extent to show, the frame keeps its present size.
    if (size.cx > 0 && size.cy > 0) {
        m_wndDockBar.SetBarRect(CRect(0, 0, size.cx, size.cy));
        CRect rc;
        GetClientRect(&rc);
        if (rc.Size() != size) GetWidget()->resize(size.cx, size.cy);
    }
    m_inLayout = false;
}

void CMiniDockFrameWnd::OnSize(UINT, int cx, int cy) {
    if (m_inLayout) return;
    // The user resized the frame: the bar takes the new extents through its dynamic layout.
    for (CControlBar* bar : m_wndDockBar.m_arrBars) {
        if (!bar) continue;
        // First asks which width the bar would take for cx, then commits that width.
        CSize w = bar->CalcDynamicLayout(cx, LM_HORZ);
        bar->CalcDynamicLayout(w.cx, LM_HORZ | LM_COMMIT);
        bar->CalcDynamicLayout(cy, LM_HORZ | LM_LENGTHY);
        break;
    }
    RecalcLayout();
}

void CMiniDockFrameWnd::OnClose() {
    for (CControlBar* bar : m_wndDockBar.m_arrBars)
        if (bar && m_pDockSite) m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
}
