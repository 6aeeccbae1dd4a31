#include "platform/win/WindowPicture.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPaintDevice>
#include <QScreen>
#include <QWidget>

#include <cstddef>
#include <thread>
#include <utility>

namespace vx::win {

namespace {

// Lives as a child of the window: Qt deletes a window's children before it
// releases the window's picture, and sends the show event before the window
// is mapped and painted. Either ends the thread.
class PictureToucher : public QObject {
public:
    PictureToucher(QWidget* top, uchar* bits, std::size_t bytes) : QObject(top) {
        top->installEventFilter(this);
        m_thread = std::thread([bits, bytes] {
            // One write a page maps it; painting overwrites it all.
            constexpr std::size_t kPage = 4096;
            for (std::size_t at = 0; at < bytes; at += kPage) reinterpret_cast<volatile uchar*>(bits)[at] = 0;
        });
    }
    ~PictureToucher() override { Finish(); }
    PictureToucher(const PictureToucher&) = delete;
    PictureToucher& operator=(const PictureToucher&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        if (ev->type() == QEvent::Show && watched == parent()) {
            Finish();
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    void Finish() {
        if (m_thread.joinable()) m_thread.join();
    }

    std::thread m_thread;
};

}  // namespace

void PrepareMaximisedPicture(QWidget* top) {
    if (!top || !top->isWindow() || top->isVisible()) return;
    top->winId();  // the native window, and with it the window's backing store
    QBackingStore* store = top->backingStore();
    QScreen* screen = top->screen();
    if (!store || !screen) return;
    const QSize size = screen->availableGeometry().size();
    if (size.isEmpty()) return;
    store->resize(size);
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    // The bits of an image over the picture's memory: const access never copies them.
    auto* bits = const_cast<uchar*>(std::as_const(*image).constBits());
    const auto bytes = static_cast<std::size_t>(image->sizeInBytes());
    if (!bits || bytes == 0) return;
    new PictureToucher(top, bits, bytes);
}

}  // namespace vx::win
