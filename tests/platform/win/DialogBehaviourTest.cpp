// Dialogs as the desktop sees them: layout in dialog units with group boxes,
// fixed size and boxes, the owner of a dialog without a parent, text selection
// by the dialog manager, Qt's own dialogs in Chinese, and (on a real X server)
// the hints the window manager reads.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <QFontMetrics>
#include <QPlainTextEdit>

#include "TestResources.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"
#include "platform/win/WndBridge.h"
#include "platform/win/WinApp.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

using namespace wintest;

namespace {

class DialogBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestResources(); }
    // Runs the dialog modally; the work sees it shown.
    void Modal(CDialog& dlg, const std::function<void(CDialog&)>& work) {
        prompts.modalDrivers.push_back([&](CDialog& d) {
            work(d);
            if (!d.IsEnded()) d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }
    vxtest::TestPrompts prompts;
};

QRect GeometryOf(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->GetWidget()->geometry(); }

}  // namespace

TEST_F(DialogBehaviourTest, DialogUnitsPlaceControlsInsideTheirGroupBoxAtTheirWidths) {
    CDialog dlg(kDlgBalance);
    Modal(dlg, [](CDialog& d) {
        QWidget* w = d.GetWidget();
        // The client area is the template's size in dialog units (x 3/2, y 13/8 pixels), fixed.
        EXPECT_EQ(w->size(), QSize(300, 149));
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        const QRect group = GeometryOf(d, 1300);
        EXPECT_EQ(group, QRect(10, 42, 135, 61));
        EXPECT_EQ(static_cast<QGroupBox*>(d.GetDlgItem(1300)->GetWidget())->title(), vx::win::ToQString("余额方向"));
        // Both radio buttons lie inside the box, below its title, and draw over it.
        for (int id : {1302, 1303}) {
            const QRect r = GeometryOf(d, id);
            EXPECT_TRUE(group.contains(r)) << id;
            EXPECT_GT(r.top(), group.top() + 8) << id;
        }
        QWidgetList order = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        EXPECT_LT(order.indexOf(d.GetDlgItem(1300)->GetWidget()), order.indexOf(d.GetDlgItem(1302)->GetWidget()));
        // Each control keeps its own width: the name field is wider than the check box.
        EXPECT_EQ(GeometryOf(d, 1301).width(), 214);
        EXPECT_EQ(GeometryOf(d, 1304).width(), 120);
        EXPECT_EQ(GeometryOf(d, IDOK), QRect(132, 117, 75, 22));
    });
}

// A template in dialog units may hold a control with a place but no size (a hidden
// placeholder): the others still stand at their own places, not stacked in one cell.
TEST_F(DialogBehaviourTest, AControlWithoutASizeKeepsTheTemplateInDialogUnits) {
    using vx::win::DlgItemTemplate;
    using vx::win::DlgKind;
    static const DlgItemTemplate items[] = {
        {1008, DlgKind::Check, "&0.空", WS_TABSTOP | WS_DISABLED, 0, 0, 1, 1, {7, 7, 0, 0}},
        {1009, DlgKind::Check, "&1.采用顺价销售", WS_TABSTOP, 0, 0, 1, 1, {7, 7, 150, 10}},
        {IDOK, DlgKind::DefButton, "确定", WS_TABSTOP, 0, 0, 1, 1, {88, 72, 50, 14}},
        {IDCANCEL, DlgKind::Button, "取消", WS_TABSTOP, 0, 0, 1, 1, {143, 72, 50, 14}},
    };
    static const vx::win::DlgTemplate placeholder = {9060, "设置核算方法", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 92,
                                                      items, std::size(items)};
    vx::win::RegisterDialog(&placeholder);
    CDialog dlg(9060u);
    Modal(dlg, [](CDialog& d) {
        EXPECT_EQ(d.GetWidget()->size(), QSize(300, 149));
        EXPECT_EQ(GeometryOf(d, IDOK), QRect(132, 117, 75, 22));
        EXPECT_EQ(GeometryOf(d, IDCANCEL).topLeft(), QPoint(214, 117));
        EXPECT_EQ(GeometryOf(d, 1009).topLeft(), QPoint(10, 11));
        EXPECT_TRUE(GeometryOf(d, 1008).isEmpty());
    });
}

TEST_F(DialogBehaviourTest, OnlyASizingFrameResizesAndOnlyModelessDialogsGetTheirBoxes) {
    CDialog fixed(kDlgEntry);
    Modal(fixed, [](CDialog& d) {
        QWidget* w = d.GetWidget();
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    });
    // The program itself may still resize a fixed dialog (a "more" button), and it stays fixed.
    CDialog grows(kDlgEntry);
    Modal(grows, [](CDialog& d) {
        CRect rc;
        d.GetWindowRect(&rc);
        d.MoveWindow(rc.left, rc.top, 420, 260);
        EXPECT_EQ(d.GetWidget()->size(), QSize(420, 260));
        EXPECT_EQ(d.GetWidget()->minimumSize(), d.GetWidget()->maximumSize());
    });
    // The template asks for a sizing frame and both boxes: a modal run still has no boxes.
    CDialog sizing(kDlgSizing);
    Modal(sizing, [](CDialog& d) {
        QWidget* w = d.GetWidget();
        EXPECT_NE(w->minimumSize(), w->maximumSize());
        EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    });
    CDialog modeless;
    ASSERT_TRUE(modeless.Create(kDlgSizing));
    EXPECT_TRUE(modeless.GetWidget()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(modeless.GetWidget()->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(DialogBehaviourTest, ADialogWithoutParentBelongsToTheModalDialogInFront) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "主窗口", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
    AfxGetApp()->m_pMainWnd = &main;
    CDialog outer(kDlgEntry);
    QWidget* innerParent = nullptr;
    QWidget* outerWidget = nullptr;
    Modal(outer, [&](CDialog& d) {
        outerWidget = d.GetWidget();
        CDialog inner(kDlgChoices);  // no parent given, as the calculator of a field is run
        Modal(inner, [&](CDialog& in) { innerParent = in.GetWidget()->parentWidget(); });
        EXPECT_EQ(vx::win::ModalOwnerWidget(), outerWidget);
    });
    EXPECT_EQ(innerParent, outerWidget);
    // With no modal window in front, the main window owns it.
    CDialog alone(kDlgChoices);
    Modal(alone, [&](CDialog& d) { EXPECT_EQ(d.GetWidget()->parentWidget(), main.GetWidget()); });
    AfxGetApp()->m_pMainWnd = nullptr;
}

// A dialog that sizes itself while it starts (to a band of its controls, to its own
// rectangle made larger) still opens centred over its owner, not where its widget
// was made; one that moves itself stays where it moved.
TEST_F(DialogBehaviourTest, ADialogThatOnlySizesItselfOpensCentredOverItsOwner) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "主窗口", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(100, 80, 900, 680), nullptr, 0));
    AfxGetApp()->m_pMainWnd = &main;
    struct Sizing : CDialog {
        int way = 0;
        Sizing() : CDialog(kDlgEntry) {}
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            CRect r;
            GetWindowRect(&r);
            if (way == 0) SetWindowPos(nullptr, 0, 0, r.Width() + 40, r.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
            else if (way == 1) MoveWindow(r.left, r.top, r.Width() + 40, r.Height() + 30);
            else SetWindowPos(nullptr, 130, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return TRUE;
        }
    };
    const QPoint centre = main.GetWidget()->frameGeometry().center();
    for (int way : {0, 1, 2}) {
        SCOPED_TRACE(way);
        Sizing dlg;
        dlg.way = way;
        Modal(dlg, [&](CDialog& d) {
            const QRect frame = d.GetWidget()->frameGeometry();
            if (way == 2) {
                EXPECT_EQ(frame.topLeft(), QPoint(130, 110));
                return;
            }
            // Placed before the window manager's frame was known: off by at most that frame.
            const int slackX = frame.width() - d.GetWidget()->width() + 1;
            const int slackY = frame.height() - d.GetWidget()->height() + 1;
            EXPECT_LE(std::abs(frame.center().x() - centre.x()), slackX);
            EXPECT_LE(std::abs(frame.center().y() - centre.y()), slackY);
        });
    }
    AfxGetApp()->m_pMainWnd = nullptr;
}

// A dialog steps aside from the field its owner works in, but a field that fills
// the owner (a grid view over the whole window) leaves no room: the dialog opens
// centred, not at the top of the screen.
TEST_F(DialogBehaviourTest, AFieldFillingTheOwnerLeavesTheDialogCentred) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "主窗口", WS_POPUP | WS_VISIBLE,
                              CRect(screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1), nullptr, 0));
    AfxGetApp()->m_pMainWnd = &main;
    CEdit field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, screen.width(), screen.height()), &main, 100));
    field.SetFocus();
    ASSERT_EQ(main.GetWidget()->focusWidget(), field.GetWidget());
    const QPoint centre = main.GetWidget()->frameGeometry().center();
    CDialog dlg(kDlgEntry);
    Modal(dlg, [&](CDialog& d) {
        const QRect frame = d.GetWidget()->frameGeometry();
        EXPECT_LE(std::abs(frame.center().y() - centre.y()), frame.height() - d.GetWidget()->height() + 1);
    });
    AfxGetApp()->m_pMainWnd = nullptr;
}

TEST_F(DialogBehaviourTest, MovingIntoAnEditSelectsItsTextSoThatTypingReplacesIt) {
    CDialog dlg(kDlgEntry);
    Modal(dlg, [](CDialog& d) {
        d.SetDlgItemText(1001, "现金");
        d.SetDlgItemText(1003, "12");
        auto& dialog = static_cast<CDialog&>(d);
        dialog.GotoDlgCtrl(d.GetDlgItem(1001));
        dialog.NextDlgCtrl();
        auto* count = static_cast<QLineEdit*>(d.GetDlgItem(1003)->GetWidget());
        EXPECT_EQ(count->selectedText(), QStringLiteral("12"));
        vxtest::TypeText(d.GetDlgItem(1003), "7");
        EXPECT_EQ(d.GetDlgItem(1003)->GetWindowText(), CString("7"));
    });
}

TEST(QtDialogsInChinese, StandardButtonsAndTheFileDialogSpeakChinese) {
    ASSERT_TRUE(vx::win::InstallQtTranslations());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("否(&N)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存为"));
}

TEST(QtDialogsInChinese, AFileTypeShowsItsPatternOnce) {
    EXPECT_EQ(vx::win::QtFileFilter("文本文件(*.txt)|*.txt|所有文件|*.*||"),
              vx::win::ToQString("文本文件(*.txt)") + QStringLiteral(";;") + vx::win::ToQString("所有文件") +
                  QStringLiteral(" (*.*)"));
    // A description naming other patterns than its own keeps its pattern added.
    EXPECT_EQ(vx::win::QtFileFilter("位图(*.bmp)|*.bmp;*.dib||"), vx::win::ToQString("位图(*.bmp)") + QStringLiteral(" (*.bmp *.dib)"));
}

// ---- on a real X server with a window manager ----

TEST_F(DialogBehaviourTest, TheWindowManagerSeesAFixedModalDialogWithoutBoxesOverItsOwner) {
    if (!vxtest::OnRealDisplay()) GTEST_SKIP() << "needs a real X server with a window manager";
    CDialog outer(kDlgEntry);
    Modal(outer, [&](CDialog& o) {
        vx::win::WaitUntilExposed(o.GetWidget());
        CDialog inner(kDlgBalance);
        Modal(inner, [&](CDialog& in) {
            QWidget* w = in.GetWidget();
            ASSERT_TRUE(vx::win::WaitUntilExposed(w));
            const std::string props =
                vxtest::XProperties(w, "WM_TRANSIENT_FOR _NET_WM_ALLOWED_ACTIONS WM_NORMAL_HINTS _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS");
            SCOPED_TRACE(props);
            // Owned by the dialog in front.
            char owner[32];
            std::snprintf(owner, sizeof owner, "0x%llx", static_cast<unsigned long long>(o.GetWidget()->winId()));
            EXPECT_NE(props.find(std::string("WM_TRANSIENT_FOR(WINDOW): window id # ") + owner), std::string::npos);
            EXPECT_NE(props.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
            // Asked for neither minimise nor maximise (Motif functions: resize, move, close) ...
            EXPECT_NE(props.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x26,"), std::string::npos);
            // ... so neither maximised nor resized; and a window manager that offers to
            // minimise it anyway (openbox keeps that box) cannot keep it minimised.
            EXPECT_EQ(props.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos);
            EXPECT_EQ(props.find("_NET_WM_ACTION_RESIZE"), std::string::npos);
            EXPECT_NE(props.find("program specified minimum size: 300 by 149"), std::string::npos);
            EXPECT_NE(props.find("program specified maximum size: 300 by 149"), std::string::npos);
            w->showMinimized();
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < vxtest::kEventWaitMs && (w->isMinimized() || !vxtest::IsViewableOnServer(w))) vxtest::ProcessEvents();
            EXPECT_FALSE(w->isMinimized());
            EXPECT_TRUE(vxtest::IsViewableOnServer(w));
        });
    });
}

namespace {

// A message box of the desktop: no minimise or maximise box, and wide enough for
// its whole caption in a bold title face beside the window's icon and close box;
// on a real X server the window manager is told so. The test answers the box itself (after
// reading the window manager's hints, which takes a while under load): the watchdog leaves it.
TEST(MessageBoxWindow, HasNoMinimiseOrMaximiseBoxAndRoomForItsWholeTitle) {
    const CString caption = "凭证录入：科目余额方向与期初余额不符，请核对后再记账";
    vxtest::TestPrompts::Driving driving;
    bool seen = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!seen && clock.elapsed() > 20000 && QApplication::activeModalWidget()) {
            ADD_FAILURE() << "no message box showed; the modal window is closed";
            QApplication::activeModalWidget()->close();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || seen) return;
        seen = true;
        const Qt::WindowFlags flags = box->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        QFont bold = QApplication::font();
        bold.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 80);
        if (vxtest::OnRealDisplay()) {
            ASSERT_TRUE(vx::win::WaitUntilExposed(box));
            const std::string props = vxtest::XProperties(box, "_NET_WM_ALLOWED_ACTIONS _MOTIF_WM_HINTS");
            SCOPED_TRACE(props);
            EXPECT_EQ(props.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos);
            EXPECT_NE(props.find("_NET_WM_ACTION_CLOSE"), std::string::npos);
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "主窗口", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(100, 80, 900, 680), nullptr, 0));
    EXPECT_EQ(vx::win::QtPromptHook().MessageBox(&main, "借贷不平！", caption, MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_TRUE(seen);
}

}  // namespace
