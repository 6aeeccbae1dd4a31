// A large window's picture made ready before the window shows: the window
// paints as always, and the helper that made it ready is gone by the show
// or goes with a window that never showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

#include "platform/win/WindowPicture.h"
#include "support/qt/QtTestUtil.h"

namespace {

// Checks two services for a top-level window's first painting: one gives a hidden window its
// backing store ahead of the show, the other holds back a window's paints until a modal dialog has
// painted or a limit has passed. The first is watched from outside, as one extra entry among the
// window's children, so child counts are compared before and after. The second is judged by the
// order in which several windows write to one shared list. No event loop runs between a test's
// statements, so each test delivers deferred deletions or waits for exposure itself.
int ChildCount(const QWidget& w) { return static_cast<int>(w.children().size()); }

}  // namespace

TEST(WindowPictureTest, APreparedWindowPaintsAsAlwaysAndTheHelperLeavesAtTheShow) {
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* label = new QLabel("Vexlor");
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 0));
    label->setPalette(pal);
    layout->addWidget(label);
    // The layout and the label are children already, so this is 2 and the helper makes it 3.
    const int before = ChildCount(top);

    vx::win::PrepareMaximisedPicture(&top);
    ASSERT_NE(top.backingStore(), nullptr);
    EXPECT_EQ(top.backingStore()->size(), top.screen()->availableGeometry().size());
    EXPECT_EQ(ChildCount(top), before + 1);

    top.showMaximized();
    // Deferred deletions are delivered here by naming their event type; without this, a helper
    // removed through deleteLater() would still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ChildCount(top), before);
    const QImage shot = top.grab().toImage();
    const QPoint inLabel = label->geometry().topLeft() + QPoint(2, 2);  // beside the text
    EXPECT_EQ(shot.pixelColor(inLabel), QColor(0, 128, 0));
}

TEST(WindowPictureTest, AWindowThatNeverShowsTakesTheHelperWithIt) {
    for (int i = 0; i < 3; ++i) {
        auto* top = new QWidget;
        vx::win::PrepareMaximisedPicture(top);
        delete top;  // the picture's memory goes only after the helper is done with it
    }
    // Reaching this line is the result: a helper outliving its window would show as a crash, not
    // as a failed expectation.
    SUCCEED();
}

TEST(WindowPictureTest, ShownWindowsAndChildWindowsAreLeftAlone) {
    QWidget top;
    top.resize(200, 100);
    top.show();
    const QSize shownSize = top.backingStore() ? top.backingStore()->size() : QSize();
    const int before = ChildCount(top);
    vx::win::PrepareMaximisedPicture(&top);
    EXPECT_EQ(ChildCount(top), before);
    if (top.backingStore()) {
        EXPECT_EQ(top.backingStore()->size(), shownSize);
    }

    auto* child = new QWidget(&top);
    // Made after its parent's show, the child is still hidden, so being a child is what must turn
    // the call away, not being visible.
    vx::win::PrepareMaximisedPicture(child);
    EXPECT_EQ(ChildCount(*child), 0);
    vx::win::PrepareMaximisedPicture(nullptr);
}

TEST(WindowPictureTest, TheLastSizeIsUsedWhenItFitsAndTheFirstExposedSizeIsTold) {
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    {
        QWidget top;
        QSize told;
        int tellings = 0;
        vx::win::PrepareMaximisedPicture(&top, QSize(300, 200), [&](QSize s) {
            told = s;
            ++tellings;
        });
        ASSERT_NE(top.backingStore(), nullptr);
        EXPECT_EQ(top.backingStore()->size(), QSize(300, 200));
        const int withHelper = ChildCount(top);
        // Differs from the prepared 300x200, so the size told below can only be the one really
        // shown.
        top.resize(320, 210);
        top.show();
        EXPECT_TRUE(vxtest::WaitUntil([&] { return tellings > 0; }));  // a real display exposes it a moment later
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tellings, 1);
        EXPECT_EQ(told, QSize(320, 210));
        EXPECT_EQ(ChildCount(top), withHelper - 1);
        top.hide();
        top.show();
        vxtest::WaitUntil([&] { return top.windowHandle() && top.windowHandle()->isExposed(); });
        // Gives a second telling the chance to arrive before the count is checked again.
        QCoreApplication::processEvents();
        EXPECT_EQ(tellings, 1);  // only the first show
    }
    QWidget wide;
    // One pixel too wide is enough: with 1920x1080 available, 1921x1080 is passed over for
    // 1920x1080.
    vx::win::PrepareMaximisedPicture(&wide, available + QSize(1, 0), [](QSize) {});
    EXPECT_EQ(wide.backingStore()->size(), available);  // the screen changed since: its area
}

namespace {

// Notes its name in a shared list at each paint.
class PaintNoter : public QWidget {
public:
    PaintNoter(std::vector<QString>& paints, QString name) : m_paints(paints), m_name(std::move(name)) {}

protected:
    void paintEvent(QPaintEvent*) override { m_paints.push_back(m_name); }

private:
    // Shared by reference, so the list must be declared before the windows that write to it.
    std::vector<QString>& m_paints;
    QString m_name;
};

// The window handle is null until the native window exists, hence the check before asking it.
bool Exposed(QWidget& w) { return w.windowHandle() && w.windowHandle()->isExposed(); }

}  // namespace

TEST(WindowPictureTest, AHeldWindowPaintsAfterTheNextModalDialogNotAfterOtherWindows) {
    std::vector<QString> paints;
    PaintNoter frame(paints, "frame");
    frame.resize(300, 200);
    vx::win::PaintAfterNextModal(&frame);
    frame.show();
    // Once exposed, the frame could have painted, so its absence from the list shows that it is
    // held.
    ASSERT_TRUE(vxtest::WaitUntil([&] { return Exposed(frame); }));
    PaintNoter notice(paints, "notice");  // a modeless window shown meanwhile paints at once
    notice.resize(100, 50);
    notice.show();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return Exposed(notice); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, std::vector<QString>{"notice"});

    PaintNoter dialog(paints, "dialog");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(120, 80);
    dialog.show();
    EXPECT_TRUE(vxtest::WaitUntil([&] { return paints.size() >= 3; }));
    EXPECT_EQ(paints, (std::vector<QString>{"notice", "dialog", "frame"}));
    EXPECT_TRUE(frame.updatesEnabled());
    paints.clear();
    // repaint() paints before it returns, so the list can be checked without running events; a
    // window with updates still disabled would add nothing.
    frame.repaint();
    EXPECT_EQ(paints, std::vector<QString>{"frame"});  // painted as always afterwards
}

TEST(WindowPictureTest, AHeldWindowPaintsAfterItsTimeWithoutAModalDialogAndMayGoBefore) {
    std::vector<QString> paints;
    PaintNoter frame(paints, "frame");
    frame.resize(300, 200);
    // No modal dialog appears in this test, so only the limit can release the frame.
    vx::win::PaintAfterNextModal(&frame, 50);
    frame.show();
    EXPECT_TRUE(vxtest::WaitUntil([&] { return !paints.empty(); }));
    EXPECT_EQ(paints, std::vector<QString>{"frame"});

    for (int i = 0; i < 2; ++i) {  // a window gone before its time takes its hold along
        auto* gone = new QWidget;
        vx::win::PaintAfterNextModal(gone, 20);
        gone->show();
        delete gone;
    }
    QWidget shown;
    shown.show();
    vx::win::PaintAfterNextModal(&shown);  // visible already: left alone
    EXPECT_TRUE(shown.updatesEnabled());
}
