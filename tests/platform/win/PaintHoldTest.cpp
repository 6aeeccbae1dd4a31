// A large window's painting held back until the dialog shown after it has been
// painted: other windows do not release it, a time limit does, and the hold
// goes with its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

#include "platform/win/PaintHold.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

// Notes its name in a shared list at each paint.
class PaintNoter : public QWidget {
public:
    PaintNoter(std::vector<QString>& paints, QString name) : m_paints(paints), m_name(std::move(name)) {}

protected:
    void paintEvent(QPaintEvent*) override { m_paints.push_back(m_name); }

private:
    std::vector<QString>& m_paints;
    QString m_name;
};

bool Exposed(QWidget& w) { return w.windowHandle() && w.windowHandle()->isExposed(); }

// The waits are for events, as long as a loaded machine takes: each ends as soon as its event
// has come. A hold that only the modal dialog is to release outlasts them.
constexpr int kWaitMs = 60000;
constexpr int kNoTimeLimitMs = 10 * kWaitMs;

}  // namespace

TEST(PaintHoldTest, AHeldWindowPaintsAfterTheNextModalDialogNotAfterOtherWindows) {
    std::vector<QString> paints;
    PaintNoter frame(paints, "frame");
    frame.resize(300, 200);
    vx::win::PaintAfterNextModal(&frame, kNoTimeLimitMs);
    frame.show();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return Exposed(frame); }, kWaitMs));
    PaintNoter notice(paints, "notice");  // a modeless window shown meanwhile paints at once
    notice.resize(100, 50);
    notice.show();
    ASSERT_TRUE(vxtest::WaitUntil([&] { return Exposed(notice) && !paints.empty(); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, std::vector<QString>{"notice"});

    // The test works the modal window itself: the test main's watchdog leaves it open, however
    // long a loaded machine takes to show it.
    vxtest::TestPrompts::Driving driving;
    PaintNoter dialog(paints, "dialog");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(120, 80);
    dialog.show();
    EXPECT_TRUE(vxtest::WaitUntil([&] { return paints.size() >= 3; }, kWaitMs));
    EXPECT_EQ(paints, (std::vector<QString>{"notice", "dialog", "frame"}));
    EXPECT_TRUE(frame.updatesEnabled());
    paints.clear();
    frame.repaint();
    EXPECT_EQ(paints, std::vector<QString>{"frame"});  // painted as always afterwards
}

TEST(PaintHoldTest, AHeldWindowPaintsAfterItsTimeWithoutAModalDialogAndMayGoBefore) {
    std::vector<QString> paints;
    PaintNoter frame(paints, "frame");
    frame.resize(300, 200);
    vx::win::PaintAfterNextModal(&frame, 50);
    frame.show();
    EXPECT_TRUE(vxtest::WaitUntil([&] { return !paints.empty(); }, kWaitMs));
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
