// On a real X server a window just mapped is put to the server once (Qt's paint
// of the map), not again for the server's exposures of the map; an exposure the
// server makes later, a window over it going away, still reaches it and the
// screen shows the window's pixels there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "platform/win/MapExposures.h"
#include "support/qt/QtTestUtil.h"

namespace {

class ExposureCounter : public QObject {
public:
    int exposed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override {
        if (ev->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) ++exposed;
        return false;
    }
};

QWidget* Filled(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    return w;
}

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) vxtest::ProcessEvents();
}

}  // namespace

TEST(MapExposuresTest, AMappedWindowIsExposedOnceAndLaterExposuresStillComeThrough) {
    if (!vxtest::OnRealDisplay()) GTEST_SKIP() << "needs an X server";
    vx::win::InstallMapExposureFilter();

    QWidget top;
    Filled(&top, QColor(0, 96, 160));
    top.setGeometry(40, 40, 600, 400);
    top.winId();
    ExposureCounter counter;
    top.windowHandle()->installEventFilter(&counter);
    top.show();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return counter.exposed > 0 && vxtest::IsViewableOnServer(&top); }));
    Settle(300);  // the server's exposures of the map, had they come through
    EXPECT_EQ(counter.exposed, 1);

    // A window of its own over the middle of it, then gone: that part is exposed anew.
    QWidget over(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    Filled(&over, QColor(200, 30, 30));
    const QRect middle(top.mapToGlobal(QPoint(200, 150)), QSize(160, 100));
    over.setGeometry(middle);
    over.show();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return vxtest::IsViewableOnServer(&over); }));
    ASSERT_TRUE(vxtest::WaitUntil([&] { return vxtest::GrabFromScreen(middle).pixelColor(80, 50) == QColor(200, 30, 30); }));
    const int before = counter.exposed;
    over.hide();
    EXPECT_TRUE(vxtest::WaitUntil([&] { return counter.exposed > before; }));
    EXPECT_TRUE(vxtest::WaitUntil([&] {
        const QImage shot = vxtest::GrabFromScreen(middle);
        return shot.pixelColor(1, 1) == QColor(0, 96, 160) && shot.pixelColor(80, 50) == QColor(0, 96, 160) &&
               shot.pixelColor(158, 98) == QColor(0, 96, 160);
    }));

    // Shown again after a hide: a fresh map, exposed once again.
    top.hide();
    vxtest::WaitUntil([&] { return !vxtest::IsViewableOnServer(&top); });
    const int beforeShow = counter.exposed;
    top.show();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return counter.exposed > beforeShow && vxtest::IsViewableOnServer(&top); }));
    Settle(300);
    EXPECT_EQ(counter.exposed, beforeShow + 1);
    EXPECT_EQ(vxtest::GrabFromScreen(&top).pixelColor(300, 200), QColor(0, 96, 160));
}
