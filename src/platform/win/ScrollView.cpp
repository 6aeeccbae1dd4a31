#include "platform/win/ScrollView.h"

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>

#include "platform/win/DC.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/Prompts.h"
#include "platform/win/WndBridge.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

namespace {

// A view's scroll bar. When the view scrolls, the bar repaints the thumb's old and
// new places only (and its arrows when the thumb comes to or leaves an end of the
// range, where a style may draw them otherwise): the rest of it looks the same. A
// whole vertical bar is as tall as the view, a fill the raster engine hands to its
// thread pool in parts, which costs far more than the painting itself (a page down
// repaints the bar each time). The whole bar is repainted when anything else about
// it changes, while a mouse button is down (a pressed part looks pressed) and for
// styles whose bars come and go.
class CViewScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override {
        if (change != SliderValueChange || m_paintedThumb.isNull() || QApplication::mouseButtons() != Qt::NoButton ||
            style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
            m_paintedThumb = QRect();
            return QScrollBar::sliderChange(change);
        }
        // A style may draw the thumb's outline or shadow a pixel or two outside it.
        const QMargins reach(2, 2, 2, 2);
        QRegion changed = QRegion(m_paintedThumb.marginsAdded(reach)) + Part(QStyle::SC_ScrollBarSlider).marginsAdded(reach);
        if (m_paintedInside != Inside())
            changed += QRegion(Part(QStyle::SC_ScrollBarSubLine)) + Part(QStyle::SC_ScrollBarAddLine);
        update(changed);
    }

    void paintEvent(QPaintEvent* event) override {
        PaintInBands(event);
        // What the screen shows: after a whole repaint, or one that covered the
        // thumb's place and, when the thumb came to or left an end, the arrows.
        const QRect thumb = Part(QStyle::SC_ScrollBarSlider);
        const auto covered = [event](const QRect& r) { return (QRegion(r) - event->region()).isEmpty(); };
        if (event->rect() == rect()) {
            m_paintedThumb = thumb;
            m_paintedInside = Inside();
        } else if (!m_paintedThumb.isNull() && covered(thumb)) {
            m_paintedThumb = thumb;
            if (covered(Part(QStyle::SC_ScrollBarSubLine)) && covered(Part(QStyle::SC_ScrollBarAddLine)))
                m_paintedInside = Inside();
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        m_paintedThumb = QRect();
        QScrollBar::resizeEvent(event);
    }

private:
    // The raster engine hands a fill of more than about 96 rows to Qt's thread pool
    // in parts and waits for them all: the groove of a vertical bar as tall as the
    // view, at each whole repaint of the bar, a dozen parts, for which a busy
    // machine first starts threads and then schedules each of them. Such a bar is
    // drawn instead a band of kBandRows rows at a time into a picture of that band
    // (the style draws under a clip otherwise than without one), each band put on
    // the screen at once: every fill then stays on this thread, and the pixels are
    // Qt's own. A horizontal bar, whose fills are a few rows, is left to Qt (its
    // lines, clipped to bands, would join a level or two otherwise at a corner);
    // so is a bar with a part under the mouse or pressed, which looks so only to
    // QScrollBar's own paint.
    static constexpr int kBandRows = 32;
    void PaintInBands(QPaintEvent* event) {
        if (orientation() != Qt::Vertical || underMouse() || QApplication::mouseButtons() != Qt::NoButton)
            return QScrollBar::paintEvent(event);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        const qreal ratio = devicePixelRatioF();
        QImage band(QSize(width(), kBandRows) * ratio, QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(ratio);
        QPainter painter(this);
        for (int top = 0; top < height(); top += kBandRows) {
            const QRect shown(0, top, width(), kBandRows);
            if (!event->region().intersects(shown)) continue;
            band.fill(Qt::transparent);
            QPainter picture(&band);
            picture.translate(0, -top);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &picture, this);
            picture.end();
            painter.drawImage(shown.topLeft(), band);
        }
    }

    QRect Part(QStyle::SubControl part) const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
    }
    bool Inside() const { return value() > minimum() && value() < maximum(); }

    QRect m_paintedThumb;
    bool m_paintedInside = false;
};

}  // namespace

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

int CScrollView::GetScrollBarExtent() {
    QStyle* style = QApplication::style();
    const int e = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    return e > 0 ? e : 16;
}

void CScrollView::OnWidgetAttached() {
    CView::OnWidgetAttached();
    QWidget* w = GetWidget();
    if (!w) return;
    w->setFocusPolicy(Qt::StrongFocus);
    m_vBar = new CViewScrollBar(Qt::Vertical, w);
    m_hBar = new CViewScrollBar(Qt::Horizontal, w);
    m_vBar->hide();
    m_hBar->hide();
    m_vBar->setFocusPolicy(Qt::NoFocus);
    m_hBar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(m_vBar, &QAbstractSlider::actionTriggered, SignalContext(),
                     [this](int action) { BarAction(SB_VERT, action); });
    QObject::connect(m_hBar, &QAbstractSlider::actionTriggered, SignalContext(),
                     [this](int action) { BarAction(SB_HORZ, action); });
}

void CScrollView::BarAction(int nBar, int action) {
    QScrollBar* bar = nBar == SB_VERT ? m_vBar : m_hBar;
    if (!bar) return;
    UINT code = SB_ENDSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    const UINT pos = static_cast<UINT>(std::max(0, bar->sliderPosition()));
    vx::win::RunSignalHandler([&] {
        if (nBar == SB_VERT) OnVScroll(code, pos, nullptr);
        else OnHScroll(code, pos, nullptr);
    });
    // The bar shows the view's position, whatever the handler did.
    vx::win::PostToProgram(SignalContext(), [this] { SyncBars(); });
    SyncBars();
}

void CScrollView::SetScrollSizes(int, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_totalDev = CSize(std::max<LONG>(0, sizeTotal.cx), std::max<LONG>(0, sizeTotal.cy));
    m_pageDev = CSize(sizePage.cx, sizePage.cy);
    m_lineDev = CSize(sizeLine.cx, sizeLine.cy);
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    UpdateBars();
}

void CScrollView::SetVerticalUnits(int count, int page) {
    m_vUnits = count;
    m_vUnitPage = std::max(1, page);
    UpdateBars();
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = MM_TEXT;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

BOOL CScrollView::GetTrueClientSize(CSize& size, CSize& sizeSb) const {
    const int e = GetScrollBarExtent();
    sizeSb = CSize(e, e);
    QWidget* w = GetWidget();
    size = w ? CSize(w->width(), w->height()) : CSize(0, 0);
    return size.cx > sizeSb.cx && size.cy > sizeSb.cy;
}

int CScrollView::GetScrollLimit(int nBar) const {
    if (nBar == SB_VERT && m_vUnits >= 0) return std::max(0, m_vUnits - m_vUnitPage);
    CRect rc;
    GetClientRect(&rc);
    const int limit = nBar == SB_VERT ? m_totalDev.cy - rc.Height() : m_totalDev.cx - rc.Width();
    return std::max(0, limit);
}

void CScrollView::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const {
    if (lpMinPos) *lpMinPos = 0;
    if (lpMaxPos) *lpMaxPos = GetScrollLimit(nBar);
}

int CScrollView::SetScrollPos(int nBar, int nPos, BOOL) {
    const int old = GetScrollPos(nBar);
    const int pos = std::clamp(nPos, 0, GetScrollLimit(nBar));
    if (nBar == SB_VERT) m_scrollPos.y = pos;
    else m_scrollPos.x = pos;
    SyncBars();
    return old;
}

void CScrollView::ScrollToPosition(POINT pt) {
    const CPoint old = m_scrollPos;
    SetScrollPos(SB_HORZ, pt.x);
    SetScrollPos(SB_VERT, pt.y);
    if (old != m_scrollPos) Invalidate(TRUE);
}

void CScrollView::UpdateBars() {
    if (m_inUpdate) return;
    m_inUpdate = true;
    CSize size, sb;
    GetTrueClientSize(size, sb);
    const bool units = m_vUnits >= 0;
    bool needH = m_totalDev.cx > size.cx;
    bool needV = units ? m_vUnits > m_vUnitPage : m_totalDev.cy > size.cy;
    if (needV && !needH) needH = m_totalDev.cx > size.cx - sb.cx;
    if (needH && !needV && !units) needV = m_totalDev.cy > size.cy - sb.cy;
    m_vShown = needV;
    m_hShown = needH;
    SetClientInset(needV ? sb.cx : 0, needH ? sb.cy : 0);
    m_scrollPos.x = std::clamp<LONG>(m_scrollPos.x, 0, GetScrollLimit(SB_HORZ));
    m_scrollPos.y = std::clamp<LONG>(m_scrollPos.y, 0, GetScrollLimit(SB_VERT));
    if (m_vBar && m_hBar) {
        const int w = static_cast<int>(size.cx), h = static_cast<int>(size.cy);
        m_vBar->setGeometry(w - sb.cx, 0, sb.cx, h - (needH ? sb.cy : 0));
        m_hBar->setGeometry(0, h - sb.cy, w - (needV ? sb.cx : 0), sb.cy);
        m_vBar->setVisible(needV);
        m_hBar->setVisible(needH);
    }
    SyncBars();
    m_inUpdate = false;
}

void CScrollView::SyncBars() {
    if (!m_vBar || !m_hBar) return;
    QSignalBlocker bv(m_vBar), bh(m_hBar);
    m_vBar->setRange(0, GetScrollLimit(SB_VERT));
    m_vBar->setPageStep(m_vUnits >= 0 ? m_vUnitPage : std::max<LONG>(1, m_pageDev.cy));
    m_vBar->setSingleStep(m_vUnits >= 0 ? 1 : std::max<LONG>(1, m_lineDev.cy));
    m_vBar->setValue(m_scrollPos.y);
    m_hBar->setRange(0, GetScrollLimit(SB_HORZ));
    m_hBar->setPageStep(std::max<LONG>(1, m_pageDev.cx));
    m_hBar->setSingleStep(std::max<LONG>(1, m_lineDev.cx));
    m_hBar->setValue(m_scrollPos.x);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC && !pDC->IsPrinting()) {
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(-m_scrollPos.x, -m_scrollPos.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { OnScroll((nSBCode & 0xFF) | 0xFF00u, nPos); }

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { OnScroll(0xFFu | ((nSBCode & 0xFF) << 8), nPos); }

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    auto step = [&](UINT code, int cur, LONG page, LONG line, int limit) {
        switch (code) {
        case SB_TOP: return 0;
        case SB_BOTTOM: return limit;
        case SB_LINEUP: return cur - static_cast<int>(line);
        case SB_LINEDOWN: return cur + static_cast<int>(line);
        case SB_PAGEUP: return cur - static_cast<int>(page);
        case SB_PAGEDOWN: return cur + static_cast<int>(page);
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: return static_cast<int>(nPos);
        default: return cur;
        }
    };
    const UINT hCode = nScrollCode & 0xFF, vCode = (nScrollCode >> 8) & 0xFF;
    int x = m_scrollPos.x, y = m_scrollPos.y;
    if (hCode != 0xFF) x = step(hCode, x, m_pageDev.cx, m_lineDev.cx, GetScrollLimit(SB_HORZ));
    if (vCode != 0xFF) y = step(vCode, y, m_pageDev.cy, m_lineDev.cy, GetScrollLimit(SB_VERT));
    return OnScrollBy(CSize(x - m_scrollPos.x, y - m_scrollPos.y), bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    const int x = std::clamp<int>(m_scrollPos.x + sizeScroll.cx, 0, GetScrollLimit(SB_HORZ));
    const int y = std::clamp<int>(m_scrollPos.y + sizeScroll.cy, 0, GetScrollLimit(SB_VERT));
    if (x == m_scrollPos.x && y == m_scrollPos.y) return FALSE;
    if (bDoScroll) {
        m_scrollPos = CPoint(x, y);
        SyncBars();
        Invalidate(TRUE);
    }
    return TRUE;
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    if (!m_vShown) return FALSE;
    const int lines = zDelta / WHEEL_DELTA;
    if (lines == 0) return TRUE;
    OnScrollBy(CSize(0, -lines * 3 * std::max<LONG>(1, m_lineDev.cy)));
    return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

LRESULT CScrollView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
        if (message == WM_VSCROLL) OnVScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        else OnHScroll(LOWORD(wParam), HIWORD(wParam), nullptr);
        return 0;
    }
    return CView::DefWindowProc(message, wParam, lParam);
}
