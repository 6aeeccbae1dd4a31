/*
 * Implements a control bar that adapts its borders, buttons and gripper to the side of the frame
 * it is docked at. OnWindowPosChanged reads that side from the parent's control id into
 * m_nDockBarID, and the layout, painting and hit-testing code all rely on that value. A drag runs
 * from OnNcLButtonDown through StartTracking and OnMouseMove to StopTracking, which stores the new
 * thickness and asks the frame for a new layout. During the drag only a band over the frame moves;
 * the bar keeps its size until the button is released.
 */
#include "ui/QxBar.h"

#include <algorithm>

#include <QCursor>
#include <QPainter>
#include <QWidget>

#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/DockBar.h"
#include "platform/win/DockContext.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/ImageList.h"
#include "platform/win/Menu.h"
#include "platform/win/PaintDC.h"

IMPLEMENT_DYNAMIC(CQxBar, CControlBar)

BEGIN_MESSAGE_MAP(CQxBar, CControlBar)
    ON_COMMAND(ID_QXBAR_HIDE, OnHide)
    ON_COMMAND(ID_QXBAR_MINIMIZE, OnMinimize)
    ON_UPDATE_COMMAND_UI(ID_QXBAR_HIDE, OnUpdateCaptionButton)
    ON_UPDATE_COMMAND_UI(ID_QXBAR_MINIMIZE, OnUpdateCaptionButton)
END_MESSAGE_MAP()

namespace {
// The tracker over the docking frame: a half-tone band.
class TrackerWidget : public QWidget {
public:
    explicit TrackerWidget(QWidget* parent) : QWidget(parent) {
        // The band lies above the other widgets during a drag, so it must let mouse events through
        // to them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};
}  // namespace

CQxBar::CQxBar() = default;

CQxBar::~CQxBar() {
    // The band is a child of the frame's widget and may already have been deleted with it; the
    // QPointer is null in that case, which prevents a second delete.
    if (m_trackerWidget) delete m_trackerWidget.data();
}

CImageList* CQxBar::SetButtonImages(CImageList* pImageList) {
    CImageList* old = m_pImageList;
    m_pImageList = pImageList;
    return old;
}

HICON CQxBar::ButtonImage(int nImage) const { return m_pImageList ? m_pImageList->ExtractIcon(nImage) : nullptr; }

BOOL CQxBar::Create(CWnd* pParentWnd, UINT nID, LPCTSTR lpszCaption, int cx, int cy, DWORD dwStyle) {
    // Only the CBRS_ bits go into m_dwStyle; the window itself gets no more than WS_CHILD and
    // WS_VISIBLE.
    m_dwStyle = dwStyle & CBRS_ALL;
    m_szHorz = m_szVert = m_szFloat = CSize(cx, cy);
    if (!CreateBarWindow(pParentWnd, dwStyle & (WS_CHILD | WS_VISIBLE), nID, lpszCaption)) return FALSE;
    if (m_bButtons) {
        const DWORD btnStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | BS_ICON | BS_OWNERDRAW;
        if (!m_btnHide.Create("", btnStyle, CRect(), this, ID_QXBAR_HIDE) ||
            !m_btnMin.Create("", btnStyle, CRect(), this, ID_QXBAR_MINIMIZE)) {
            // A bar missing one of its buttons is not kept: the window goes away and the caller
            // gets FALSE.
            DestroyWindow();
            return FALSE;
        }
        m_btnHide.m_bFlat = 0;
        m_btnMin.m_bFlat = 0;
        // Only the hide button gets its image here. The other button's image depends on the docked
        // side and is set in OnWindowPosChanged.
        m_btnHide.SetIcon(ButtonImage(0), 13, 13);
        m_ToolTip.Create(this);
        m_ToolTip.Activate(TRUE);
        m_ToolTip.AddTool(&m_btnHide, "Hide Docked Window");
        m_ToolTip.AddTool(&m_btnMin, "Minimize Docked Window");
    }
    // Runs the first pass by hand, so that the docked side, the sizing edge and the button places
    // are set before Create returns.
    OnWindowPosChanged();
    return TRUE;
}

// Floating means that the parent is none of the four dock bars, so a bar without a parent (id 0)
// counts as floating too.
BOOL CQxBar::IsFloating() const {
    return m_nDockBarID != AFX_IDW_DOCKBAR_TOP && m_nDockBarID != AFX_IDW_DOCKBAR_BOTTOM &&
           m_nDockBarID != AFX_IDW_DOCKBAR_LEFT && m_nDockBarID != AFX_IDW_DOCKBAR_RIGHT;
}

BOOL CQxBar::IsHorzDocked() const {
    return m_nDockBarID == AFX_IDW_DOCKBAR_TOP || m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
}

BOOL CQxBar::IsVertDocked() const {
    return m_nDockBarID == AFX_IDW_DOCKBAR_LEFT || m_nDockBarID == AFX_IDW_DOCKBAR_RIGHT;
}

// Along the dock bar the length is either unlimited (32767) or the dock bar's own length plus 4;
// across it, the thickness the user last set. With a top dock bar 600 wide and m_szHorz.cy at 200,
// an unstretched bar gets 604 x 200. Without a frame or dock bar the length is just 4.
CSize CQxBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    auto dockExtent = [this](UINT id, bool width) -> int {
        CControlBar* dock = m_pDockSite ? m_pDockSite->GetControlBar(id) : nullptr;
        CRect rc = dock ? dock->GetBarRect() : CRect();
        return width ? rc.Width() : rc.Height();
    };
    if (bHorz)
        return CSize(bStretch ? 32767 : dockExtent(AFX_IDW_DOCKBAR_TOP, true) + 4, m_szHorz.cy);
    return CSize(m_szVert.cx, bStretch ? 32767 : dockExtent(AFX_IDW_DOCKBAR_LEFT, false) + 4);
}

// Docked modes go to the base class, after a layout request to the frame when no length is given
// (-1). The remaining modes work on m_szFloat: LM_COMMIT stores the width, LM_LENGTHY stores a
// height of at least m_szMin.cy, and the final case only proposes a width without storing it. A
// proposed width of 20 comes back as 32 with the default minimum.
CSize CQxBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    if (nMode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (nLength == -1 && m_pDockSite) m_pDockSite->DelayRecalcLayout();
        return CControlBar::CalcDynamicLayout(nLength, nMode);
    }
    if (nMode & LM_MRUWIDTH) return m_szFloat;
    if (nMode & LM_COMMIT) {
        m_szFloat.cx = nLength;
        return CSize(nLength, m_szFloat.cy);
    }
    if (nMode & LM_LENGTHY) {
        m_szFloat.cy = std::max<int>(m_szMin.cy, nLength);
        return m_szFloat;
    }
    return CSize(std::max<int>(m_szMin.cx, nLength), m_szFloat.cy);
}

void CQxBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) {
    CControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHandler);
}

void CQxBar::OnUpdateCaptionButton(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CQxBar::OnHide() {
    if (m_pDockSite) m_pDockSite->ShowControlBar(this, FALSE, FALSE);
}

void CQxBar::OnMinimize() {
    if (m_pDockContext) m_pDockContext->ToggleDocking();
}

void CQxBar::OnWindowPosChanged() {
    CWnd* parent = GetParent();
    // The parent's control id tells which dock bar holds the window. It has to be read first,
    // because the non-client calculation and the button placement below depend on it.
    m_nDockBarID = parent ? static_cast<UINT>(parent->GetDlgCtrlID()) : 0;
    // If the frame change leads back into this method, the flag keeps the nested call from asking
    // for another one.
    if (!m_bInRecalcNC) {
        m_bInRecalcNC = TRUE;
        RecalcNonClient();  // the frame change: the non-client area for the new side
        m_bInRecalcNC = FALSE;
    }
    if (m_bButtons && m_btnHide.GetSafeHwnd() && m_btnMin.GetSafeHwnd()) {
        // The caption buttons belong to the docked look only, so a floating bar hides them and
        // needs no placement.
        if (IsFloating()) {
            m_btnHide.ShowWindow(SW_HIDE);
            m_btnMin.ShowWindow(SW_HIDE);
            return;
        }
        m_btnHide.ShowWindow(SW_SHOW);
        m_btnMin.ShowWindow(SW_SHOW);
        CRect client;
        GetClientRect(&client);
        CRect rcHide, rcMin;
        // At the top or bottom the buttons are stacked at the left end: hide from y 3 to 15,
        // minimize from 17 to 29. At the left or right they sit side by side at the right end: in
        // a client 200 wide, minimize takes x 169 to 181 and hide 183 to 195.
        if (IsHorzDocked()) {
            rcHide = CRect(2, 3, 14, 15);
            rcMin = rcHide;
            rcMin.OffsetRect(0, 14);
            m_btnMin.SetIcon(ButtonImage(2), 13, 13);
        } else {
            rcMin = CRect(client.Width() - 31, 3, client.Width() - 19, 15);
            rcHide = rcMin;
            rcHide.OffsetRect(14, 0);
            m_btnMin.SetIcon(ButtonImage(1), 13, 13);
        }
        m_btnHide.MoveWindow(&rcHide, TRUE);
        m_btnMin.MoveWindow(&rcMin, TRUE);
    }
    Invalidate();
}

// Reserves a strip of m_cxEdge on the side facing the frame's middle and records it in m_rcEdge,
// in window coordinates. For a bar docked at the top, 200 high with an edge of 5, the strip runs
// from y 194 to 199 and the client area ends at 193, since 5 + 2 is taken off the bottom.
void CQxBar::OnNcCalcSize(CRect& rcClient) {
    CRect win = GetBarRect();
    m_rcEdge = CRect(0, 0, win.Width(), win.Height());
    m_rcEdge.DeflateRect(1, 1);
    // All four borders are switched on again before one is removed, so a bar that moves to another
    // side gets back the border it lacked before.
    DWORD style = m_dwStyle | CBRS_BORDER_ANY;
    const int e = m_cxEdge;
    switch (m_nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        rcClient.DeflateRect(2, 2, 2, e + 2);
        style &= ~CBRS_BORDER_BOTTOM;
        m_rcEdge.top = m_rcEdge.bottom - e;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        rcClient.DeflateRect(2, 2, e + 2, 6);
        style &= ~CBRS_BORDER_RIGHT;
        m_rcEdge.left = m_rcEdge.right - e;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        rcClient.DeflateRect(e + 2, 2, 2, 6);
        style &= ~CBRS_BORDER_LEFT;
        m_rcEdge.right = m_rcEdge.left + e;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        rcClient.DeflateRect(2, e + 2, 2, 2);
        style &= ~CBRS_BORDER_TOP;
        m_rcEdge.bottom = m_rcEdge.top + e;
        break;
    default:
        // An empty rectangle makes OnNcPaint leave the edge out.
        m_rcEdge.SetRectEmpty();
        break;
    }
    m_dwStyle = style;
}

void CQxBar::OnNcPaint(CDC* pDC) {
    CRect rc = GetBarRect();
    // Moved to start at (0, 0), the rectangle uses the same window coordinates as m_rcEdge.
    rc.OffsetRect(-rc.left, -rc.top);
    DrawBorders(pDC, rc);
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    if (!m_rcEdge.IsRectEmpty())
        pDC->Draw3dRect(&m_rcEdge, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

UINT CQxBar::OnNcHitTest(CPoint point) {
    if (IsFloating()) return CControlBar::OnNcHitTest(point);
    CRect win = GetBarScreenRect();
    // The point arrives in screen coordinates, while m_rcEdge counts from the window's corner.
    CPoint pt(point.x - win.left, point.y - win.top);
    // HTSIZE is what OnSetCursor and OnNcLButtonDown look for to show the sizing cursor and start
    // a drag.
    return m_rcEdge.PtInRect(pt) ? HTSIZE : HTCLIENT;
}

BOOL CQxBar::OnSetCursor(UINT nHitTest) {
    if (nHitTest == HTSIZE && !m_bTracking && GetBarWidget()) {
        GetBarWidget()->setCursor(IsHorzDocked() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        return TRUE;
    }
    return CControlBar::OnSetCursor(nHitTest);
}

void CQxBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (!m_bTracking && nHitTest == HTSIZE && !IsFloating()) {
        StartTracking();
        return;
    }
    CControlBar::OnNcLButtonDown(nHitTest, point);
}

void CQxBar::StartTracking() {
    // With the capture, mouse moves still arrive when the cursor leaves the narrow edge or the
    // bar.
    SetCapture();
    UpdateWindow();
    // StopTracking measures the drag from this centre, so it is taken from the edge before the
    // band moves.
    m_ptOld = m_rcEdge.CenterPoint();
    m_bTracking = TRUE;
    m_rcTracker = m_rcEdge;
    // At the left and right the client area stops 4 pixels higher than at the top and bottom, and
    // the band is shortened to match. This shifts only the centre's y, which a sideways drag does
    // not use.
    if (!IsHorzDocked()) m_rcTracker.bottom -= 4;
    OnInvertTracker(m_rcTracker);
}

void CQxBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (IsFloating() || !m_bTracking) {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // Client to window coordinates.
    point.Offset(2, 2);
    // At the bottom and right the strip lies before the client area, so the client's origin is
    // further in. With an edge of 5, client y 10 becomes 17 in the window.
    if (m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM) point.y += m_cxEdge;
    if (m_nDockBarID == AFX_IDW_DOCKBAR_RIGHT) point.x += m_cxEdge;
    CPoint centre = m_rcTracker.CenterPoint();
    if (IsHorzDocked()) {
        if (point.y != centre.y) {
            // The first call hides the band at its old place and the second shows it at the new
            // one, so the move must stay between the two.
            OnInvertTracker(m_rcTracker);
            m_rcTracker.OffsetRect(0, point.y - centre.y);
            OnInvertTracker(m_rcTracker);
        }
    } else if (point.x != centre.x) {
        OnInvertTracker(m_rcTracker);
        m_rcTracker.OffsetRect(point.x - centre.x, 0);
        OnInvertTracker(m_rcTracker);
    }
}

void CQxBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bTracking) {
        StopTracking(TRUE);
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CQxBar::OnCaptureChanged(CWnd* pWnd) {
    // Losing the capture to another window cancels the drag and leaves the size as it was.
    if (m_bTracking && pWnd != this) StopTracking(FALSE);
    CControlBar::OnCaptureChanged(pWnd);
}

void CQxBar::StopTracking(BOOL bAccept) {
    // The band is visible at this point, so this call takes it away; that must happen on
    // acceptance and on cancelling alike.
    OnInvertTracker(m_rcTracker);
    // Cleared before the capture is released, so that OnCaptureChanged does not take the release
    // for a cancelled drag.
    m_bTracking = FALSE;
    if (CWnd::GetCapture() == this) CWnd::ReleaseCapture();
    if (!bAccept) return;
    CFrameWnd* frame = m_pDockSite;
    CRect frameClient;
    if (frame) frame->GetClientRect(&frameClient);
    const bool horz = IsHorzDocked() != FALSE;
    const int old = horz ? m_szHorz.cy : m_szVert.cx;
    // The bar may grow by at most the frame's client size; without a frame that is 0 and it can
    // only shrink.
    const int maximum = old + (horz ? frameClient.Height() : frameClient.Width());
    const int minimum = horz ? m_szMin.cy : m_szMin.cx;
    const CPoint centre = m_rcTracker.CenterPoint();
    int now = old;
    // Dragging away from the docked side enlarges the bar, hence the opposite signs. At the top, a
    // centre moved from y 196 to 246 turns 200 into 250; at the bottom the same movement turns 200
    // into 150.
    switch (m_nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: now = old + (centre.y - m_ptOld.y); break;
    case AFX_IDW_DOCKBAR_BOTTOM: now = old + (m_ptOld.y - centre.y); break;
    case AFX_IDW_DOCKBAR_LEFT: now = old + (centre.x - m_ptOld.x); break;
    case AFX_IDW_DOCKBAR_RIGHT: now = old + (m_ptOld.x - centre.x); break;
    default: break;
    }
    // The minimum is applied last and wins over the maximum: a drag that would leave 10 gives 32
    // with the default m_szMin.
    now = std::max(minimum, std::min(maximum, now));
    // Each direction keeps its own thickness, so resizing at the top does not affect the bar's
    // width at the left.
    if (horz) m_szHorz.cy = now;
    else m_szVert.cx = now;
    if (frame) frame->DelayRecalcLayout();
}

CRect CQxBar::TrackerShown() const {
    if (!m_trackerWidget || m_trackerWidget->isHidden()) return CRect();
    QRect g = m_trackerWidget->geometry();
    // QRect::right() is one less than left plus width, so the exclusive right and bottom that
    // CRect uses are computed from the size.
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

void CQxBar::OnInvertTracker(const CRect& rect) {
    // Drawn as a half-tone band over the docking frame; the second call of a pair takes it away.
    QWidget* frame = m_pDockSite ? m_pDockSite->GetWidget() : nullptr;
    QWidget* bar = GetBarWidget();
    if (!frame || !bar) return;
    // A visible band is hidden whatever rectangle is passed, so calls have to come in pairs.
    if (m_trackerWidget && !m_trackerWidget->isHidden()) {
        m_trackerWidget->hide();
        return;
    }
    // The rectangle counts from the bar's corner, but the band is placed in the frame's widget.
    QPoint origin = bar->mapTo(frame, QPoint(0, 0));
    CRect rc = rect;
    rc.OffsetRect(origin.x(), origin.y());
    rc.DeflateRect(1, 1);
    // Created on first use and then only hidden and shown; the frame's widget is its parent.
    if (!m_trackerWidget) m_trackerWidget = new TrackerWidget(frame);
    m_trackerWidget->setGeometry(rc.left, rc.top, std::max<int>(0, rc.right - rc.left), std::max<int>(0, rc.bottom - rc.top));
    m_trackerWidget->raise();
    m_trackerWidget->show();
}

void CQxBar::OnPaint() {
    CPaintDC dc(this);
    if (IsFloating()) return;
    if (m_bGripper) {
        CRect rc;
        GetClientRect(&rc);
        CRect grip;
        if (IsHorzDocked()) {
            rc.DeflateRect(3, 3);
            // With buttons the gripper starts 30 pixels further down, at y 33, clear of the
            // minimize button that ends at 29. The two lines take x 4 to 7 and 8 to 11.
            grip = CRect(rc.left + 1, m_bButtons ? rc.top + 30 : rc.top + 1, rc.left + 4, rc.bottom - 1);
            dc.Draw3dRect(&grip, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
            grip.OffsetRect(4, 0);
        } else {
            rc.DeflateRect(4, 4);
            // The lines stop 30 pixels before the right end to leave room for the buttons: in a
            // client 200 wide they end at 166 and the buttons start at 169.
            grip = CRect(rc.left, rc.top + 2, m_bButtons ? rc.right - 30 : rc.right - 2, rc.top + 5);
            dc.Draw3dRect(&grip, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
            grip.OffsetRect(0, 4);
        }
        dc.Draw3dRect(&grip, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    if (m_pDockSite) m_pDockSite->RecalcLayout(TRUE);
}

void CQxBar::OnContextMenu(CWnd*, CPoint point) {
    if (m_nMenuID == 0) return;
    // (-1, -1) is what Windows sends when the menu is opened from the keyboard; the menu then
    // appears just inside the bar's top-left corner.
    if (point.x == -1 && point.y == -1) {
        CRect rc;
        GetClientRect(&rc);
        ClientToScreen(&rc);
        point = CPoint(rc.left + 5, rc.top + 5);
    }
    // The menu's commands go to the nearest ancestor that is not a child window, or to the bar
    // itself if there is none.
    CWnd* owner = GetParent();
    while (owner && (owner->GetStyle() & WS_CHILD)) owner = owner->GetParent();
    CMenu menu;
    if (!menu.LoadMenu(m_nMenuID)) return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner ? owner : this);
}
