#include "platform/win/ClientDC.h"

#include <cstring>

#include "platform/win/Wnd.h"
#include "platform/win/WndBridge.h"

namespace vx::win {
// Window layer: the bridge of a window (for its drawing surface).
WndBridge* BridgeOf(CWnd* wnd);
}

namespace {

// Whether a window the widget lies on is in its paint now (an OnPaint drawing into its
// controls): the pass paints the control after it, and a repaint from here would paint the
// window again inside its own paint, without end.
bool WindowBelowPainting(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (CWnd* owner = CWnd::FromWidget(p))
            if (vx::win::WndBridge* b = vx::win::BridgeOf(owner); b && b->paintPainter) return true;
        if (p->isWindow()) break;
    }
    return false;
}

}  // namespace

CClientDC::CClientDC(CWnd* pWnd) : m_bridge(vx::win::BridgeOf(pWnd)) {
    if (!m_bridge) return;
    if (m_bridge->paintPainter) {
        // Taken in the window's own paint (its OnPaint drawing through GetDC): drawn into
        // the paint, as the paint's device context draws.
        m_inPaint = true;
        AttachPainter(m_bridge->paintPainter);
        SetPaintRegion(m_bridge->paintRegion);
        m_bridge->paintClientDCs.push_back(this);
        return;
    }
    m_before = m_bridge->Surface();
    m_image = std::make_unique<QImage>(m_before);
    m_image->detach();
    BeginImage(m_image.get());
}

CClientDC::~CClientDC() {
    if (m_inPaint) {
        // What it drew is in the paint; the paint ended without it, or ends after it.
        if (m_bridge) std::erase(m_bridge->paintClientDCs, static_cast<CDC*>(this));
        DeleteDC();
        return;
    }
    // Only what this device context drew is looked at: comparing and copying the
    // whole window for a cell or a caret cost more than the drawing itself.
    const QRect drawn = m_image ? DrawnRect().intersected(m_image->rect()) : QRect();
    DeleteDC();
    if (!m_bridge || !m_image) return;
    QImage& surface = m_bridge->Surface();
    bool changed = false;
    if (!drawn.isEmpty() && surface.size() == m_image->size() && surface.format() == m_image->format()) {
        // The part drawn as it was, and the rest let go, so that writing to the
        // window's drawing does not copy it whole when nothing else holds it.
        const QImage was = m_before.copy(drawn);
        m_before = QImage();
        const int x0 = drawn.left(), w = drawn.width();
        const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(QRgb);
        // Only what this device context changed: another one may have drawn meanwhile.
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
            const auto* now = reinterpret_cast<const QRgb*>(m_image->constScanLine(y)) + x0;
            const auto* before = reinterpret_cast<const QRgb*>(was.constScanLine(y - drawn.top()));
            if (std::memcmp(now, before, rowBytes) == 0) continue;
            auto* dst = reinterpret_cast<QRgb*>(surface.scanLine(y)) + x0;
            for (int x = 0; x < w; ++x)
                if (now[x] != before[x] && dst[x] != now[x]) {
                    dst[x] = now[x];
                    changed = true;
                }
        }
    }
    if (QWidget* w = m_bridge->widget) {
        if (WindowBelowPainting(w)) return;
        if (vx::win::InWindowPaint()) {
            // A paint asked from a paint: only for pixels not shown yet, else two windows
            // drawing on each other in their paints would paint for ever.
            if (changed) w->update(drawn);
            return;
        }
        // Drawn outside painting means shown now, also while the program works on.
        if (w->isVisible()) w->repaint();
        else w->update();
    }
}
