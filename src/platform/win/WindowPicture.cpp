#include "platform/win/WindowPicture.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstddef>
#include <thread>
#include <utility>

#include <unistd.h>

#include "platform/base/PagesAhead.h"

namespace vx::win {

namespace {

// Maps the pages of [bits, bits + bytes) into the process, writable, so that painting
// them later faults on none: mapped in one call, then read once a page, which makes
// each mapping known to the processor (half the time of a write a page on a virtual
// machine). Without the call, a write a page; painting overwrites it all.
void MapPages(uchar* bits, std::size_t bytes) {
    const bool mapped = MapPagesWritable(bits, bytes);
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    volatile uchar* const at = bits;
    for (std::size_t offset = 0; offset < bytes; offset += pageSize) {
        if (mapped) (void)at[offset];
        else at[offset] = 0;
    }
}

// Lives as a child of the window: Qt deletes a window's children before it
// releases the window's picture, and sends the show event before the window
// is mapped and painted. Either ends the thread. With someone to tell the
// size, it stays until the window is first exposed.
class PictureToucher : public QObject {
public:
    PictureToucher(QWidget* top, uchar* bits, std::size_t bytes, std::function<void(QSize)> firstPainted)
        : QObject(top), m_top(top), m_firstPainted(std::move(firstPainted)) {
        top->installEventFilter(this);
        m_thread = std::thread([bits, bytes] { MapPages(bits, bytes); });
    }
    ~PictureToucher() override { Finish(); }
    PictureToucher(const PictureToucher&) = delete;
    PictureToucher& operator=(const PictureToucher&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        if (watched == m_top && ev->type() == QEvent::Show) {
            Finish();
            m_top->removeEventFilter(this);
            QWindow* window = m_top->windowHandle();
            if (m_firstPainted && window) window->installEventFilter(this);
            else deleteLater();
        } else if (m_top && watched == m_top->windowHandle() && ev->type() == QEvent::Expose &&
                   m_top->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (m_firstPainted) std::exchange(m_firstPainted, nullptr)(m_top->size());
            deleteLater();
        }
        return false;
    }

private:
    void Finish() {
        if (m_thread.joinable()) m_thread.join();
    }

    QPointer<QWidget> m_top;
    std::function<void(QSize)> m_firstPainted;
    std::thread m_thread;
};

// A child of the held window, watching the application's windows for the first
// exposure of a modal one. Qt paints a window as it handles its exposure: the
// release comes after, from the event loop.
class PaintHold : public QObject {
public:
    PaintHold(QWidget* top, int msLimit) : QObject(top), m_top(top) {
        top->setUpdatesEnabled(false);
        qApp->installEventFilter(this);
        QTimer::singleShot(msLimit, this, [this] { Release(); });
    }
    ~PaintHold() override { qApp->removeEventFilter(this); }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        if (ev->type() == QEvent::Expose && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            if (window->modality() != Qt::NonModal && window->isExposed() && !m_released) {
                m_released = true;
                QTimer::singleShot(0, this, [this] { Release(); });
            }
        }
        return false;
    }

private:
    void Release() {
        qApp->removeEventFilter(this);
        if (m_top) m_top->setUpdatesEnabled(true);
        deleteLater();
    }

    QPointer<QWidget> m_top;
    bool m_released = false;
};

}  // namespace

void PaintAfterNextModal(QWidget* top, int msLimit) {
    if (!top || !top->isWindow() || top->isVisible()) return;
    new PaintHold(top, msLimit);
}

void PrepareMaximisedPicture(QWidget* top, QSize lastSize, std::function<void(QSize)> firstPainted) {
    if (!top || !top->isWindow() || top->isVisible()) return;
    top->winId();  // the native window, and with it the window's backing store
    QBackingStore* store = top->backingStore();
    QScreen* screen = top->screen();
    if (!store || !screen) return;
    const QSize available = screen->availableGeometry().size();
    const bool known = !lastSize.isEmpty() && lastSize.width() <= available.width() &&
                       lastSize.height() <= available.height();
    const QSize size = known ? lastSize : available;
    if (size.isEmpty()) return;
    store->resize(size);
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    // The bits of an image over the picture's memory: const access never copies them.
    auto* bits = const_cast<uchar*>(std::as_const(*image).constBits());
    const auto bytes = static_cast<std::size_t>(image->sizeInBytes());
    if (!bits || bytes == 0) return;
    // The X server makes its copy of a picture of the size the window will have now,
    // beside the caller's work, rather than when the window is first painted. Only
    // there: a Wayland compositor refuses a picture for a surface not yet shown.
    if (known && top->windowHandle() && QGuiApplication::platformName() == QLatin1String("xcb"))
        store->flush(QRegion(QRect(QPoint(), size)), top->windowHandle());
    new PictureToucher(top, bits, bytes, std::move(firstPainted));
}

}  // namespace vx::win
