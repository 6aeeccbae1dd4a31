// The product's main frame with its five module tabs: what closing stores, the
// module tabs and their settings menus, renaming a module, the background
// picture, help, the bar toggles and the frame's steps of a log-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabBar>

#include "admin/ui/login/LogInDlg.h"
#include "app/QxDataType.h"
#include "app/QxMainFrm.h"
#include "app/YearFileFixture.h"
#include "core/db/SysCsTabRecord.h"
#include "docframe/ui/QxTemplateList.h"
#include "main/QxvdApp.h"
#include "platform/base/File.h"
#include "platform/win/Button.h"
#include "platform/win/Menu.h"
#include "platform/win/QtText.h"
#include "report/designer/ui/QxbbTree.h"
#include "support/TempDir.h"
#include "support/qt/QtTestUtil.h"
#include "support/qt/TestPrompts.h"
#include "ui/BmpBuilder.h"
#include "ui/QxDockBar.h"

namespace {

// The rename test reads the stored tab label below this key. It lies inside the registry tree that
// ProductApp deletes, so a label written by one test is gone before the next one starts.
const char kLabelKey[] = "Software\\DaVediv\\Qxvd\\A4.6企业";

// The application object brought up by hand: the constructor runs the start-up steps that the
// frame builds on, product names, version texts and modules, without running the program itself.
class ProductApp : public CQxvdApp {
public:
    ProductApp() {
        // The tree goes first, before the modules are registered, so that labels left by an
        // earlier run cannot colour the default names the tests compare.
        CRegistryKey().DeleteTree(HKEY_CURRENT_USER, "Software\\DaVediv\\Qxvd");
        SetProductNames();
        ComposeVersionTexts();
        RegisterModules();
    }
    // Notes the exit code and does not call the base method, so that closing the frame leaves the
    // test process running.
    void ExitProgram(int nCode) override { exitCodes.push_back(nCode); }
    std::vector<int> exitCodes;
};

// Members are built in the order they stand here, so the application and the prompts exist before
// the frame is constructed. The frame is a plain pointer that the fixture does not delete; it ends
// through DestroyWindow or through Close.
struct MainFrameTest : ::testing::Test {
    vxtest::TempDir dir;
    ProductApp app;
    vxtest::TestPrompts prompts;
    CQxMainFrm* frame = new CQxMainFrm;

    void SetUp() override {
        ASSERT_TRUE(CreateDatabase(&app.m_paramDatabase, CString(dir.path().c_str()) + "/vexlor.PST"));
        // The table is made before LoadFrame and starts empty, so a test that wants stored
        // settings inserts its own rows, and what Row finds after a close was written by that
        // close.
        app.m_paramDatabase.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app.m_pMainWnd = frame;
        // The log-in test relies on this size: it asserts a client area of 1200 by 900 before it
        // looks at the bar's docked sizes.
        frame->GetWidget()->resize(1200, 900);
        frame->ShowWindow(SW_SHOW);
        vxtest::ProcessEvents();
    }
    void TearDown() override {
        // The frame is null when the test has already closed it through Close.
        if (frame) frame->DestroyWindow();
        vxtest::ProcessEvents();
        app.m_pMainWnd = nullptr;
        if (app.m_paramDatabase.IsOpen()) app.m_paramDatabase.Close();
        // The background picture lies outside the temporary folder, so it is removed by hand; left
        // behind, it would be tiled in the next test's frame. Removing a file that is not there
        // does no harm.
        std::filesystem::remove(std::filesystem::path(CQxMainFrm::BackgroundFile().GetString()));
    }
    CQxTemplateBox& Box() { return frame->GetTemplateBox(); }
    // Closes the frame as the user does; it is gone afterwards.
    void Close() {
        // SendMessage returns after the close was handled; the events processed next finish what
        // was deferred. Clearing the pointer then keeps TearDown from destroying the frame a
        // second time.
        frame->SendMessage(WM_CLOSE);
        vxtest::ProcessEvents();
        frame = nullptr;
    }
    // Gives the stored value of entry csN in group 1201. A result other than exactly one row reads
    // as "(none)", which tells a missing row from one that holds an empty value.
    CString Row(LONG csN) {
        CSysCsTabRecord row;
        return CSysCsTabRecord().Select(1201, csN, row, &app.m_paramDatabase) == 1 ? row.CsVal : CString("(none)");
    }
    CString RowName(LONG csN) {
        CSysCsTabRecord row;
        CSysCsTabRecord().Select(1201, csN, row, &app.m_paramDatabase);
        return row.CsNa;
    }
    CMenu* Menu() { return frame->GetMenu(); }
    // Takes a position counted from 0, not a command id, because a popup has no command id of its
    // own.
    CString MenuTitle(int pos) {
        CString s;
        Menu()->GetMenuString(static_cast<UINT>(pos), s, MF_BYPOSITION);
        return s;
    }
};

TEST_F(MainFrameTest, CreationMakesTheBarsOnTheirSides) {
    // Status bar: four panes, its id changed so that the View command reaches it.
    CStatusBar& status = frame->GetStatusBar();
    EXPECT_EQ(frame->GetControlBar(43121), &status);
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetPaneText(2), CString("大写"));
    EXPECT_EQ(status.GetPaneText(3), CString("数字"));
    UINT id = 0, style = 0;
    int w1 = 0, w3 = 0;
    status.GetPaneInfo(0, id, style, w1);
    EXPECT_EQ(style, SBPS_STRETCH);
    status.GetPaneInfo(3, id, style, w3);
    // Pane 0's width in w1 is dropped here; w1 now holds pane 1, whose width is compared with pane
    // 3.
    status.GetPaneInfo(1, id, style, w1);
    EXPECT_EQ(w1, 5 * w3);
    // Tool bar: resource 128 docked at the top, id 43120.
    CToolBar& tools = frame->GetToolBar();
    EXPECT_EQ(frame->GetControlBar(43120), &tools);
    // A 0 stands for a separator, so the ten entries are seven buttons and three separators.
    const UINT buttons[] = {57600, 57601, 0, 57634, 57637, 0, 43002, 0, 57664, 57669};
    ASSERT_EQ(tools.GetCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tools.GetItemID(i), buttons[i]) << i;
    EXPECT_EQ(tools.GetImageSize(), CSize(16, 15));
    EXPECT_TRUE(tools.GetBarStyle() & CBRS_GRIPPER);
    // A docked bar is a child of the dock bar on its side, so the parent's id shows where it is
    // docked.
    EXPECT_EQ(tools.GetParent()->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
    // Every side's dock bar is the program's.
    for (UINT side : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
        EXPECT_TRUE(dynamic_cast<CQxDockBar*>(frame->GetControlBar(side))) << side;
    // The module tab bar: docked left, five tabs in registration order, one pane each.
    EXPECT_EQ(frame->GetControlBar(43101), &Box());
    EXPECT_EQ(Box().m_nDockBarID, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(Box().GetWindowText(), CString("文档模板目录"));
    const char* labels[] = {"存货", "复式账", "单式账", "报表", "工资"};
    ASSERT_EQ(Box().GetModuleTabCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Box().m_TabCtrl.GetItemText(i), CString(labels[i]));
        CWnd* pane = app.GetDataTypeAt(i)->m_pPane;
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->GetParent(), &Box());
        EXPECT_EQ(pane->IsWindowVisible() != FALSE, i == 0) << i;
    }
    // FindDataType takes a module number, GetDataTypeAt a tab position. The two differ: the tab at
    // position 4 is module 6.
    EXPECT_TRUE(dynamic_cast<CQxbbTree*>(app.FindDataType(3)->m_pPane));
    EXPECT_TRUE(dynamic_cast<CQxTemplateList*>(app.FindDataType(1)->m_pPane));
    EXPECT_EQ(Box().m_ImageList.GetImageCount(), 5);
    // The status bar lies below everything at the bottom of the frame.
    CRect rcStatus = status.GetBarScreenRect();
    CRect rcLeft = frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->GetBarScreenRect();
    EXPECT_EQ(rcStatus.top, rcLeft.bottom);
}

TEST_F(MainFrameTest, AllFiveModuleTabsShowWithoutScrollingAtTheDefaultWidth) {
    auto* tabs = qobject_cast<QTabBar*>(Box().m_TabCtrl.GetWidget());
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(Box().m_nDockBarID, AFX_IDW_DOCKBAR_LEFT);
    for (int i = 0; i < 5; ++i) {
        // A left edge below 0 would mean that the bar had scrolled its first tabs out of sight.
        EXPECT_GE(tabs->tabRect(i).left(), 0) << i;
        // Qt's right() is the last pixel inside the rectangle, so in a bar 240 wide the largest
        // value allowed is 239.
        EXPECT_LE(tabs->tabRect(i).right(), tabs->width() - 1) << i << " of a bar " << tabs->width() << " wide";
        // Each label whole, not elided.
        EXPECT_EQ(tabs->tabText(i), vx::win::ToQString(Box().m_TabCtrl.GetItemText(i)));
        // tabText returns the full text even when the tab is painted shortened, so the width is
        // measured as well.
        EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i))) << i;
    }
}

TEST_F(MainFrameTest, ClosingDockedLeftStoresTheDockedSizesTheFirstTabAndThePaneStyles) {
    // One side of each size is set, to show which goes where: the stored row takes its width from
    // m_szVert and its height from m_szHorz.
    Box().m_szVert.cx = 240;
    Box().m_szHorz.cy = 180;
    // With no tab selected the stored index is expected to be 0, not -1.
    Box().m_TabCtrl.SetCurSel(-1);
    ASSERT_EQ(Box().GetSelectedModuleTab(), -1);
    // ModifyStyle clears the view type bits before it sets the new one. LVS_REPORT is 1 and
    // LVS_LIST is 3, the values expected below in rows 1 and 6; the untouched panes store 0.
    app.FindDataType(1)->m_pPane->ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    app.FindDataType(6)->m_pPane->ModifyStyle(LVS_TYPEMASK, LVS_LIST);
    Close();
    // 59420 is AFX_IDW_DOCKBAR_LEFT, the side the bar is docked on.
    EXPECT_EQ(Row(-1), "240 180 59420");
    EXPECT_EQ(Row(-2), "0");
    EXPECT_EQ(RowName(-2), "初始模块标签索引");
    EXPECT_EQ(Row(7), "0");
    EXPECT_EQ(Row(1), "1");
    EXPECT_EQ(Row(2), "0");
    EXPECT_EQ(Row(6), "3");
    EXPECT_EQ(Row(3), "(none)");  // the reports keep no pane style
}

TEST_F(MainFrameTest, ClosingFloatingStoresTheFloatingSizeAndDockBarReplacingEarlierRows) {
    // An earlier row for the bar, which the close must replace rather than add to.
    app.m_paramDatabase.Execute("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(1201,-1,'','1 2 3')");
    frame->FloatControlBar(&Box(), CPoint(200, 200));
    ASSERT_TRUE(Box().IsFloating());
    Box().m_szFloat = CSize(300, 220);
    Box().SelectModule(4);
    Close();
    EXPECT_EQ(Row(-1), FormatString("300 220 %u", AFX_IDW_DOCKBAR_FLOAT));
    // The tab position is stored, not the module number, which would be 6 here.
    EXPECT_EQ(Row(-2), "4");
    CSysCsTabRecordArray rows;
    // Six rows are the bar's place, the first tab and the pane styles of four modules. Had the
    // inserted row stayed beside the new one, there would be seven.
    EXPECT_EQ(CSysCsTabRecord().SelectList(1201, rows, &app.m_paramDatabase), 6);
}

TEST_F(MainFrameTest, TabsChooseTheCurrentModuleAndItsSettingsMenu) {
    ASSERT_EQ(Menu()->GetMenuItemCount(), 4u);
    // The user picks the third tab: the cashier book is current, its pane alone shown.
    qobject_cast<QTabBar*>(Box().m_TabCtrl.GetWidget())->setCurrentIndex(2);
    ASSERT_NE(app.GetCurrentDataType(), nullptr);
    EXPECT_EQ(app.GetCurrentDataType()->m_nModule, 2);
    for (int i = 0; i < 5; ++i) {
        CWnd* pane = app.GetDataTypeAt(i)->m_pPane;
        EXPECT_EQ(pane->IsWindowVisible() != FALSE, i == 2) << i;
        EXPECT_EQ(pane->IsWindowEnabled() != FALSE, i == 2) << i;
    }
    EXPECT_EQ(Menu()->GetMenuItemCount(), 5u);
    // The ledger's popup stands at position 1 of five; the bar shows five menus.
    Box().SelectModule(1);
    ASSERT_EQ(Menu()->GetMenuItemCount(), 5u);
    // The settings popup goes in at position 1 and pushes the system menu from 1 to 2.
    EXPECT_EQ(MenuTitle(1), "设置(&S)");
    EXPECT_EQ(Menu()->GetSubMenu(1)->GetMenuItemID(0), 43502u);
    EXPECT_EQ(MenuTitle(2), "系统(&X)");
    auto* mw = qobject_cast<QMainWindow*>(frame->GetWidget());
    // The window's real menu bar is counted too, since a change to the CMenu must also reach the
    // Qt widget.
    EXPECT_EQ(mw->menuBar()->actions().size(), 5);
    // The reports have none: four entries; payroll's replaces, never adds.
    Box().SelectModule(3);
    EXPECT_EQ(Menu()->GetMenuItemCount(), 4u);
    EXPECT_EQ(MenuTitle(1), "系统(&X)");
    EXPECT_EQ(mw->menuBar()->actions().size(), 4);
    Box().SelectModule(1);
    // Going straight from one module with a settings menu to another must take the old popup out
    // first; otherwise the bar would count six entries.
    Box().SelectModule(4);
    ASSERT_EQ(Menu()->GetMenuItemCount(), 5u);
    EXPECT_EQ(Menu()->GetSubMenu(1)->GetMenuItemID(0), 44102u);
    EXPECT_EQ(app.GetCurrentDataType()->m_nModule, 6);
}

TEST_F(MainFrameTest, RenamingToAnEmptyLabelIsAcceptedAndStored) {
    Box().SelectModule(3);
    // The driver is queued before the command is sent, because SendMessage does not return until
    // the dialog has ended.
    prompts.modalDrivers.push_back([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("修改软件模块名称"));
        CString shown;
        d.GetDlgItemText(1064, shown);
        EXPECT_EQ(shown, CString("报表"));
        d.SetDlgItemText(1064, "");
        static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
    });
    frame->SendMessage(WM_COMMAND, 43122);
    ASSERT_EQ(prompts.modalTemplates.size(), 1u);
    EXPECT_EQ(prompts.modalTemplates[0], 818u);
    EXPECT_EQ(app.FindDataType(3)->m_strTabLabel, CString(""));
    EXPECT_EQ(Box().m_TabCtrl.GetItemText(3), CString(""));
    EXPECT_TRUE(app.FindDataType(3)->m_pPane->IsWindowVisible());
    // Starts as "x" so that the empty text checked below must have come from the registry.
    CString stored = "x";
    ASSERT_TRUE(CRegistryKey().ReadValue(HKEY_CURRENT_USER, kLabelKey, "tablabel_3", stored));
    EXPECT_EQ(stored, CString(""));
    // A cancelled rename changes nothing.
    frame->SendMessage(WM_COMMAND, 43122);
    // The one queued driver was used up by the first rename, so this dialog ends as a cancel, yet
    // its template is still recorded.
    EXPECT_EQ(prompts.modalTemplates.size(), 2u);
    EXPECT_EQ(Box().m_TabCtrl.GetItemText(3), CString(""));
}

TEST_F(MainFrameTest, ChoosingTheCurrentBackgroundCopiesNothingAndAnotherIsTiled) {
    const CString target = CQxMainFrm::BackgroundFile();
    ASSERT_FALSE(target.IsEmpty());
    EXPECT_TRUE(target.Right(13) == "_MainFrm.bmp" || target.Right(12) == "_MainFrm.bmp");
    EXPECT_FALSE(frame->IsClientSubclassed());
    // The target itself, in other letter case: nothing is copied.
    CString same = target;
    // Upper case shows that the chosen path is compared with the target without regard to letter
    // case.
    same.MakeUpper();
    prompts.fileAnswers.push_back(same);
    frame->SendMessage(WM_COMMAND, 43022);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, CString("选择框架背景图案"));
    EXPECT_EQ(prompts.fileRequests[0].okText, CString("&S.选定"));
    EXPECT_EQ(prompts.fileRequests[0].filter, CString("位图文件(*.bmp)|*.bmp||"));
    EXPECT_EQ(prompts.fileRequests[0].fileName, target);
    EXPECT_FALSE(vx::FileExists(target));
    EXPECT_FALSE(frame->IsClientSubclassed());
    // The target does not exist yet, so an attempt to copy it would have failed with a message. No
    // message means that no copy was tried.
    EXPECT_TRUE(prompts.messages.empty());
    // A file that cannot be copied.
    prompts.fileAnswers.push_back(CString(dir.file("没有.bmp").c_str()));
    frame->SendMessage(WM_COMMAND, 43022);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, CString("拷贝文件失败！"));
    // The type also carries the button bits, so the icon is masked out before the comparison.
    EXPECT_EQ(prompts.messages[0].type & MB_ICONMASK, MB_ICONERROR);
    // Another picture is copied beside the program and tiled.
    uitest::WriteFile(dir.file("pic.bmp"), uitest::MakeBmp(4, 4, 24, 200, 30, 30));
    prompts.fileAnswers.push_back(CString(dir.file("pic.bmp").c_str()));
    frame->SendMessage(WM_COMMAND, 43022);
    EXPECT_TRUE(vx::FileExists(target));
    ASSERT_TRUE(frame->IsClientSubclassed());
    EXPECT_TRUE(frame->GetMdiClientWnd().HasPicture());
}

TEST_F(MainFrameTest, AStoredPictureIsTiledWhenTheFrameIsMade) {
    // The fixture's frame was loaded before this file existed, so a second frame is needed to see
    // the picture picked up at creation.
    uitest::WriteFile(CQxMainFrm::BackgroundFile().GetString(), uitest::MakeBmp(4, 4, 24, 30, 30, 200));
    auto* second = new CQxMainFrm;
    ASSERT_TRUE(second->LoadFrame(128));
    EXPECT_TRUE(second->IsClientSubclassed());
    EXPECT_TRUE(second->GetMdiClientWnd().HasPicture());
    // TearDown knows just the fixture's own frame, so the second one is destroyed here.
    second->DestroyWindow();
    vxtest::ProcessEvents();
}

TEST_F(MainFrameTest, HelpIdsChooseTheFinderOrAContextPopUp) {
    struct Case {
        DWORD_PTR id;
        UINT command;
    };
    // The cases stand on both sides of each outer limit: 0xFFFF and 0x60000 go to the finder,
    // 0x10000 and 0x5FFFF to the pop-up. Inside that range 0x25000 is an exception and goes to the
    // finder, while 0x30000 pops up again.
    const Case cases[] = {{0x25000, HELP_FINDER},        {0x15000, HELP_CONTEXTPOPUP}, {0xFFFF, HELP_FINDER},
                          {0x10000, HELP_CONTEXTPOPUP}, {0x30000, HELP_CONTEXTPOPUP}, {0x5FFFF, HELP_CONTEXTPOPUP},
                          {0x60000, HELP_FINDER}};
    for (const Case& c : cases) {
        // Each call passes HELP_CONTEXT; the frame picks the command from the id and hands the id
        // on unchanged.
        frame->WinHelp(c.id, HELP_CONTEXT);
        EXPECT_EQ(app.m_lastHelpData, c.id);
        EXPECT_EQ(app.m_lastHelpCommand, c.command) << std::hex << c.id;
    }
    // The help commands reach the framework's help.
    frame->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    EXPECT_EQ(app.m_lastHelpCommand, static_cast<UINT>(HELP_FINDER));
    frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    EXPECT_TRUE(frame->IsInHelpMode());
    // Help mode is left again so that it is not still on when TearDown destroys the frame.
    frame->ExitHelpMode();
}

TEST_F(MainFrameTest, TheContextMenuAndTheViewCommandsShowAndCheckTheBars) {
    // Opens the menu at the centre of the client area and returns the items recorded last. The
    // point is converted because OnContextMenu takes screen coordinates.
    auto contextMenu = [&] {
        CRect rc;
        frame->GetClientRect(&rc);
        CPoint inside = rc.CenterPoint();
        frame->ClientToScreen(&inside);
        frame->OnContextMenu(frame, inside);
        return prompts.menus.back();
    };
    auto checked = [](const std::vector<vxtest::MenuItemSeen>& items, UINT id) {
        for (const auto& it : items)
            if (it.id == id) return it.checked;
        // An item that is missing is reported as a failure, since a bare false would satisfy the
        // checks for an unchecked bar.
        ADD_FAILURE() << id;
        return false;
    };
    std::vector<vxtest::MenuItemSeen> items = contextMenu();
    std::vector<UINT> ids;
    for (const auto& it : items)
        if (it.id) ids.push_back(it.id);
    EXPECT_EQ(ids, (std::vector<UINT>{43100, 43120, 43121, 43101, 57670, 43002, 43022}));
    EXPECT_TRUE(checked(items, 43120) && checked(items, 43121) && checked(items, 43101));
    // The status bar and the tab bar go away and come back through their commands.
    frame->SendMessage(WM_COMMAND, 43121);
    frame->SendMessage(WM_COMMAND, 43101);
    EXPECT_FALSE(frame->GetStatusBar().IsVisible());
    EXPECT_FALSE(app.IsTemplateBarVisible());
    items = contextMenu();
    EXPECT_TRUE(checked(items, 43120));
    EXPECT_FALSE(checked(items, 43121));
    EXPECT_FALSE(checked(items, 43101));
    app.ShowTemplateBar(TRUE);
    EXPECT_TRUE(app.IsTemplateBarVisible());
    // A point outside the client area shows nothing.
    const size_t shown = prompts.menus.size();
    // The number of recorded menus is compared, because back() would still return the menu shown
    // before.
    frame->OnContextMenu(frame, CPoint(-5000, -5000));
    EXPECT_EQ(prompts.menus.size(), shown);
    EXPECT_FALSE(app.HasActiveChild());
}

TEST_F(MainFrameTest, ALogInPlacesTheBarAndSetsTheTitleAndOperator) {
    const CString folder = CString(dir.path().c_str()) + "/甲公司";
    const CString path = vxtest::MakeYearFile(app, folder, 2006);
    app.m_paramDatabase.Execute("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(1201,-1,'','1100 300 59420')");
    CRect client;
    frame->GetClientRect(&client);
    ASSERT_EQ(client.Size(), CSize(1200, 900));
    // The bar is floated first, so that finding it docked left afterwards is the work of the
    // log-in and not its starting state.
    frame->FloatControlBar(&Box(), CPoint(100, 100));
    app.GetYearFileSession().SaveBackupSettings(0, 1, folder);
    // Stands in for the user: it puts the year file and operator 101 into the dialog and ends it
    // with OK. The cast to a reference throws if another dialog comes up.
    prompts.modalDrivers.push_back([&](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        dlg.GetYearFile().SetFile(path, "101");
        dlg.EndDialog(IDOK);
    });
    ASSERT_TRUE(app.LogIn(""));
    vxtest::ProcessEvents();
    EXPECT_EQ(Box().m_nDockBarID, AFX_IDW_DOCKBAR_LEFT);
    // The stored 1100 by 300 is not taken as it stands in this 1200 by 900 client area; both
    // docked sizes come out as 250 by 150.
    EXPECT_EQ(Box().m_szVert, CSize(250, 150));
    EXPECT_EQ(Box().m_szHorz, CSize(250, 150));
    EXPECT_TRUE(Box().IsVisible());
    CYearFileSession& file = app.GetYearFileSession();
    EXPECT_FALSE(file.GetOperatorName().IsEmpty());
    EXPECT_EQ(frame->GetWindowText(), "Vexlor财务软件(A4.6企业版)：" + file.GetEntityName() + "(" + path + ")");
    EXPECT_EQ(frame->GetStatusBar().GetPaneText(1), "操作：101," + file.GetOperatorName());
    // The log-in opened the year file and may have opened the log database. TearDown closes just
    // the parameter database, so these two are closed here.
    app.GetYearFileSession().CloseDatabase();
    if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();

    // A picture of the frame with its tabs, the ledger selected, for a look.
    Box().SelectModule(1);
    vxtest::ProcessEvents();
    EXPECT_TRUE(vxtest::SavePng(frame, dir.path() + "/main-frame.png"));
}

}  // namespace
