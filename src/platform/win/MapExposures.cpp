#include "platform/win/MapExposures.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace vx::win {

namespace {

// Sequence numbers in events are the low 16 bits of the last request the server
// had taken in; compared as a difference, valid while within half the range.
bool SequenceBefore(std::uint16_t a, std::uint16_t b) { return static_cast<std::int16_t>(a - b) < 0; }

class MapExposureFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit MapExposureFilter(xcb_connection_t* connection) : QObject(qApp), m_connection(connection) {}
    ~MapExposureFilter() override {
        for (const Mapped& m : m_mapped)
            if (m.window) m.window->removeEventFilter(this);
    }
    MapExposureFilter(const MapExposureFilter&) = delete;
    MapExposureFilter& operator=(const MapExposureFilter&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayLiteral("xcb_generic_event_t")) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->event == map->window) Watch(map->window);
            return false;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (unmap->event == unmap->window) Forget(unmap->window);
            return false;
        }
        case XCB_EXPOSE: return Covered(*reinterpret_cast<const xcb_expose_event_t*>(event));
        default: ForgetPassed(event->sequence); return false;
        }
    }

protected:
    // Qt's exposure of the whole window, sent on the map notice: what follows it
    // is the paint and the put. Requests made from here on reach the server after
    // the exposures that are still to come in and that the put covers.
    bool eventFilter(QObject* watched, QEvent* ev) override {
        if (ev->type() != QEvent::Expose) return false;
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isExposed()) return false;
        for (Mapped& m : m_mapped) {
            if (m.window != window || !m.waitingForPaint) continue;
            m.waitingForPaint = false;
            m.paintedBefore = static_cast<std::uint16_t>(xcb_no_operation(m_connection).sequence);
            window->removeEventFilter(this);
        }
        return false;
    }

private:
    struct Mapped {
        xcb_window_t id = 0;
        QPointer<QWindow> window;
        bool waitingForPaint = true;
        std::uint16_t paintedBefore = 0;
    };

    // Only the windows of top-level widgets: Qt paints them whole when mapped.
    void Watch(xcb_window_t id) {
        Forget(id);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->internalWinId() != id) continue;
            QWindow* window = top->windowHandle();
            if (!window) return;
            window->installEventFilter(this);
            m_mapped.push_back(Mapped{id, window});
            return;
        }
    }

    void Forget(xcb_window_t id) {
        for (auto it = m_mapped.begin(); it != m_mapped.end();) {
            if (it->id != id) {
                ++it;
                continue;
            }
            if (it->window && it->waitingForPaint) it->window->removeEventFilter(this);
            it = m_mapped.erase(it);
        }
    }

    // Events come in the order the server made them: once one was made after the
    // request that followed a window's paint, no exposure of it is covered any more.
    void ForgetPassed(std::uint16_t sequence) {
        for (auto it = m_mapped.begin(); it != m_mapped.end();) {
            if (!it->waitingForPaint && !SequenceBefore(sequence, it->paintedBefore)) it = m_mapped.erase(it);
            else ++it;
        }
    }

    bool Covered(const xcb_expose_event_t& expose) {
        bool covered = false;
        for (const Mapped& m : m_mapped)
            if (m.id == expose.window)
                covered = m.waitingForPaint || SequenceBefore(expose.sequence, m.paintedBefore);
        ForgetPassed(expose.sequence);
        return covered;
    }

    xcb_connection_t* m_connection;
    std::vector<Mapped> m_mapped;
};

}  // namespace

void InstallMapExposureFilter() {
    static bool installed = false;
    if (installed || !qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    installed = true;
    auto* filter = new MapExposureFilter(x11->connection());
    qApp->installNativeEventFilter(filter);
}

}  // namespace vx::win
