// The status bar and the tool bar on a frame: panes and their texts, widths
// and idle updates; buttons from a tool bar resource, their commands, states,
// prompts and tips, and their layout docked and floating; the bar toggles of
// the View menu; a tab control without a selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QWidget>

#include <iterator>
#include <vector>

#include "platform/win/Button.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ComboBox.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/MiniFrame.h"
#include "platform/win/Resources.h"
#include "platform/win/StatusBar.h"
#include "platform/win/TabCtrl.h"
#include "platform/win/ToolBar.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"

namespace {

constexpr UINT kToolRes = 9501, kCmdA = 9511, kCmdB = 9512, kCmdC = 9513, kPaneId = 9521, kStatusId = 9531;
const UINT kToolButtons[] = {kCmdA, 0, kCmdB, kCmdC};
const vx::win::ToolBarTemplate kTools = {kToolRes, 16, 15, kToolButtons, std::size(kToolButtons)};

void RegisterBarResources() {
    static bool done = false;
    if (done) return;
    done = true;
    vx::win::RegisterToolBar(&kTools);
    vx::win::RegisterBitmap(kToolRes, [] {
        QImage img(48, 15, QImage::Format_RGB32);
        img.fill(QColor(192, 192, 192));
        for (int i = 0; i < 3; ++i) img.setPixel(16 * i + 8, 7, qRgb(255, 0, 0));
        return img;
    });
    vx::win::RegisterString(kCmdA, "第一个命令的说明\n第一");
    vx::win::RegisterString(kCmdB, "第二个命令");
    vx::win::RegisterString(kPaneId, "标记");
    vx::win::RegisterString(AFX_IDS_IDLEMESSAGE, "就绪");
}

class BarFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<int> closedOn;  // the selection each close-up of the bar's list came with
    CComboBox* list = nullptr;
    BOOL enableB = TRUE;
    int checkC = 0;
    CString paneText = "已更新";
    void OnA() { commands.push_back(kCmdA); }
    void OnB() { commands.push_back(kCmdB); }
    void OnC() { commands.push_back(kCmdC); }
    void OnListClosed();
    void OnUpdateB(CCmdUI* ui) { ui->Enable(enableB); }
    void OnUpdateC(CCmdUI* ui) { ui->SetCheck(checkC); }
    void OnUpdatePane(CCmdUI* ui) { ui->SetText(paneText); }
    void OnViewStatus() { OnBarCheck(kStatusId); }
    void OnUpdateViewStatus(CCmdUI* ui) { OnUpdateControlBarMenu(ui); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
    ON_COMMAND(kCmdA, OnA)
    ON_COMMAND(kCmdB, OnB)
    ON_COMMAND(kCmdC, OnC)
    ON_UPDATE_COMMAND_UI(kCmdB, OnUpdateB)
    ON_UPDATE_COMMAND_UI(kCmdC, OnUpdateC)
    ON_UPDATE_COMMAND_UI(kPaneId, OnUpdatePane)
    ON_COMMAND(kStatusId, OnViewStatus)
    ON_UPDATE_COMMAND_UI(kStatusId, OnUpdateViewStatus)
    ON_CBN_CLOSEUP(kCmdA, OnListClosed)
END_MESSAGE_MAP()

void BarFrame::OnListClosed() { closedOn.push_back(list ? list->GetCurSel() : -2); }

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent ev(type, QPointF(at), QPointF(w->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                   buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

struct BarsTest : ::testing::Test {
    vxtest::TestPrompts prompts;
    BarFrame* frame = new BarFrame;
    CStatusBar status;
    CToolBar tools;
    const UINT indicators[3] = {ID_SEPARATOR, kPaneId, ID_SEPARATOR};

    void SetUp() override {
        RegisterBarResources();
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->GetWidget()->resize(700, 400);
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(status.Create(frame));
        ASSERT_TRUE(status.SetIndicators(indicators, 3));
        ASSERT_TRUE(tools.CreateEx(frame, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                       CBRS_SIZE_DYNAMIC));
        ASSERT_TRUE(tools.LoadToolBar(kToolRes));
        tools.EnableDocking(CBRS_ALIGN_ANY);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        vxtest::ProcessEvents();
    }
    void TearDown() override {
        frame->DestroyWindow();
        vxtest::ProcessEvents();
    }
    QPoint ButtonCentre(int index) {
        CRect r;
        tools.GetItemRect(index, &r);
        return QPoint(r.CenterPoint().x, r.CenterPoint().y);
    }
    void Click(int index) {
        QWidget* w = tools.GetWidget();
        QPoint at = ButtonCentre(index);
        Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
};

TEST_F(BarsTest, StatusPanesTakeTheirTextsAndTheStretchPaneTheRest) {
    ASSERT_EQ(status.GetCount(), 3);
    EXPECT_EQ(status.GetItemID(1), kPaneId);
    EXPECT_EQ(status.CommandToIndex(kPaneId), 1);
    EXPECT_EQ(status.GetPaneText(1), CString("标记"));
    EXPECT_EQ(status.GetPaneText(0), CString(""));
    UINT id = 0, style = 0;
    int width = 0;
    status.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(width, status.TextWidth("标记"));
    // A missing indicator text fails the call but keeps the pane.
    const UINT unknown[] = {ID_SEPARATOR, 9999};
    CStatusBar other;
    ASSERT_TRUE(other.Create(frame));
    EXPECT_FALSE(other.SetIndicators(unknown, 2));
    EXPECT_EQ(other.GetCount(), 2);
    other.DestroyWindow();
    // The stretch pane fills the width the others leave.
    status.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 10);
    status.SetPaneInfo(2, ID_SEPARATOR, SBPS_NORMAL, 60);
    CRect client, r0, r1, r2;
    status.GetClientRect(&client);
    status.GetItemRect(0, &r0);
    status.GetItemRect(1, &r1);
    status.GetItemRect(2, &r2);
    EXPECT_EQ(r2.Width(), 60 + 6);
    EXPECT_GT(r0.Width(), client.Width() / 2);
    EXPECT_LT(r0.right, r1.left);
    EXPECT_LT(r2.right, client.right);
    EXPECT_TRUE(status.SetPaneText(0, "提示"));
    EXPECT_EQ(status.GetPaneText(0), CString("提示"));
    EXPECT_FALSE(status.SetPaneText(3, "x"));
    // The frame places it along its bottom, below the dock bars.
    CRect bar = status.GetBarRect();
    EXPECT_EQ(bar.bottom, frame->GetDockHost()->height());
    EXPECT_EQ(bar.Width(), frame->GetDockHost()->width());
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->GetBarRect().bottom, bar.top);
}

TEST_F(BarsTest, IdleTimeUpdatesPanesAndButtons) {
    frame->enableB = FALSE;
    frame->checkC = 1;
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(status.GetPaneText(1), CString("已更新"));
    EXPECT_TRUE(tools.GetButtonStyle(2) & TBBS_DISABLED);
    EXPECT_TRUE(tools.GetButtonStyle(3) & TBBS_CHECKED);
    EXPECT_FALSE(tools.GetButtonStyle(0) & TBBS_DISABLED);  // handled, no update handler
    // A disabled button sends nothing; an enabled one sends its command to the frame.
    Click(2);
    Click(0);
    Click(3);
    EXPECT_EQ(frame->commands, (std::vector<UINT>{kCmdA, kCmdC}));
    frame->enableB = TRUE;
    frame->checkC = 0;
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(tools.GetButtonStyle(2) & TBBS_DISABLED);
    EXPECT_FALSE(tools.GetButtonStyle(3) & TBBS_CHECKED);
    Click(2);
    EXPECT_EQ(frame->commands.back(), kCmdB);
    // A press that leaves the button before the release sends nothing.
    QWidget* w = tools.GetWidget();
    Mouse(w, QEvent::MouseButtonPress, ButtonCentre(0), Qt::LeftButton);
    Mouse(w, QEvent::MouseMove, ButtonCentre(3), Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, ButtonCentre(3), Qt::NoButton);
    EXPECT_EQ(frame->commands.size(), 3u);
}

TEST_F(BarsTest, ToolBarButtonsComeFromTheResourceAndFollowTheDockSide) {
    ASSERT_EQ(tools.GetCount(), 4);
    EXPECT_EQ(tools.GetItemID(1), ID_SEPARATOR);
    EXPECT_TRUE(tools.GetButtonStyle(1) & TBBS_SEPARATOR);
    EXPECT_EQ(tools.CommandToIndex(kCmdC), 3);
    EXPECT_EQ(tools.GetImageList()->GetImageCount(), 3);
    EXPECT_EQ(tools.GetImageSize(), CSize(16, 15));
    EXPECT_TRUE(tools.IsToolBarKind());
    // Docked at the top: one row, buttons 23 x 22, a separator 8 wide, after the gripper.
    CRect r0, r1, r2;
    tools.GetItemRect(0, &r0);
    tools.GetItemRect(1, &r1);
    tools.GetItemRect(2, &r2);
    EXPECT_EQ(r0.Size(), CSize(23, 22));
    EXPECT_EQ(r0.left, 10);
    EXPECT_EQ(r1.Width(), 8);
    EXPECT_EQ(r2.left, r0.right + 8);
    EXPECT_EQ(r2.top, r0.top);
    EXPECT_EQ(tools.HitTestButton(r1.CenterPoint()), -1);
    EXPECT_EQ(tools.HitTestButton(r2.CenterPoint()), 2);
    CSize horz = tools.CalcFixedLayout(FALSE, TRUE);
    CSize vert = tools.CalcFixedLayout(FALSE, FALSE);
    EXPECT_GT(horz.cx, horz.cy);
    EXPECT_GT(vert.cy, vert.cx);
    // Docked at the left: one column.
    frame->DockControlBar(&tools, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    tools.GetItemRect(0, &r0);
    tools.GetItemRect(2, &r2);
    EXPECT_EQ(r2.left, r0.left);
    EXPECT_EQ(r2.top, r0.bottom + 8);
    // Floating: rows no wider than the committed width; a separator at a row start is dropped.
    frame->FloatControlBar(&tools, CPoint(50, 50));
    ASSERT_TRUE(tools.IsFloating());
    CSize narrow = tools.CalcDynamicLayout(60, LM_COMMIT | LM_HORZ);
    EXPECT_LE(narrow.cx, 60);
    EXPECT_GT(narrow.cy, horz.cy);
    EXPECT_EQ(tools.CalcDynamicLayout(-1, LM_MRUWIDTH | LM_HORZ), narrow);
    CSize fits = tools.CalcDynamicLayout(horz.cy, LM_LENGTHY | LM_HORZ);
    EXPECT_LE(fits.cy, horz.cy);
}

TEST_F(BarsTest, AButtonBecomesAWiderPlaceForAControlWhoseNotificationsReachTheFrame) {
    constexpr UINT kComboId = 9541;
    tools.SetButtonInfo(2, kComboId, TBBS_SEPARATOR, 50);
    UINT id = 0, style = 0;
    int width = 0;
    tools.GetButtonInfo(2, id, style, width);
    EXPECT_EQ(id, kComboId);
    EXPECT_TRUE(style & TBBS_SEPARATOR);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(tools.CommandToIndex(kComboId), -1) << "a place is no button";
    CRect r2, r3;
    tools.GetItemRect(2, &r2);
    tools.GetItemRect(3, &r3);
    EXPECT_EQ(r2.Width(), 50);
    EXPECT_EQ(r3.left, r2.right);
    tools.GetButtonInfo(3, id, style, width);
    EXPECT_EQ(width, 2) << "the last button keeps its picture";
    // The docked bar grows to the wider place without waiting for the frame to be resized.
    vxtest::ProcessEvents();
    CRect bar, last;
    tools.GetClientRect(&bar);
    tools.GetItemRect(tools.GetCount() - 1, &last);
    EXPECT_GE(bar.right, last.right);

    // Controls on the bar: what the bar does not handle goes to the frame, a list's choice to
    // the frame's handler of its notification, a button's click to the frame's command.
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, r2, &tools, kCmdA));
    combo.AddString("甲");
    combo.AddString("乙");
    frame->list = &combo;
    vxtest::ProcessEvents();
    ASSERT_TRUE(vxtest::ChooseInList(&combo, 1));
    EXPECT_EQ(frame->closedOn, std::vector<int>{1});
    EXPECT_TRUE(frame->commands.empty()) << "a notification is not the command of the same id";
    CButton button;
    ASSERT_TRUE(button.Create("丙", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r3, &tools, kCmdC));
    vxtest::ProcessEvents();
    vxtest::ClickButton(&button);
    ASSERT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(frame->commands[0], kCmdC);
}

TEST_F(BarsTest, PointingAtAButtonShowsItsPromptAndTip) {
    QWidget* w = tools.GetWidget();
    Mouse(w, QEvent::MouseMove, ButtonCentre(0), Qt::NoButton);
    EXPECT_EQ(tools.GetHotButton(), 0);
    EXPECT_EQ(status.GetPaneText(0), CString("第一个命令的说明"));
    Mouse(w, QEvent::MouseMove, ButtonCentre(2), Qt::NoButton);
    EXPECT_EQ(status.GetPaneText(0), CString("第二个命令"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    EXPECT_EQ(tools.GetHotButton(), -1);
    EXPECT_EQ(status.GetPaneText(0), CString("就绪"));
    EXPECT_EQ(CToolBar::GetTipText(kCmdA), CString("第一"));
    EXPECT_EQ(CToolBar::GetTipText(kCmdB), CString(""));
    EXPECT_EQ(CToolBar::GetPrompt(kCmdC), CString(""));
    // Without fly-by the prompt stays.
    tools.SetBarStyle(tools.GetBarStyle() & ~CBRS_FLYBY);
    Mouse(w, QEvent::MouseMove, ButtonCentre(0), Qt::NoButton);
    EXPECT_EQ(status.GetPaneText(0), CString("就绪"));
}

TEST_F(BarsTest, TheViewCommandShowsAndHidesTheBarWithTheChangedId) {
    status.SetDlgCtrlID(kStatusId);
    EXPECT_EQ(frame->GetControlBar(kStatusId), &status);
    EXPECT_EQ(frame->GetMessageBar(), &status);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(0, kStatusId, "状态栏(&S)");
    menu.UpdateCommandUI(frame, TRUE);
    EXPECT_TRUE(menu.GetMenuState(kStatusId, 0) & MF_CHECKED);
    const int clientBefore = frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->GetBarRect().bottom;
    frame->SendMessage(WM_COMMAND, kStatusId);
    EXPECT_FALSE(status.IsVisible());
    menu.UpdateCommandUI(frame, TRUE);
    EXPECT_FALSE(menu.GetMenuState(kStatusId, 0) & MF_CHECKED);
    // The space goes back to the dock bars and the client.
    EXPECT_GT(frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->GetBarRect().bottom, clientBefore);
    frame->SendMessage(WM_COMMAND, kStatusId);
    EXPECT_TRUE(status.IsVisible());
    EXPECT_FALSE(frame->OnBarCheck(4242));
}

// The empty part of the top dock bar, beside the docked tool bar: the dock bar's own window
// takes the press and the double click, and nothing happens (the press once went back and
// forth between the bar's window and its frame until the stack ran out).
TEST_F(BarsTest, APressOnTheDockBarBesideTheToolBarChangesNothing) {
    CControlBar* dock = frame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(dock, nullptr);
    QWidget* w = dock->GetWidget();
    const CRect bar = tools.GetBarRect();
    const QPoint beside(bar.right + 40, bar.CenterPoint().y);
    ASSERT_LT(beside.x(), w->width());
    ASSERT_EQ(w->childAt(beside), nullptr);  // where a real press lands: the dock bar itself
    const CRect before = tools.GetBarScreenRect();
    Mouse(w, QEvent::MouseButtonPress, beside, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, beside, Qt::NoButton);
    Mouse(w, QEvent::MouseButtonDblClick, beside, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, beside, Qt::NoButton);
    vxtest::ProcessEvents();
    EXPECT_FALSE(tools.IsFloating());
    EXPECT_EQ(tools.GetBarScreenRect(), before);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_TRUE(frame->commands.empty());
}

TEST(TabCtrlSelection, MinusOneLeavesNoTabSelectedUntilTheNextChoice) {
    vxtest::TestPrompts prompts;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "tabs", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &parent, 1300));
    tabs.InsertItem(0, "甲");
    tabs.InsertItem(1, "乙");
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_EQ(tabs.SetCurSel(-1), 0);
    EXPECT_EQ(tabs.GetCurSel(), -1);
    EXPECT_EQ(tabs.SetCurSel(1), -1);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    tabs.SetCurSel(-1);
    qobject_cast<QTabBar*>(tabs.GetWidget())->setCurrentIndex(0);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_EQ(tabs.SetCurSel(5), -1);
    parent.DestroyWindow();
}

}  // namespace
