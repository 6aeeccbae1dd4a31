/*
 * Keeps docked bars in one flat list, where null entries separate the rows, and lays them out from
 * it. DockControlBar turns a drop rectangle into a list position, RemoveControlBar takes a bar out
 * and merges leftover breaks, and CalcFixedLayout walks the list to size and place the visible
 * bars. With bars A and B in one row and C in the next, the list is null, A, B, null, C, null. The
 * list does not own the bars: each docked bar points back through m_pDockBar, and both sides must
 * change together.
 */
#include "platform/win/DockBar.h"

#include <algorithm>

#include <QWidget>

#include "platform/win/DockContext.h"
#include "platform/win/FrameWnd.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) { m_arrBars.push_back(nullptr); }

CDockBar::~CDockBar() {
    // Bars can outlive the dock bar, so their back pointers are cleared; a bar that already points
    // to another dock bar is left alone.
    for (CControlBar* b : m_arrBars)
        if (b && b->m_pDockBar == this) b->m_pDockBar = nullptr;
    m_arrBars.clear();
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The bar style bits stay in m_dwStyle, while the window itself gets just the visible and
    // child bits.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (!CreateBarWindow(pParentWnd, dwStyle & (WS_VISIBLE | WS_CHILD), nID, nullptr)) return FALSE;
    return TRUE;
}

int CDockBar::FindBar(const CControlBar* pBar) const {
    // The index counts the breaks too, so the first bar of the first row is at 1.
    for (size_t i = 0; i < m_arrBars.size(); ++i)
        if (m_arrBars[i] == pBar) return static_cast<int>(i);
    return -1;
}

int CDockBar::GetDockedCount() const {
    return static_cast<int>(std::count_if(m_arrBars.begin(), m_arrBars.end(), [](CControlBar* b) { return b; }));
}

CRect CDockBar::BarRectInClient(CControlBar* pBar) const {
    CRect rc = pBar->GetBarScreenRect();
    ScreenToClient(&rc);
    return rc;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
    if (!pBar) return;
    // The bar leaves its old place before the search below, so it cannot match its own row and no
    // index shifts after insertAt is chosen.
    if (pBar->m_pDockBar && pBar->m_pDockBar != this) pBar->m_pDockBar->RemoveControlBar(pBar);
    else if (pBar->m_pDockBar == this) RemoveControlBar(pBar);
    const bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;

    size_t insertAt = m_arrBars.size();
    bool newRow = true;
    CRect want;
    if (lpRect) {
        want = *lpRect;
        ScreenToClient(&want);
        CPoint mid = want.CenterPoint();
        // Find the row whose band holds the middle of the rectangle.
        size_t rowStart = 0;
        while (rowStart < m_arrBars.size()) {
            // rowStart is the index of a break and rowEnd that of the next break or the end of the
            // list, so the bars of the row lie between them.
            size_t rowEnd = rowStart + 1;
            while (rowEnd < m_arrBars.size() && m_arrBars[rowEnd]) ++rowEnd;
            int lo = 0, hi = 0;
            bool any = false;
            size_t after = rowStart + 1;
            for (size_t i = rowStart + 1; i < rowEnd; ++i) {
                CRect r = BarRectInClient(m_arrBars[i]);
                int a = horz ? r.top : r.left, b = horz ? r.bottom : r.right;
                if (!any) lo = a, hi = b;
                lo = std::min(lo, a);
                hi = std::max(hi, b);
                any = true;
                // Puts the bar after the last one that starts at or before the middle. With bars
                // at x 0 and 100 in entries 1 and 2, a middle of 60 gives position 2, between
                // them, and 120 gives position 3.
                if ((horz ? r.left : r.top) <= (horz ? mid.x : mid.y)) after = i + 1;
            }
            int m = horz ? mid.y : mid.x;
            // The far edge is excluded, so where one row ends at 26 and the next starts there, a
            // middle of 26 belongs to the second. A row without bars cannot match.
            if (any && m >= lo && m < hi) {
                insertAt = after;
                newRow = false;
                break;
            }
            rowStart = rowEnd;
        }
    }
    if (newRow) {
        // A new last row: a break unless the list ends with one.
        if (m_arrBars.back() != nullptr) m_arrBars.push_back(nullptr);
        insertAt = m_arrBars.size();
    }
    m_arrBars.insert(m_arrBars.begin() + static_cast<long>(insertAt), pBar);
    // Closes the new row with a break: null, A, null becomes null, A, null, B, null.
    if (newRow) m_arrBars.push_back(nullptr);

    pBar->m_pDockBar = this;
    // The bar takes over the side of this dock bar, replacing the alignment and floating bits left
    // from its former place.
    pBar->m_dwStyle &= ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    pBar->m_dwStyle |= (m_dwStyle & CBRS_ALIGN_ANY);
    if (m_bFloating) pBar->m_dwStyle |= CBRS_FLOATING;
    pBar->SetBarParent(this);
    // At the given place, or off the corner by the border until the layout places it.
    if (lpRect) pBar->SetBarRect(want, FALSE);
    else pBar->SetBarRect(CRect(CPoint(-2, -2), pBar->GetBarRect().Size()), FALSE);
}

// Only the list and the back pointer change; the bar keeps its window, its parent and its style
// bits.
BOOL CDockBar::RemoveControlBar(CControlBar* pBar) {
    int i = FindBar(pBar);
    if (i < 0) return FALSE;
    m_arrBars.erase(m_arrBars.begin() + i);
    // Two breaks in a row become one (the list keeps its leading break).
    for (size_t k = 1; k < m_arrBars.size();) {
        // k stays put after an erase, as the next entry has moved into its place. Taking A out of
        // null, A, null, B, null leaves null, null, B, null, which shrinks to null, B, null.
        if (!m_arrBars[k] && !m_arrBars[k - 1]) m_arrBars.erase(m_arrBars.begin() + static_cast<long>(k));
        else ++k;
    }
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    return TRUE;
}

CSize CDockBar::AvailableSize() const {
    if (!m_rectLayout.IsRectEmpty()) return m_rectLayout.Size();
    CRect rc;
    if (CWnd* frame = GetParentFrameWnd()) frame->GetClientRect(&rc);
    return rc.Size();
}

void CDockBar::RememberDockPos(CControlBar* pBar, const CRect& rc) {
    // Stored in client coordinates together with this dock bar's id, as
    // CDockContext::ToggleDocking needs both to bring the bar back.
    if (pBar->m_pDockContext) {
        pBar->m_pDockContext->m_rectMRUDockPos = rc;
        pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(GetDlgCtrlID());
    }
}

// The plain layout: bars side by side from the corner, rows one after the other.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    const bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize fixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
    CPoint p(0, 0);
    int extent = 0;
    for (size_t i = 0; i < m_arrBars.size(); ++i) {
        CControlBar* bar = m_arrBars[i];
        if (bar && bar->IsVisible()) {
            // A floating bar of dynamic size is asked for its last used width; other bars are
            // asked for their docked size along their own orientation.
            DWORD mode = (bar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (bar->m_dwStyle & CBRS_FLOATING)
                             ? (LM_HORZ | LM_MRUWIDTH)
                             : (bar->m_dwStyle & CBRS_ORIENT_HORZ) ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
            CSize s = bar->CalcDynamicLayout(-1, mode);
            CRect r(p, s);
            if (r != bar->GetBarRect()) {
                // A size query must leave no trace, so nothing is remembered, moved or shown then.
                // Places inside a floating dock bar are not remembered as docked places.
                if (!m_bLayoutQuery && !m_bFloating) RememberDockPos(bar, r);
                if (!m_bLayoutQuery) bar->SetBarRect(r);
            }
            if (horz) {
                p.x += s.cx;
                extent = std::max(extent, static_cast<int>(s.cy));
            } else {
                p.y += s.cy;
                extent = std::max(extent, static_cast<int>(s.cx));
            }
        }
        if (bar && !m_bLayoutQuery) bar->ApplyDelayedShow();
        // A break or the end of the list closes the row. Rows of 100x26 plus 80x26, then 120x30,
        // give 180x26 after the first and 180x56 after the second, before borders and if the base
        // size is smaller. The leading break finds extent 0 and adds nothing.
        if (!bar || i + 1 == m_arrBars.size()) {
            if (extent != 0) {
                if (horz) {
                    p.y += extent;
                    fixed = CSize(std::max(fixed.cx, p.x), std::max(fixed.cy, p.y));
                    p.x = 0;
                } else {
                    p.x += extent;
                    fixed = CSize(std::max(fixed.cx, p.x), std::max(fixed.cy, p.y));
                    p.y = 0;
                }
            }
            extent = 0;
        }
    }
    CRect border;
    CalcInsideRect(border, bHorz);
    // A stretched direction keeps its full extent, and an extent of 0 stays 0 without any border
    // adjustment.
    if (!(bStretch && bHorz) && fixed.cx != 0) fixed.cx -= border.Width();
    if (!(bStretch && !bHorz) && fixed.cy != 0) fixed.cy -= border.Height();
    return fixed;
}
