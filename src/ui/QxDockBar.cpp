/*
 * Places the docked bars one behind another at a running point p and returns the size the whole
 * dock needs. A null entry in m_arrBars ends a row or column, and the pass inserts such entries
 * itself where a bar would start past the end. With m_bLayoutQuery set the bars are neither moved
 * nor shown, but rows are still broken.
 */
#include "ui/QxDockBar.h"

#include <algorithm>

#include "platform/win/DockContext.h"

IMPLEMENT_DYNAMIC(CQxDockBar, CDockBar)

CSize CQxDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    const bool horzDock = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize fixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
    const CSize avail = AvailableSize();
    // (The bars are moved one by one; there is no deferred positioning here.)

    CPoint p(-2, -2);
    int extent = 0;
    bool wrapped = false;
    int b = 0;  // overlap of the last bar handled
    for (size_t i = 0; i < m_arrBars.size(); ++i) {
        CControlBar* bar = m_arrBars[i];
        if (bar) {
            b = bar->IsToolBarKind() ? 0 : 2;
            if (bar->IsVisible()) {
                DWORD mode = 0;
                if ((bar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (bar->m_dwStyle & CBRS_FLOATING)) mode = LM_HORZ | LM_MRUWIDTH;
                else if (bar->m_dwStyle & CBRS_ORIENT_HORZ) mode = LM_HORZ | LM_HORZDOCK;
                else mode = LM_VERTDOCK;
                CSize s = bar->CalcDynamicLayout(-1, mode);
                CRect r(p, s);
                CRect c = BarRectInClient(bar);
                if (horzDock) {
                    // A bar already standing further along keeps its place, so gaps between bars
                    // survive a new layout.
                    if (c.left > r.left && !m_bFloating) r.MoveToX(c.left);
                    // A bar sticking out is pulled back, but not over its predecessor. With
                    // avail.cx 500, width 102 and b 2 it moves to x 400; if p.x is already 450 it
                    // stays at 450.
                    if (r.right > avail.cx && !m_bFloating) r.MoveToX(std::max<int>(avail.cx - (r.Width() - b), p.x));
                    if (wrapped) {
                        wrapped = false;
                        r.OffsetRect(-(r.left + b), 0);
                    } else if (r.left >= avail.cx - b && i > 0 && m_arrBars[i - 1] != nullptr) {
                        // The null entry takes index i and pushes the bar to i + 1, so the next
                        // turn meets the same bar with wrapped set and puts it at the start of the
                        // new row.
                        m_arrBars.insert(m_arrBars.begin() + static_cast<long>(i), nullptr);
                        bar = nullptr;
                        wrapped = true;
                    }
                    if (!wrapped) {
                        if (r != c) {
                            if (!m_bLayoutQuery && !(bar->m_dwStyle & CBRS_FLOATING)) RememberDockPos(bar, r);
                            if (!m_bLayoutQuery) bar->SetBarRect(r);
                        }
                        p.x = r.left + s.cx - b;
                        extent = std::max<int>(extent, s.cy);
                    }
                } else {
                    if (c.top > r.top && !m_bFloating) r.MoveToY(c.top);
                    if (r.bottom > avail.cy && !m_bFloating) r.MoveToY(std::max<int>(avail.cy - (r.Height() - b), p.y));
                    if (wrapped) {
                        wrapped = false;
                        r.OffsetRect(0, -(r.top + b));
                    } else if (r.top >= avail.cy - b && i > 0 && m_arrBars[i - 1] != nullptr) {
                        m_arrBars.insert(m_arrBars.begin() + static_cast<long>(i), nullptr);
                        bar = nullptr;
                        wrapped = true;
                    }
                    if (!wrapped) {
                        if (r != c) {
                            if (!m_bLayoutQuery && !(bar->m_dwStyle & CBRS_FLOATING)) RememberDockPos(bar, r);
                            if (!m_bLayoutQuery) bar->SetBarRect(r);
                        }
                        p.y = r.top + s.cy - b;
                        extent = std::max<int>(extent, s.cx);
                    }
                }
            }
            // Hidden bars get here too, so a pending show takes effect after the layout step.
            if (!wrapped && bar && !m_bLayoutQuery) bar->ApplyDelayedShow();
        }
        if (bar == nullptr || wrapped) {
            // A row adds to the size when a null entry closes it, so the array has to end with
            // one.
            if (extent != 0) {
                if (horzDock) {
                    p.y += extent - b;
                    fixed = CSize(std::max<int>(fixed.cx, p.x), std::max<int>(fixed.cy, p.y));
                    p.x = -b;
                } else {
                    p.x += extent - b;
                    fixed = CSize(std::max<int>(fixed.cx, p.x), std::max<int>(fixed.cy, p.y));
                    p.y = -b;
                }
            }
            extent = 0;
        }
    }

    CRect border;
    CalcInsideRect(border, bHorz);
    // CalcInsideRect shrinks an empty rectangle, so its width is negative and subtracting it adds
    // the border: insets of 2 and 2 give -4, and fixed.cx grows by 4. The stretched direction is
    // left alone.
    if (!(bStretch && bHorz) && fixed.cx != 0) fixed.cx -= border.Width();
    if (!(bStretch && !bHorz) && fixed.cy != 0) fixed.cy -= border.Height();
    return fixed;
}
