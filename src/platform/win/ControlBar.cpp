/*
 * Builds a control bar from two nested Qt widgets: an outer one for the whole bar with its
 * borders, and an inner one for the client area, which is the CWnd's own widget. The outer widget
 * turns Qt events into the bar's non-client and mouse handlers, and RecalcNonClient fits the inner
 * widget inside the borders. The mouse handlers hand drags to the dock context when there is one.
 * Showing or hiding can be put off in m_nStateFlags until ApplyDelayedShow, and DestroyWindow
 * takes the bar out of its dock bar and frame before its widgets go.
 */
#include "platform/win/ControlBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "platform/win/Button.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/DockBar.h"
#include "platform/win/DockContext.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Lifetime.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

// The bar window: its paint, mouse and size events are the bar's non-client messages.
class BarFrameWidget : public QWidget {
public:
    // Without tracking, Qt reports moves only while a button is held, and OnSetCursor would not be
    // asked as the mouse merely passes over.
    BarFrameWidget(CControlBar* bar, QWidget* parent) : QWidget(parent), m_bar(bar) { setMouseTracking(true); }
    void Forget() { m_bar = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_bar) return;
        QPainter painter(this);
        // Painting is clipped to the rim: with a 100 by 30 bar and a client of (2, 2, 98, 28),
        // only the outer two pixels can be drawn, whatever OnNcPaint fills.
        QRegion outside(rect());
        CRect c = m_bar->m_rcClientInWindow;
        outside -= QRegion(c.left, c.top, c.Width(), c.Height());
        painter.setClipRegion(outside);
        CDC dc;
        dc.AttachPainter(&painter);
        m_bar->OnNcPaint(&dc);
    }
    void resizeEvent(QResizeEvent*) override {
        if (m_bar) m_bar->RecalcNonClient();
    }
    void moveEvent(QMoveEvent*) override {
        if (m_bar) m_bar->OnWindowPosChanged();
    }
    // The result is relative to the client's corner, so a point on the left or top border comes
    // out negative. The caller must have checked m_bar.
    CPoint ClientPoint(QMouseEvent* ev) const {
        QPoint p = ev->position().toPoint();
        CRect c = m_bar->m_rcClientInWindow;
        return CPoint(p.x() - c.left, p.y() - c.top);
    }
    static UINT Flags(QMouseEvent* ev) {
        UINT f = 0;
        if (ev->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
        if (ev->buttons() & Qt::RightButton) f |= MK_RBUTTON;
        return f;
    }
    // A press inside the client rectangle has already been the bar's own: it reaches this widget
    // only when the bar's default handling let it through, and handing it back to the bar would
    // start that handling again, without end.
    bool FromTheClient(QMouseEvent* ev) const {
        const CRect c = m_bar->m_rcClientInWindow;
        const QPoint p = ev->position().toPoint();
        return p.x() >= c.left && p.x() < c.right && p.y() >= c.top && p.y() < c.bottom;
    }
    void mousePressEvent(QMouseEvent* ev) override {
        if (!m_bar || ev->button() != Qt::LeftButton || FromTheClient(ev)) return;
        QPoint g = ev->globalPosition().toPoint();
        UINT hit = m_bar->OnNcHitTest(CPoint(g.x(), g.y()));
        // The base OnNcHitTest answers HTCLIENT everywhere, so a press on a plain border acts as a
        // client press and can start a drag.
        if (hit == HTCLIENT) m_bar->OnLButtonDown(Flags(ev), ClientPoint(ev));
        else m_bar->OnNcLButtonDown(hit, CPoint(g.x(), g.y()));
    }
    void mouseDoubleClickEvent(QMouseEvent* ev) override {
        if (!m_bar || ev->button() != Qt::LeftButton || FromTheClient(ev)) return;
        QPoint g = ev->globalPosition().toPoint();
        if (m_bar->OnNcHitTest(CPoint(g.x(), g.y())) == HTCLIENT) m_bar->OnLButtonDblClk(Flags(ev), ClientPoint(ev));
    }
    void mouseMoveEvent(QMouseEvent* ev) override {
        if (!m_bar) return;
        // During a capture the moves belong to the drag, even outside the bar; otherwise a move
        // only chooses the cursor.
        if (CWnd::GetCapture() == m_bar) {
            m_bar->OnMouseMove(Flags(ev), ClientPoint(ev));
            return;
        }
        QPoint g = ev->globalPosition().toPoint();
        if (!m_bar->OnSetCursor(m_bar->OnNcHitTest(CPoint(g.x(), g.y())))) unsetCursor();
    }
    void mouseReleaseEvent(QMouseEvent* ev) override {
        if (m_bar && ev->button() == Qt::LeftButton && CWnd::GetCapture() == m_bar)
            m_bar->OnLButtonUp(Flags(ev), ClientPoint(ev));
    }

private:
    CControlBar* m_bar;
};

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
    // DestroyWindow ends with "delete this" when this flag is set, which would delete the bar a
    // second time from its own destructor.
    m_bAutoDelete = FALSE;
    DestroyWindow();
    delete m_pDockContext;
    m_pDockContext = nullptr;
}

void CControlBar::SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle;
    // The context is made once; later calls change only the permitted styles. Its presence,
    // together with a dock bar, is what lets the mouse handlers start a drag.
    if (!m_pDockContext) m_pDockContext = new CDockContext(this);
}

BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

// A pending change counts as done: after DelayShow(FALSE) a bar still on screen reports FALSE.
// Otherwise isHidden is used rather than isVisible, so a bar inside a parent not yet shown still
// counts as visible.
BOOL CControlBar::IsVisible() const {
    if (m_nStateFlags & kDelayHide) return FALSE;
    if (m_nStateFlags & kDelayShow) return TRUE;
    return m_outer && !m_outer->isHidden();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL) const {
    // This width must match the two one-pixel lines per side in DrawBorders. With CBRS_BORDER_LEFT
    // and m_cxLeftBorder 4, a left of 0 becomes 6. A small rectangle may come out inverted;
    // RecalcNonClient corrects that.
    const int b = 2;
    if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += b;
    if (m_dwStyle & CBRS_BORDER_TOP) rect.top += b;
    if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= b;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= b;
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
}

void CControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) {
    QWidget* w = GetWidget();
    if (!w) return;
    const auto kids = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* k : kids) {
        CWnd* c = CWnd::FromWidget(k);
        // Plain Qt children and controls with id 0 have no command to ask about.
        if (!c || c->GetDlgCtrlID() == 0) continue;
        // m_pMenu stays null, so that Enable, SetCheck and SetText act on the control in m_pOther.
        CCmdUI ui;
        ui.m_nID = static_cast<UINT>(c->GetDlgCtrlID());
        ui.m_pOther = c;
        // The bar's own commands first, then the routing of the target.
        if (OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui)) continue;
        if (pTarget) ui.DoUpdate(pTarget, bDisableIfNoHandler && GreyedWithoutHandler(c));
    }
}

// Only push buttons stand for a command that nobody may carry out: a check
// box, a radio button or a group box works on its own, and other controls
// (a tab control, a list) are no commands at all, so a bar never greys them
// for want of a handler.
BOOL CControlBar::GreyedWithoutHandler(const CWnd* pControl) {
    const auto* button = dynamic_cast<const CButton*>(pControl);
    if (!button) return FALSE;
    switch (button->GetButtonStyle() & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
    case BS_GROUPBOX: return FALSE;
    default: return TRUE;
    }
}

BOOL CControlBar::CreateBarWindow(CWnd* pParent, DWORD dwWindowStyle, UINT nID, LPCTSTR lpszCaption) {
    QWidget* parentWidget = pParent ? pParent->GetWidget() : nullptr;
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParent)) {
        m_pDockSite = frame;
        parentWidget = frame->GetDockHost();
    }
    auto* outer = new BarFrameWidget(this, parentWidget);
    m_outer = outer;
    auto* inner = new QWidget(outer);
    m_customErase = true;
    // No parent is passed, as inner already sits in outer. WS_VISIBLE is held back so that the bar
    // appears only after it has joined the frame and its borders are laid out; until then inner,
    // though shown, stays unseen inside the hidden outer.
    if (!CreateControl(inner, (dwWindowStyle | WS_CHILD) & ~WS_VISIBLE, CRect(), nullptr, nID)) {
        delete outer;
        return FALSE;
    }
    inner->show();
    if (lpszCaption) SetWindowText(lpszCaption);
    if (m_pDockSite) m_pDockSite->AddControlBar(this);
    RecalcNonClient();
    if (dwWindowStyle & WS_VISIBLE) outer->show();
    return TRUE;
}

BOOL CControlBar::DestroyWindow() {
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    m_pDockBar = nullptr;
    BOOL ok = GetWidget() ? CWnd::DestroyWindow() : FALSE;
    if (m_outer) {
        QWidget* outer = m_outer.data();
        // The link is cut before hiding, so that events raised by the hide, or arriving before the
        // deletion, find no bar to call.
        static_cast<BarFrameWidget*>(outer)->Forget();
        m_outer = nullptr;
        outer->hide();
        vx::win::DeleteLater(outer);
    }
    // A bar that deletes itself goes with its window.
    if (m_bAutoDelete) delete this;
    // The result is held in a local because the bar may be gone by now; no member may be used
    // here, nor by the caller of a self-deleting bar.
    return ok;
}

CRect CControlBar::GetBarRect() const {
    if (!m_outer) return CRect();
    QRect g = m_outer->geometry();
    // The edges are built from the size because QRect::right() is one less than CRect wants: left
    // 10 and width 100 give 109 there, but 110 here.
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

void CControlBar::SetBarRect(const CRect& rc, BOOL bRepaint) {
    if (!m_outer) return;
    QRect old = m_outer->geometry();
    QRect now(rc.left, rc.top, rc.Width(), rc.Height());
    if (old == now) return;
    m_outer->setGeometry(now);
    // Offscreen or hidden windows get their size events late: apply them now.
    RecalcNonClient();
    // RecalcNonClient and moveEvent report the position too, so an override of OnWindowPosChanged
    // must bear being called repeatedly for one move.
    if (old.topLeft() != now.topLeft() && old.size() == now.size()) OnWindowPosChanged();
    if (bRepaint) m_outer->update();
}

CRect CControlBar::GetBarScreenRect() const {
    if (!m_outer) return CRect();
    QPoint p = m_outer->mapToGlobal(QPoint(0, 0));
    return CRect(p.x(), p.y(), p.x() + m_outer->width(), p.y() + m_outer->height());
}

void CControlBar::ShowBar(BOOL bShow) {
    // An immediate show or hide overrides any pending one, which also makes a second
    // ApplyDelayedShow do nothing.
    m_nStateFlags = kStateNone;
    if (!m_outer) return;
    m_outer->setVisible(bShow != FALSE);
    if (bShow) m_style |= WS_VISIBLE;
    else m_style &= ~WS_VISIBLE;
}

// Only a real difference is recorded: on a shown bar, DelayShow(FALSE) followed by DelayShow(TRUE)
// leaves nothing pending.
void CControlBar::DelayShow(BOOL bShow) {
    m_nStateFlags = kStateNone;
    bool shown = m_outer && !m_outer->isHidden();
    if (bShow && !shown) m_nStateFlags = kDelayShow;
    if (!bShow && shown) m_nStateFlags = kDelayHide;
}

void CControlBar::ApplyDelayedShow() {
    if (m_nStateFlags & kDelayShow) ShowBar(TRUE);
    else if (m_nStateFlags & kDelayHide) ShowBar(FALSE);
}

void CControlBar::SetBarParent(CWnd* pParent) {
    if (!m_outer || !pParent || !pParent->GetWidget()) return;
    // Qt hides a widget when its parent changes, so the state is read first and restored
    // afterwards.
    bool shown = !m_outer->isHidden();
    m_outer->setParent(pParent->GetWidget());
    if (shown) m_outer->show();
    RecalcNonClient();
    OnWindowPosChanged();
}

void CControlBar::RecalcNonClient() {
    // The flag stops a resize made during the calculation from starting it again. It is cleared
    // before OnWindowPosChanged, so a resize made there is still calculated.
    if (!m_outer || m_inNcCalc) return;
    m_inNcCalc = true;
    CRect rc(0, 0, m_outer->width(), m_outer->height());
    OnNcCalcSize(rc);
    // A bar 3 wide with 2-pixel borders gives left 2 and right 1; right is raised to 2, for an
    // empty client instead of a negative width.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    m_rcClientInWindow = rc;
    if (QWidget* inner = GetWidget()) inner->setGeometry(rc.left, rc.top, rc.Width(), rc.Height());
    m_inNcCalc = false;
    m_outer->update();
    OnWindowPosChanged();
}

void CControlBar::OnNcCalcSize(CRect& rcClient) { CalcInsideRect(rcClient, TRUE); }

void CControlBar::OnNcPaint(CDC* pDC) {
    CRect rc = GetBarRect();
    // GetBarRect is in the parent's coordinates, while the painter's origin is the bar's own
    // corner.
    rc.OffsetRect(-rc.left, -rc.top);
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
}

UINT CControlBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void CControlBar::OnNcLButtonDown(UINT, CPoint) {}

BOOL CControlBar::OnSetCursor(UINT) { return FALSE; }

void CControlBar::OnWindowPosChanged() {}

// Each side drawn shrinks rc by 2, so later sides fit between earlier ones and the caller gets
// back the area inside the lines.
void CControlBar::DrawBorders(CDC* pDC, CRect& rc) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (m_dwStyle & CBRS_BORDER_LEFT) {
        pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), shadow);
        pDC->FillSolidRect(rc.left + 1, rc.top, 1, rc.Height(), light);
        rc.left += 2;
    }
    if (m_dwStyle & CBRS_BORDER_TOP) {
        pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, shadow);
        pDC->FillSolidRect(rc.left, rc.top + 1, rc.Width(), 1, light);
        rc.top += 2;
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT) {
        pDC->FillSolidRect(rc.right - 2, rc.top, 1, rc.Height(), shadow);
        pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), light);
        rc.right -= 2;
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, shadow);
        pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, light);
        rc.bottom -= 2;
    }
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_pDockBar && m_pDockContext) {
        // The drag is followed in screen points, since client points would shift as the bar moves.
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_pDockBar && m_pDockContext) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_pDockContext && m_pDockContext->IsDragging()) {
        ClientToScreen(&point);
        m_pDockContext->Move(point);
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CControlBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_pDockContext && m_pDockContext->IsDragging()) {
        ClientToScreen(&point);
        m_pDockContext->EndDrag(point, TRUE);
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CControlBar::OnCaptureChanged(CWnd* pWnd) {
    // Losing the capture to another window ends the drag with FALSE, where a button release passes
    // TRUE. The bar taking the capture itself is no reason to stop.
    if (pWnd != this && m_pDockContext && m_pDockContext->IsDragging()) m_pDockContext->EndDrag(CPoint(), FALSE);
    CWnd::OnCaptureChanged(pWnd);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    // The frame gets what the bar did not handle, but only from a control: a zero lParam names
    // none and stops here.
    if (!m_pDockSite || !lParam) return FALSE;
    return m_pDockSite->OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr);
}
