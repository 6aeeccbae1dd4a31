#include "platform/win/ClientDC.h"

#include <cstring>

#include "platform/win/Wnd.h"
#include "platform/win/WndBridge.h"

namespace vx::win {
// Window layer: the bridge of a window (for its drawing surface).
WndBridge* BridgeOf(CWnd* wnd);
}

CClientDC::CClientDC(CWnd* pWnd) : m_bridge(vx::win::BridgeOf(pWnd)) {
    if (!m_bridge) return;
    m_before = m_bridge->Surface();
    m_image = std::make_unique<QImage>(m_before);
    m_image->detach();
    BeginImage(m_image.get());
}

CClientDC::~CClientDC() {
    DeleteDC();
    if (!m_bridge || !m_image) return;
    QImage& surface = m_bridge->Surface();
    if (surface.size() == m_image->size() && surface.format() == m_image->format()) {
        // Only what this device context changed: another one may have drawn meanwhile.
        const int w = m_image->width();
        const qsizetype rowBytes = static_cast<qsizetype>(w) * 4;
        for (int y = 0; y < m_image->height(); ++y) {
            const auto* now = reinterpret_cast<const QRgb*>(m_image->constScanLine(y));
            const auto* was = reinterpret_cast<const QRgb*>(m_before.constScanLine(y));
            if (std::memcmp(now, was, static_cast<std::size_t>(rowBytes)) == 0) continue;
            auto* dst = reinterpret_cast<QRgb*>(surface.scanLine(y));
            for (int x = 0; x < w; ++x)
                if (now[x] != was[x]) dst[x] = now[x];
        }
    }
    if (QWidget* w = m_bridge->widget) {
        // Drawn outside painting means shown now, also while the program works on.
        if (w->isVisible() && !m_bridge->paintPainter) w->repaint();
        else w->update();
    }
}
