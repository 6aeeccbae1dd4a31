#include "platform/win/PaintHold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/win/Lifetime.h"

namespace vx::win {

namespace {

// A child of the held window, watching the application's windows for the first
// exposure of a modal one. Qt paints a window as it handles its exposure: the
// release comes after, from the event loop. Goes with the window.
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
        if (ev->type() == QEvent::Expose && watched->isWindowType() && !m_releasing) {
            auto* window = static_cast<QWindow*>(watched);
            if (window->modality() != Qt::NonModal && window->isExposed()) {
                m_releasing = true;
                QTimer::singleShot(0, this, [this] { Release(); });
            }
        }
        return false;
    }

private:
    void Release() {
        qApp->removeEventFilter(this);
        if (m_top) m_top->setUpdatesEnabled(true);  // repaints the whole window
        DeleteLater(this);
    }

    QPointer<QWidget> m_top;
    bool m_releasing = false;
};

}  // namespace

void PaintAfterNextModal(QWidget* top, int msLimit) {
    if (!top || !top->isWindow() || top->isVisible()) return;
    new PaintHold(top, msLimit);
}

}  // namespace vx::win
