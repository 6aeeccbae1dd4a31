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
    m_before = m_bridge->Surface();
    m_image = std::make_unique<QImage>(m_before);
    m_image->detach();
    BeginImage(m_image.get());
}

CClientDC::~CClientDC() {
    // Only what this device context drew is looked at: comparing and copying the
    // whole window for a cell or a caret cost more than the drawing itself.
    const QRect drawn = m_image ? DrawnRect().intersected(m_image->rect()) : QRect();
    DeleteDC();
    if (!m_bridge || !m_image) return;
    QImage& surface = m_bridge->Surface();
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
                if (now[x] != before[x]) dst[x] = now[x];
        }
    }
    if (QWidget* w = m_bridge->widget) {
        // Drawn outside painting means shown now, also while the program works on.
        if (WindowBelowPainting(w)) return;
        if (w->isVisible() && !m_bridge->paintPainter) w->repaint();
        else w->update();
    }
}
