// Return typed in a dialog's edit, also after a click on the edit's spin arrows, presses the
// dialog's default button; on a real X server the click and the key come from the server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QThread>

#include "TestResources.h"
#include "platform/win/Dialog.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WndBridge.h"
#include "support/qt/QtTestUtil.h"

namespace {

class SpinDlg : public CDialog {
public:
    SpinDlg() : CDialog(wintest::kDlgControls) {}
    int oks = 0;
    void OnOK() override { ++oks; }
};

bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

TEST(DialogReturn, ReturnInAnEditAfterItsSpinArrowsPressesTheDefaultButton) {
    wintest::RegisterTestResources();
    SpinDlg dlg;
    ASSERT_TRUE(dlg.Create(wintest::kDlgControls));
    dlg.ShowWindow(SW_SHOW);
    QWidget* top = dlg.GetWidget();
    top->activateWindow();
    vx::win::WaitUntilExposed(top);
    WaitFor([&] { return QApplication::activeWindow() == top; });
    CWnd* edit = dlg.GetDlgItem(1105);
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1104));
    ASSERT_TRUE(edit && spin);
    spin->SetRange(0, 10);
    spin->SetBuddy(edit);
    spin->SetPos(3);
    edit->SetFocus();
    // A click on the spin's lower arrow, as the mouse gives it.
    QWidget* bar = spin->GetWidget();
    const QPoint lower(bar->width() / 2, bar->height() - 3);
    if (vxtest::OnRealDisplay()) {
        const QPoint g = bar->mapToGlobal(lower);
        ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(g.x()) + " " + std::to_string(g.y()) +
                               " click 1 >/dev/null 2>&1").c_str()), 0);
    } else {
        vxtest::LeftClick(spin, CPoint(lower.x(), lower.y()));
    }
    WaitFor([&] { return spin->GetPos() != 3; }, 1000);
    EXPECT_NE(spin->GetPos(), 3) << "the arrow moved the position";
    if (vxtest::OnRealDisplay()) {
        ASSERT_EQ(std::system("xdotool key Return >/dev/null 2>&1"), 0);
    } else {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(focus, &press);
    }
    EXPECT_TRUE(WaitFor([&] { return dlg.oks > 0; })) << "Return did not press the default button; focus on "
                                                      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    dlg.DestroyWindow();
}

}  // namespace
