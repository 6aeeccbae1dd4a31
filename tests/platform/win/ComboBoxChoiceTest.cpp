// A drop-down list's notifications as the user chooses: the order a desktop combo box keeps
// and the selection a handler reads at each, by mouse and by keyboard. Offscreen the events
// go to the widgets; on a real X server (Xvfb with openbox) the clicks and keys come from
// the X server itself (xdotool), through the window manager and Qt's popup handling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QThread>

#include "TestResources.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/WndBridge.h"
#include "support/qt/QtTestUtil.h"

namespace {

// A window holding one drop-down list of months; it notes every notification with the
// selection GetCurSel gives at that moment ("closeup 11": CBN_CLOSEUP while item 11 is chosen).
class MonthWindow : public CWnd {
public:
    CComboBox combo;
    CEdit other;                  // where a close-up handler may send the focus
    bool focusOnCloseUp = false;  // the handler of CBN_CLOSEUP gives the focus to the edit
    std::vector<std::string> log;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) != kId) return CWnd::OnCommand(wParam, lParam);
        const char* name = "";
        switch (HIWORD(wParam)) {
        case CBN_DROPDOWN: name = "dropdown"; break;
        case CBN_SELENDOK: name = "selendok"; break;
        case CBN_SELENDCANCEL: name = "selendcancel"; break;
        case CBN_CLOSEUP: name = "closeup"; break;
        case CBN_SELCHANGE: name = "selchange"; break;
        default: return TRUE;
        }
        log.push_back(std::string(name) + " " + std::to_string(combo.GetCurSel()));
        if (HIWORD(wParam) == CBN_CLOSEUP && focusOnCloseUp) other.SetFocus();
        return TRUE;
    }
    static constexpr UINT kId = 1301;
};

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

class ComboBoxChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win.CreateEx(0, nullptr, "月份", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(200, 150, 520, 330), nullptr, 0));
        ASSERT_TRUE(win.combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(20, 20, 200, 44), &win,
                                     MonthWindow::kId));
        ASSERT_TRUE(win.other.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 60, 200, 84), &win, 1302));
        for (int m = 1; m <= 12; ++m) {
            CString t;
            t.Format("%02d月", m);
            win.combo.AddString(t);
        }
        win.combo.SetCurSel(0);
        QWidget* top = win.GetWidget();
        top->activateWindow();
        win.combo.GetWidget()->setFocus();
        vx::win::WaitUntilExposed(top);
        WaitFor([&] { return QApplication::activeWindow() == top; });
    }
    QComboBox* Box() { return qobject_cast<QComboBox*>(win.combo.GetWidget()); }
    QAbstractItemView* List() { return Box()->view(); }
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
    bool ListShown() { return WaitFor([&] { return List()->isVisible() && (!vxtest::OnRealDisplay() || vxtest::IsViewableOnServer(List()->window())); }); }
    bool ListGone() { return WaitFor([&] { return !List()->isVisible(); }); }

    void Xdo(const std::string& args) {
        ASSERT_EQ(std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()), 0) << "xdotool " << args;
        vxtest::ProcessEvents();
    }
    bool Until(const std::string& last) {
        return WaitFor([&] { return !win.log.empty() && win.log.back() == last; });
    }

    MonthWindow win;
};

TEST_F(ComboBoxChoiceTest, AClickOnAnItemChoosesItBeforeTheCloseUp) {
    ASSERT_TRUE(vxtest::ChooseInList(&win.combo, 11));
    ASSERT_TRUE(Until("selchange 11")) << Joined(win.log);
    EXPECT_EQ(Joined(win.log), "dropdown 0, selendok 11, closeup 11, selchange 11");
    EXPECT_EQ(win.combo.GetCurSel(), 11);

    // The same item again is a choice too, with its close-up after it.
    win.log.clear();
    ASSERT_TRUE(vxtest::ChooseInList(&win.combo, 11));
    ASSERT_TRUE(Until("selchange 11")) << Joined(win.log);
    EXPECT_EQ(Joined(win.log), "dropdown 11, selendok 11, closeup 11, selchange 11");
}

TEST_F(ComboBoxChoiceTest, TheKeyboardChoosesWithReturnAndEscapeKeepsTheOldItem) {
    // Alt+Down opens, the arrows move through the list, Return chooses.
    vxtest::KeyAsTyped(Box(), Qt::Key_Down, Qt::AltModifier, "alt+Down");
    ASSERT_TRUE(ListShown());
    vxtest::KeyAsTyped(List(), Qt::Key_Down, Qt::NoModifier, "Down");
    vxtest::KeyAsTyped(List(), Qt::Key_Down, Qt::NoModifier, "Down");
    vxtest::KeyAsTyped(List(), Qt::Key_Return, Qt::NoModifier, "Return");
    ASSERT_TRUE(Until("selchange 2")) << Joined(win.log);
    EXPECT_EQ(Joined(win.log), "dropdown 0, selendok 2, closeup 2, selchange 2");

    // Escape closes the list without a choice: the item before it opened stays.
    win.log.clear();
    vxtest::KeyAsTyped(Box(), Qt::Key_Down, Qt::AltModifier, "alt+Down");
    ASSERT_TRUE(ListShown());
    for (int i = 0; i < 3; ++i) vxtest::KeyAsTyped(List(), Qt::Key_Down, Qt::NoModifier, "Down");
    ASSERT_TRUE(ListShown());
    EXPECT_EQ(win.combo.GetCurSel(), 2) << "moving through the open list chooses nothing yet";
    vxtest::KeyAsTyped(List(), Qt::Key_Escape, Qt::NoModifier, "Escape");
    ASSERT_TRUE(Until("closeup 2")) << Joined(win.log);
    EXPECT_EQ(Joined(win.log), "dropdown 2, selendcancel 2, closeup 2");
    EXPECT_TRUE(ListGone());

    // Alt+Up closes the open list on the item it shows, as a choice.
    win.log.clear();
    vxtest::KeyAsTyped(Box(), Qt::Key_Down, Qt::AltModifier, "alt+Down");
    ASSERT_TRUE(ListShown());
    vxtest::KeyAsTyped(List(), Qt::Key_Down, Qt::NoModifier, "Down");
    vxtest::KeyAsTyped(List(), Qt::Key_Up, Qt::AltModifier, "alt+Up");
    ASSERT_TRUE(Until("selchange 3")) << Joined(win.log);
    EXPECT_EQ(Joined(win.log), "dropdown 2, selendok 3, closeup 3, selchange 3");

    // With the list closed an arrow changes the selection: no list, so no close-up.
    win.log.clear();
    vxtest::KeyAsTyped(Box(), Qt::Key_Down, Qt::NoModifier, "Down");
    ASSERT_TRUE(Until("selchange 4")) << Joined(win.log);
    EXPECT_EQ(Joined(win.log), "selendok 4, selchange 4");
}

// A close-up handler that gives the focus to another control keeps it there (a query dialog
// gives its result list the focus once a month is chosen): the list closing does not give it
// back to the box. Without such a handler the box keeps the focus.
TEST_F(ComboBoxChoiceTest, TheFocusACloseUpHandlerGivesStands) {
    QElapsedTimer settle;
    const auto settled = [&] {
        settle.restart();
        WaitFor([&] { return settle.elapsed() > 300; });
    };
    // By the mouse; the same item again as well.
    win.focusOnCloseUp = true;
    for (int row : {5, 5}) {
        win.combo.SetFocus();
        ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == &win.combo; }));
        win.log.clear();
        ASSERT_TRUE(vxtest::ChooseInList(&win.combo, row));
        ASSERT_TRUE(Until("selchange 5")) << Joined(win.log);
        settled();
        EXPECT_EQ(CWnd::GetFocus(), &win.other) << "after a click on item " << row;
        EXPECT_EQ(win.combo.GetCurSel(), 5);
    }
    // By the keys: Return on the highlighted item.
    win.combo.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == &win.combo; }));
    win.log.clear();
    ASSERT_TRUE(vxtest::ChooseByKeys(&win.combo, 7));
    ASSERT_TRUE(Until("selchange 7")) << Joined(win.log);
    settled();
    EXPECT_EQ(CWnd::GetFocus(), &win.other) << "after Return";
    // Escape is a close-up too.
    win.combo.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == &win.combo; }));
    win.log.clear();
    ASSERT_TRUE(vxtest::ChooseByKeys(&win.combo, 2, true));
    ASSERT_TRUE(Until("closeup 7")) << Joined(win.log);
    settled();
    EXPECT_EQ(CWnd::GetFocus(), &win.other) << "after Escape";

    // No handler moves the focus: it stays on the box, by the mouse and by the keys.
    win.focusOnCloseUp = false;
    win.combo.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == &win.combo; }));
    ASSERT_TRUE(vxtest::ChooseInList(&win.combo, 3));
    ASSERT_TRUE(Until("selchange 3")) << Joined(win.log);
    settled();
    EXPECT_EQ(CWnd::GetFocus(), &win.combo);
    ASSERT_TRUE(vxtest::ChooseByKeys(&win.combo, 4));
    ASSERT_TRUE(Until("selchange 4")) << Joined(win.log);
    settled();
    EXPECT_EQ(CWnd::GetFocus(), &win.combo);
    EXPECT_EQ(win.combo.GetCurSel(), 4);
}

TEST_F(ComboBoxChoiceTest, AClickOutsideTheListChoosesNothing) {
    vxtest::KeyAsTyped(Box(), Qt::Key_Down, Qt::AltModifier, "alt+Down");
    ASSERT_TRUE(ListShown());
    if (vxtest::OnRealDisplay()) {
        const QPoint g = win.GetWidget()->mapToGlobal(QPoint(0, 0));
        Xdo("mousemove --sync " + std::to_string(g.x() + 600) + " " + std::to_string(g.y() + 300) + " click 1");
    } else {
        List()->window()->close();  // the popup closes itself as it does on a click outside
    }
    ASSERT_TRUE(Until("closeup 0")) << Joined(win.log);
    EXPECT_EQ(Joined(win.log), "dropdown 0, selendcancel 0, closeup 0");
    // A program's selection sends nothing.
    win.log.clear();
    win.combo.SetCurSel(5);
    vxtest::ProcessEvents();
    EXPECT_TRUE(win.log.empty()) << Joined(win.log);
}

// Return that chooses in an open list closes the list only: the dialog's default button is
// not pressed by it; the next Return is the dialog's.
TEST_F(ComboBoxChoiceTest, ReturnInTheOpenListIsNotTheDialogsReturn) {
    wintest::RegisterTestResources();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(wintest::kDlgEntry));
    dlg.ShowWindow(SW_SHOW);
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1005));
    ASSERT_TRUE(combo);
    combo->AddString("01_原料库");
    combo->AddString("02_成品库");
    combo->SetCurSel(0);
    QWidget* top = dlg.GetWidget();
    top->activateWindow();
    vx::win::WaitUntilExposed(top);
    WaitFor([&] { return QApplication::activeWindow() == top; }, 3000);
    combo->SetFocus();
    auto* box = qobject_cast<QComboBox*>(combo->GetWidget());
    vxtest::KeyAsTyped(box, Qt::Key_Down, Qt::AltModifier, "alt+Down");
    ASSERT_TRUE(WaitFor([&] { return box->view()->isVisible(); }));
    vxtest::KeyAsTyped(box->view(), Qt::Key_Down, Qt::NoModifier, "Down");
    vxtest::KeyAsTyped(box->view(), Qt::Key_Return, Qt::NoModifier, "Return");
    ASSERT_TRUE(WaitFor([&] { return !box->view()->isVisible(); }));
    QElapsedTimer settle;
    settle.start();
    WaitFor([&] { return settle.elapsed() > 300; });
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(dlg.IsWindowVisible()) << "the Return that chose ended the dialog";
    // Escape closes the open list only, not the dialog.
    vxtest::KeyAsTyped(box, Qt::Key_Down, Qt::AltModifier, "alt+Down");
    ASSERT_TRUE(WaitFor([&] { return box->view()->isVisible(); }));
    vxtest::KeyAsTyped(box->view(), Qt::Key_Escape, Qt::NoModifier, "Escape");
    ASSERT_TRUE(WaitFor([&] { return !box->view()->isVisible(); }));
    settle.restart();
    WaitFor([&] { return settle.elapsed() > 300; });
    EXPECT_TRUE(dlg.IsWindowVisible()) << "the Escape that closed the list ended the dialog";
    dlg.DestroyWindow();
}

}  // namespace
