/*
 * Turns mouse drags and the docking toggle into calls to the frame's DockControlBar or
 * FloatControlBar. A drag runs StartDrag, Move, EndDrag, and the bar changes place in EndDrag
 * alone, where DockBarAt decides between docking and floating. ToggleDocking works from the
 * remembered places instead; the docked one is also written by CDockBar during layout.
 */
#include "platform/win/DockContext.h"

#include "platform/win/ControlBar.h"
#include "platform/win/DockBar.h"
#include "platform/win/FrameWnd.h"

namespace {
// The order matters: it settles which side wins when a drop is near two, and which side a toggle
// falls back to.
constexpr UINT kSides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};

DWORD AlignOfSide(UINT id) {
    switch (id) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    // 0 also serves as the answer "not a side", which ToggleDocking uses to reject an id that was
    // never set.
    default: return 0;
    }
}
}  // namespace

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar->m_pDockSite) {}

CDockBar* CDockContext::DockBarAt(CPoint pt) const {
    CFrameWnd* site = m_pBar->m_pDockSite;
    if (!site) return nullptr;
    for (UINT id : kSides) {
        auto* dock = dynamic_cast<CDockBar*>(site->GetControlBar(id));
        // Sides that the bar's dock style does not permit are passed over, even when the point
        // lies on them.
        if (!dock || !(m_pBar->m_dwDockStyle & AlignOfSide(id))) continue;
        CRect rc = dock->GetBarScreenRect();
        // A thin or empty dock bar still catches a drop near its side.
        rc.InflateRect(8, 8);
        if (rc.PtInRect(pt)) return dock;
    }
    return nullptr;
}

void CDockContext::StartDrag(CPoint pt) {
    if (m_bDragging) return;
    m_bDragging = TRUE;
    m_ptStart = m_ptLast = pt;
    CRect rc = m_pBar->GetBarScreenRect();
    // Keeps the grabbed spot under the mouse: a bar at (100, 200) grabbed at (130, 215) gives (30,
    // 15), so a release at (400, 300) puts its corner at (370, 285).
    m_offset = CPoint(pt.x - rc.left, pt.y - rc.top);
    m_pBar->SetCapture();
}

void CDockContext::Move(CPoint pt) {
    if (m_bDragging) m_ptLast = pt;
}

void CDockContext::EndDrag(CPoint pt, BOOL bAccept) {
    if (!m_bDragging) return;
    // Cleared before the capture is released, so an EndDrag call caused by losing the capture
    // returns at once.
    m_bDragging = FALSE;
    if (CWnd::GetCapture() == m_pBar) CWnd::ReleaseCapture();
    // A cancelled drag or a plain click without movement leaves the bar where it was.
    if (!bAccept || pt == m_ptStart) return;
    CFrameWnd* site = m_pBar->m_pDockSite;
    if (!site) return;
    CPoint topLeft(pt.x - m_offset.x, pt.y - m_offset.y);
    if (CDockBar* dock = DockBarAt(pt)) {
        CRect rc(topLeft, m_pBar->GetBarRect().Size());
        site->DockControlBar(m_pBar, dock, &rc);
    } else {
        site->FloatControlBar(m_pBar, topLeft);
    }
}

void CDockContext::ToggleDocking() {
    CFrameWnd* site = m_pBar->m_pDockSite;
    if (!site) return;
    if (m_pBar->IsFloating()) {
        CRect rc = m_pBar->GetBarScreenRect();
        m_ptMRUFloatPos = rc.TopLeft();
        m_bHaveFloatPos = TRUE;
        UINT id = m_uMRUDockID;
        // Without a usable remembered side, the first permitted one in kSides is taken.
        if (!AlignOfSide(id) || !(m_pBar->m_dwDockStyle & AlignOfSide(id))) {
            id = 0;
            for (UINT side : kSides)
                if (m_pBar->m_dwDockStyle & AlignOfSide(side)) {
                    id = side;
                    break;
                }
        }
        auto* dock = dynamic_cast<CDockBar*>(site->GetControlBar(id));
        if (!dock) return;
        // The remembered rectangle belongs to one dock bar's client area, so it is of no use on a
        // fallback side; the bar then gets a new last row.
        bool haveRect = id == m_uMRUDockID && !m_rectMRUDockPos.IsRectNull();
        CRect rc2 = m_rectMRUDockPos;
        dock->ClientToScreen(&rc2);
        site->DockControlBar(m_pBar, dock, haveRect ? &rc2 : nullptr);
    } else {
        if (m_pBar->m_pDockBar) {
            // Read while the bar is still docked, since its side and place are needed for the way
            // back.
            m_uMRUDockID = static_cast<UINT>(m_pBar->m_pDockBar->GetDlgCtrlID());
            m_rectMRUDockPos = m_pBar->m_pDockBar->BarRectInClient(m_pBar);
        }
        CPoint at = m_bHaveFloatPos ? m_ptMRUFloatPos : m_pBar->GetBarScreenRect().TopLeft();
        site->FloatControlBar(m_pBar, at);
    }
}
