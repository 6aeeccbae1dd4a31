/*
 * Draws an icon button and tracks the mouse over it by polling. Each mouse move starts a short
 * timer; OnTimer paints the hover frame directly while the cursor is inside and removes it through
 * a repaint once the cursor has left or the button is held. DrawItem does the regular drawing from
 * the item state and m_bPressed. The hover flag is static, so a frame shown by one button keeps
 * the others from drawing theirs until it is cleared.
 */
#include "ui/QxButton.h"

#include "platform/win/ClientDC.h"
#include "platform/win/DC.h"
#include "platform/win/System.h"

IMPLEMENT_DYNAMIC(CQxButton, CButton)

BOOL CQxButton::s_bHot = FALSE;

namespace {
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverPeriod = 10;  // ms
}  // namespace

CQxButton::CQxButton() = default;

void CQxButton::SetIcon(HICON hIcon, int nWidth, int nHeight) {
    m_nIconWidth = nWidth;
    m_nIconHeight = nHeight;
    CButton::SetIcon(hIcon);
}

BOOL CQxButton::CursorInside() const {
    // Cursor position and window rectangle are both in screen coordinates, so they compare without
    // conversion.
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rc;
    GetWindowRect(&rc);
    return rc.PtInRect(pt);
}

void CQxButton::DrawIconInto(CDC* pDC) {
    if (HICON icon = GetIcon())
        pDC->DrawIconEx(m_rcIcon.left, m_rcIcon.top, icon, m_rcIcon.Width(), m_rcIcon.Height());
}

void CQxButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = lpDrawItemStruct->hDC;
    if (!pDC) return;
    m_nState = lpDrawItemStruct->itemState;
    m_rcButton = lpDrawItemStruct->rcItem;
    pDC->FillSolidRect(&m_rcButton, GetSysColor(COLOR_BTNFACE));

    GetClientRect(&m_rcIcon);
    // The icon moves only while the held button is under the cursor; dragging off puts it back at
    // the next draw.
    if (m_bPressed && CursorInside()) m_rcIcon.OffsetRect(1, 1);

    const bool selected = (m_nState & ODS_SELECTED) != 0;
    if (m_bFlat) {
        if (selected) pDC->Draw3dRect(&m_rcButton, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        else pDC->Draw3dRect(&m_rcButton, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    } else {
        CRect inner = m_rcButton;
        inner.DeflateRect(1, 1);
        // The pressed look puts the dark colours at the top left and the light ones at the bottom
        // right, the reverse of the raised look.
        if (selected) {
            pDC->Draw3dRect(&m_rcButton, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
            pDC->Draw3dRect(&inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
        } else {
            pDC->Draw3dRect(&m_rcButton, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
            pDC->Draw3dRect(&inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
        }
    }
    pDC->SetBkMode(TRANSPARENT);
    DrawIconInto(pDC);
}

void CQxButton::OnMouseMove(UINT nFlags, CPoint point) {
    // No move message arrives once the cursor is outside, so the timer is what notices that it
    // left. Setting the same id again replaces the running timer.
    SetTimer(kHoverTimer, kHoverPeriod, nullptr);
    CButton::OnMouseMove(nFlags, point);
}

void CQxButton::OnLButtonDown(UINT nFlags, CPoint point) {
    // Set before the base class runs, so that any drawing it causes already sees the button as
    // held.
    m_bPressed = 1;
    CButton::OnLButtonDown(nFlags, point);
}

void CQxButton::OnLButtonUp(UINT nFlags, CPoint point) {
    m_bPressed = 0;
    CButton::OnLButtonUp(nFlags, point);
}

void CQxButton::OnTimer(UINT_PTR nIDEvent) {
    if (m_bPressed || !CursorInside()) {
        // Held down, or the cursor has left: the hover frame goes with the next repaint.
        KillTimer(kHoverTimer);
        // Without a hover frame on screen there is nothing to erase, so the repaint is skipped.
        if (s_bHot) Invalidate();
        s_bHot = FALSE;
        return;
    }
    // The frame is drawn once per hover; later ticks find the flag set and only check whether the
    // cursor is still inside.
    if (m_bFlat && !s_bHot) {
        CClientDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
        DrawIconInto(&dc);
        dc.Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        s_bHot = TRUE;
    }
    CButton::OnTimer(nIDEvent);
}
