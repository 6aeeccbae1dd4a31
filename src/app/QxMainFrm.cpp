/*
 * Builds and runs the MDI main window: status bar, tool bar, dockable module tab bar, background
 * picture, title, help and the saved layout. OnCreate makes the bars in a fixed order, and the
 * EnableDocking override swaps the framework's dock bars for CQxDockBar before a bar is docked.
 * Commands pass through the usual frame routing first and reach the tab bar only when nobody there
 * took them. Closing stores the layout in the parameter database while the windows still exist.
 */
#include "app/QxMainFrm.h"

#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolders.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/Document.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "ui/QxDockBar.h"

IMPLEMENT_DYNCREATE(CQxMainFrm, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CQxMainFrm, CMDIFrameWnd)
    ON_COMMAND(IDOK, OnOpenRequest)
    ON_COMMAND(CQxMainFrm::kToolBarId, OnViewToolBar)
    ON_COMMAND(CQxMainFrm::kStatusBarId, OnViewStatusBar)
    ON_COMMAND(CQxMainFrm::kTemplateBoxId, OnViewTemplateBox)
    ON_UPDATE_COMMAND_UI(CQxMainFrm::kToolBarId, OnUpdateBarMenu)
    ON_UPDATE_COMMAND_UI(CQxMainFrm::kStatusBarId, OnUpdateBarMenu)
    ON_UPDATE_COMMAND_UI(CQxMainFrm::kTemplateBoxId, OnUpdateBarMenu)
    ON_COMMAND(vxres::ID_CHANGE_BACKGROUND, OnChangeBackground)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_HELP_INDEX, OnHelpFinderCmd)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinderCmd)
    ON_COMMAND(ID_HELP, OnHelpCmd)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelpCmd)
END_MESSAGE_MAP()

namespace {
// One side of the frame: the control id under which its dock bar is found, and the style that is
// both tested against the requested sides and given to the new bar.
struct DockSide {
    UINT id;
    DWORD style;
};
constexpr DockSide kDockSides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
                                   {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
                                   {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
                                   {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT}};
// Pane 0 shows messages and pane 1 the operator; pane 3 (NUM) also serves as the measure for the
// width of pane 1.
constexpr UINT kStatusIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
constexpr UINT kFrameResource = 128;
}  // namespace

// The frame's menu, accelerators and pictures are resources: there before it loads.
CQxMainFrm::CQxMainFrm() { vxres::InstallResources(); }
CQxMainFrm::~CQxMainFrm() = default;

// Replaces the last four characters of the program path: "C:\vx\Main.exe" gives
// "C:\vx\Main_MainFrm.bmp". A path under five characters gives an empty text, which callers take
// as no background.
CString CQxMainFrm::BackgroundFile() {
    CString exe = GetExePath();
    if (exe.GetLength() < 5) return CString();
    return FormatString("%s_MainFrm.bmp", exe.Left(exe.GetLength() - 4).GetString());
}

// ---- creation (invariant 1) ----

int CQxMainFrm::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The first bar that fails stops the chain, and -1 makes the creation of the frame window
    // fail.
    if (!CreateStatusBar() || !CreateToolBar() || !CreateTemplateBox()) return -1;
    return 0;
}

BOOL CQxMainFrm::CreateStatusBar() {
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kStatusIndicators, 4)) return FALSE;
    m_wndStatusBar.SetDlgCtrlID(kStatusBarId);
    UINT id = 0, style = 0;
    int width = 0, widthNum = 0;
    // SetPaneInfo replaces id, style and width together, so the present values are read first and
    // only the intended one is changed.
    m_wndStatusBar.GetPaneInfo(0, id, style, width);
    m_wndStatusBar.SetPaneInfo(0, id, SBPS_STRETCH, width);
    m_wndStatusBar.GetPaneInfo(3, id, style, widthNum);
    // The variable id is shared, so pane 1 must be queried after pane 3; otherwise pane 1 would be
    // given the id of the NUM pane. A NUM width of 30 makes pane 1 150 wide.
    m_wndStatusBar.GetPaneInfo(1, id, style, width);
    m_wndStatusBar.SetPaneInfo(1, id, SBPS_NORMAL, 5 * widthNum);
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    return TRUE;
}

BOOL CQxMainFrm::CreateToolBar() {
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC) ||
        !m_wndToolBar.LoadToolBar(kFrameResource))
        return FALSE;
    m_wndToolBar.SetDlgCtrlID(kToolBarId);
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // The frame must have its dock bars before DockControlBar can place the tool bar in one of
    // them.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    return TRUE;
}

BOOL CQxMainFrm::CreateTemplateBox() {
    m_ImageList.DeleteImageList();
    // Images are 13 pixels wide, and pure green is the mask colour drawn as transparent.
    if (!m_ImageList.Create(vxres::IDB_BAR_BUTTONS, 13, 1, RGB(0, 255, 0))) return FALSE;
    m_wndTemplateBox.SetButtonImages(&m_ImageList);
    if (!m_wndTemplateBox.Create(this, kTemplateBoxId, "文档模板目录", 250, 200, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return FALSE;
    m_wndTemplateBox.ShowWindow(SW_SHOW);
    m_wndTemplateBox.SetBarStyle(m_wndTemplateBox.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndTemplateBox.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndTemplateBox, AFX_IDW_DOCKBAR_LEFT);
    return TRUE;
}

// Lets the framework create its dock bars, then replaces those on the requested sides. It runs
// once for the tool bar and again for the tab bar.
void CQxMainFrm::EnableDocking(DWORD dwDockStyle) {
    CMDIFrameWnd::EnableDocking(dwDockStyle);
    for (const DockSide& side : kDockSides) {
        // The mask leaves only the alignment bits, since CBRS_TOP and its like also carry border
        // bits that must not count as a match.
        if (!(dwDockStyle & side.style & CBRS_ALIGN_ANY)) continue;
        CControlBar* old = GetControlBar(side.id);
        // A side already converted is kept; replacing it on the second call would destroy the dock
        // bar that holds the tool bar.
        if (dynamic_cast<CQxDockBar*>(old)) continue;
        if (old) {
            // The bar leaves the frame's list before its window goes, so the frame keeps no
            // pointer to a dead bar.
            RemoveControlBar(old);
            // Read before DestroyWindow, because a self-deleting bar is already freed when that
            // call returns.
            const BOOL selfDeleting = old->m_bAutoDelete;
            old->DestroyWindow();
            if (!selfDeleting) delete old;
        }
        auto* dock = new CQxDockBar;
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side.style, side.id)) {
            delete dock;
            AfxThrowResourceException("dock bar");
        }
    }
    RecalcLayout();
}

// ---- the client and its background (invariant 3) ----

BOOL CQxMainFrm::OnCreateClient(CCreateContext* pContext) {
    // The base creates the MDI client window, which ShowBackground needs for subclassing.
    if (!CMDIFrameWnd::OnCreateClient(pContext)) return FALSE;
    const CString file = BackgroundFile();
    if (!file.IsEmpty() && vx::FileExists(file)) ShowBackground(file);
    return TRUE;
}

void CQxMainFrm::ShowBackground(const CString& path) {
    // The client is subclassed only on the first call; later calls just change the picture.
    if (!m_wndMdiClient.GetSafeHwnd()) m_wndMdiClient.SubclassDlgItem(AFX_IDW_PANE_FIRST, this);
    m_wndMdiClient.SetBitmapFile(path);
}

void CQxMainFrm::OnChangeBackground() {
    const CString target = BackgroundFile();
    if (target.IsEmpty()) return;
    CFileDialog dlg(TRUE, "bmp", target, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "位图文件(*.bmp)|*.bmp||", this);
    dlg.SetTitle("选择框架背景图案");
    dlg.SetOkText("&S.选定");
    if (dlg.DoModal() != IDOK) return;
    const CString chosen = dlg.GetPathName();
    // Choosing the current background file ends here, since copying a file onto itself would fail
    // and show the error message.
    if (chosen.CompareNoCase(target) == 0) return;
    // FALSE allows an existing picture to be overwritten. The copy under the fixed name is what
    // OnCreateClient finds at the next start.
    if (!CopyFile(chosen, target, FALSE)) {
        AfxMessageBox("拷贝文件失败！", MB_OK | MB_ICONERROR);
        return;
    }
    ShowBackground(target);
    m_wndMdiClient.Invalidate(TRUE);
}

// ---- title and status (invariant 4) ----

void CQxMainFrm::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CQxWinApp* app = GetTheApp();
    if (!app) {
        CMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
        return;
    }
    CYearFileSession& file = app->GetYearFileSession();
    CString title = app->GetProductTitle();
    // With product P, entity E and file C:\d.x the title reads "P：E(C:\d.x)"; with no year file
    // open it is the product title alone.
    if (!file.GetFilePath().IsEmpty()) title += "：" + file.GetEntityName() + "(" + file.GetFilePath() + ")";
    // The framework's MDI title: the frame's title, then the active document's.
    SetTitle(title);
    CMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    // The operator pane is refreshed along with the title, so a change of operator shows only
    // after a title update.
    if (m_wndStatusBar.GetSafeHwnd())
        m_wndStatusBar.SetPaneText(1, "操作：" + file.GetOperatorNo() + "," + file.GetOperatorName());
}

// ---- help (invariant 6) ----

void CQxMainFrm::WinHelp(DWORD_PTR dwData, UINT) {
    // The range 0x20000 to 0x2FFFF is left out: 0x10010 opens as a popup, while 0x20080 and 0 open
    // the help finder. The command passed by the caller is ignored.
    const bool popup = (dwData >= 0x10000 && dwData <= 0x1FFFF) || (dwData >= 0x30000 && dwData <= 0x5FFFF);
    CMDIFrameWnd::WinHelp(dwData, popup ? HELP_CONTEXTPOPUP : HELP_FINDER);
}

void CQxMainFrm::OnHelpFinderCmd() { OnHelpFinder(); }
void CQxMainFrm::OnHelpCmd() { OnHelp(); }
void CQxMainFrm::OnContextHelpCmd() { OnContextHelp(); }

// ---- closing (invariant 5) ----

void CQxMainFrm::SaveLayout() {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->GetParamDatabase()->IsOpen()) return;
    CDaoDatabase* db = app->GetParamDatabase();
    // 1. Size and dock bar of the tab bar.
    const UINT dock = m_wndTemplateBox.m_nDockBarID;
    CSize size = m_wndTemplateBox.m_szFloat;
    // A docked bar combines two sizes: with m_szVert 250 x 600 and m_szHorz 900 x 200 it stores
    // 250 x 200, the width from side docking and the height from top or bottom docking.
    if (!m_wndTemplateBox.IsFloating()) size = CSize(m_wndTemplateBox.m_szVert.cx, m_wndTemplateBox.m_szHorz.cy);
    // 3. The selected tab, inside the tabs.
    int index = m_wndTemplateBox.m_TabCtrl.GetSafeHwnd() ? m_wndTemplateBox.m_TabCtrl.GetCurSel() : -1;
    // No selection, or a tab beyond the module tabs, is stored as the first tab.
    if (index < 0 || index >= m_wndTemplateBox.GetModuleTabCount()) index = 0;
    {
        CDaoTransaction transaction(db);
        CSysCsTabRecord table(db);
        CSysCsTabRecord row;
        // 2.
        table.Delete(kLayoutGroup, -1);
        // Docked left, the sizes above are stored as "250 200 59420", the last number being the
        // dock bar's control id. Deleting first keeps a repeated save from adding a second row.
        row.Set(kLayoutGroup, -1, CString(),
                FormatString("%d %d %d", static_cast<int>(size.cx), static_cast<int>(size.cy), static_cast<int>(dock)));
        table.Insert(row);
        // 3.
        table.Delete(kLayoutGroup, -2);
        row.Set(kLayoutGroup, -2, "初始模块标签索引", FormatString("%d", index));
        table.Insert(row);
        // Commits the two rows together, before the modules save their own pane styles outside
        // this transaction.
        transaction.Commit();
    }
    // 4. Every module's pane style.
    for (int i = 0; i < app->GetDataTypeCount(); ++i) app->GetDataTypeAt(i)->SavePaneStyle();
}

void CQxMainFrm::OnClose() {
    // Comes before the base call, which may destroy the windows whose size and selection are read.
    // If closing is then cancelled, the layout has merely been saved early.
    SaveLayout();
    CMDIFrameWnd::OnClose();
}

// ---- context menu and commands ----

void CQxMainFrm::OnContextMenu(CWnd* pWnd, CPoint point) {
    CRect client;
    GetClientRect(&client);
    // The point arrives in screen coordinates, so the client rectangle is converted before the
    // test.
    ClientToScreen(&client);
    if (!client.PtInRect(point)) {
        CMDIFrameWnd::OnContextMenu(pWnd, point);
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(vxres::IDR_MAINFRAME_CONTEXT)) return;
    // The popup belongs to menu and is valid only until this function returns.
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // The items' states (the bars' check marks) from the frame's update handlers.
    popup->UpdateCommandUI(this, TRUE);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL CQxMainFrm::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    // Invariant 7.
    return m_wndTemplateBox.GetSafeHwnd() && m_wndTemplateBox.OnCmdMsg(nID, nCode, pExtra);
}

// Must ask the same two places as OnCmdMsg, so that a command only the tab bar handles still
// counts as handled.
BOOL CQxMainFrm::HasCommandHandler(UINT nID) const {
    return CMDIFrameWnd::HasCommandHandler(nID) ||
           (m_wndTemplateBox.GetSafeHwnd() && m_wndTemplateBox.HasCommandHandler(nID));
}

void CQxMainFrm::OnOpenRequest() {
    // Goes straight to the application object, bypassing the frame and the active document.
    if (CWinApp* app = AfxGetApp()) app->OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr);
}

// The three bar commands use the control ids set at creation, by which the framework finds the bar
// to show or hide.
void CQxMainFrm::OnViewToolBar() { OnBarCheck(kToolBarId); }
void CQxMainFrm::OnViewStatusBar() { OnBarCheck(kStatusBarId); }
void CQxMainFrm::OnViewTemplateBox() { OnBarCheck(kTemplateBoxId); }
void CQxMainFrm::OnUpdateBarMenu(CCmdUI* pCmdUI) { OnUpdateControlBarMenu(pCmdUI); }

// Sends WM_CLOSE so that the exit command also passes through OnClose and saves the layout.
void CQxMainFrm::OnAppExit() { SendMessage(WM_CLOSE); }
