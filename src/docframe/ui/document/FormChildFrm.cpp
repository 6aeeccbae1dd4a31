/*
 * Gives a child frame its own status bar and toolbar and rearranges the main window's menu bar for
 * it. OnCreate builds the bars first, then fills in the operator and loads the accelerators;
 * m_nResourceID selects both the toolbar and the accelerator table. RebuildMenuBar is separate
 * from creation and puts file and edit popups in front and view, window and help popups at the
 * end.
 */
#include "docframe/ui/document/FormChildFrm.h"

#include <memory>

#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApp.h"
#include "res/ModuleIds.h"
#include "res/ResourceIds.h"

namespace {

// The positions matter: pane 0 stretches, pane 1 shows the operator, and pane 3 serves as the
// measure for pane 1's width.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
// The first command of the file popup: a bar whose first popup starts with it is rebuilt.
constexpr UINT kFirstFileCommand = vxres::ID_LOG_IN;

}  // namespace

IMPLEMENT_DYNCREATE(CFormChildFrm, CQxChildFrm)

CFormChildFrm::CFormChildFrm() = default;
CFormChildFrm::~CFormChildFrm() = default;

// Returning -1 makes the window's creation fail, so a frame never opens without its bars.
int CFormChildFrm::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CQxChildFrm::OnCreate(lpCreateStruct) == -1) return -1;
    if (!CreateStatusBar() || !CreateToolBar()) return -1;
    ShowOperator();
    LoadAccelTable(m_nResourceID);
    return 0;
}

BOOL CFormChildFrm::CreateStatusBar() {
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
        !m_wndStatusBar.SetIndicators(kIndicators, 4))
        return FALSE;
    UINT id = 0, style = 0;
    int width = 0, widthNum = 0;
    m_wndStatusBar.GetPaneInfo(0, id, style, width);
    m_wndStatusBar.SetPaneInfo(0, id, SBPS_STRETCH, width);
    // The last pane's width is the unit: if it is 30 pixels, the operator pane becomes 150. Pane 1
    // is queried afterwards so that id holds its own identifier again when it is set; the width
    // read with it is not used.
    m_wndStatusBar.GetPaneInfo(3, id, style, widthNum);
    m_wndStatusBar.GetPaneInfo(1, id, style, width);
    m_wndStatusBar.SetPaneInfo(1, id, SBPS_NORMAL, 5 * widthNum);
    return TRUE;
}

BOOL CFormChildFrm::CreateToolBar() {
    const DWORD barStyle = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | barStyle,
                               CRect(0, 0, 0, 0), kToolBarId) ||
        !m_wndToolBar.LoadToolBar(m_nResourceID))
        return FALSE;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | barStyle);
    // Both the bar and the frame must allow docking before DockControlBar is called.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return TRUE;
}

// Does nothing without an application object or a status bar window. The pane keeps this text
// until the next call, so a change of operator does not show by itself.
void CFormChildFrm::ShowOperator() {
    CQxWinApp* app = GetTheApp();
    if (!app || !m_wndStatusBar.GetSafeHwnd()) return;
    CYearFileSession& file = app->GetYearFileSession();
    m_wndStatusBar.SetPaneText(1, "操作：" + file.GetOperatorNo() + "," + file.GetOperatorName());
}

// Works on the main window's menu, not on one owned by this frame, and can be called repeatedly: a
// bar whose first popup starts with the file command is left as it is, so no popup is added twice.
// The closing DrawMenuBar is needed because changes to a menu already on display are not painted
// by themselves.
void CFormChildFrm::RebuildMenuBar() {
    CWnd* main = AfxGetMainWnd();
    CMenu* bar = main ? main->GetMenu() : nullptr;
    if (!bar) return;
    // 1. The first popup tells whether the bar is rebuilt already.
    if (bar->GetMenuItemCount() > 0) {
        if (!(bar->GetMenuState(0, MF_BYPOSITION) & MF_POPUP)) {
            bar->DeleteMenu(0, MF_BYPOSITION);
        } else if (CMenu* first = bar->GetSubMenu(0);
                   first && first->GetMenuItemCount() > 0 && first->GetMenuItemID(0) == kFirstFileCommand) {
            return;
        }
    }
    // 2. The current module's settings in place of the document type's own.
    CQxWinApp* app = GetTheApp();
    CQxDataType* module = app ? app->GetCurrentDataType() : nullptr;
    if (std::unique_ptr<CMenu> settings = module ? module->GetSettingsMenu() : nullptr)
        bar->InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(settings.get()), "设置(&S)");
    bar->DeleteMenu(1, MF_BYPOSITION);
    // 3, 4.
    CMenu document;
    CMenu frame;
    if (!document.LoadMenu(vxres::IDR_DOCUMENT) || !frame.LoadMenu(vxres::IDR_MAINFRAME_MENU)) return;
    // Both popups are inserted at position 0, so they go in reverse: edit first, then file in
    // front of it.
    bar->InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(document.GetSubMenu(1)), "编辑(&E)");
    bar->InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(document.GetSubMenu(0)), "文件(&F)");
    // 5. The view popup toggles this frame's bars.
    CMenu* view = frame.GetSubMenu(2);
    if (view) {
        // The replaced identifiers are those the two bars were created with in CreateToolBar and
        // CreateStatusBar, so they must stay the same constants.
        view->ModifyMenu(vxres::ID_VIEW_TOOL_BAR, MF_BYCOMMAND, kToolBarId, "工具栏(&G)");
        view->ModifyMenu(vxres::ID_VIEW_STATUS, MF_BYCOMMAND, kStatusBarId, "状态栏(&S)");
    }
    // 6.
    bar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view), "查看(&V)");
    // Appending keeps the call order, which leaves help as the last popup.
    bar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(document.GetSubMenu(2)), "窗口(&W)");
    bar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(frame.GetSubMenu(3)), "帮助(&H)");
    // 7.
    main->DrawMenuBar();
}
