// Return typed in a dialog's edit, also after a click on the edit's spin arrows, presses the
// dialog's default button; on a real X server the click and the key come from the server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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

bool WaitFor(const std::function<bool()>& done, int ms = vxtest::kEventWaitMs) {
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

// A dialog in which Return moves on to the next control, as the program's dialogs do.
class MovingDlg : public CDialog {
public:
    MovingDlg() : CDialog(wintest::kDlgEntry) {}
    std::vector<int> clicked;
    BOOL OnDialogKey(UINT nChar) override {
        if (nChar != VK_RETURN) return CDialog::OnDialogKey(nChar);
        NextDlgCtrl();
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override {}
    void OnCancel() override {}
};

TEST(DialogReturn, ReturnThatMovesTheFocusOntoAButtonDoesNotPressIt) {
    wintest::RegisterTestResources();
    MovingDlg dlg;
    ASSERT_TRUE(dlg.Create(wintest::kDlgEntry));
    dlg.ShowWindow(SW_SHOW);
    QWidget* top = dlg.GetWidget();
    top->activateWindow();
    vx::win::WaitUntilExposed(top);
    WaitFor([&] { return QApplication::activeWindow() == top; });
    // From the last field the next control is the default button, from that one the other button.
    for (const int from : {1005, static_cast<int>(IDOK)}) {
        dlg.clicked.clear();
        dlg.GetDlgItem(from)->SetFocus();
        WaitFor([&] { return CWnd::GetFocus() && CWnd::GetFocus()->GetDlgCtrlID() == from; }, 1000);
        // The press goes to the control with the focus, the release to the one that has it then.
        vxtest::KeyAsTyped(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, "Return");
        const int next = from == 1005 ? IDOK : IDCANCEL;
        EXPECT_TRUE(WaitFor([&] { return CWnd::GetFocus() && CWnd::GetFocus()->GetDlgCtrlID() == next; }))
            << "Return moved on from " << from;
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_EQ(dlg.clicked, std::vector<int>{}) << "Return moved on from " << from;
    }
    dlg.DestroyWindow();
}

}  // namespace
