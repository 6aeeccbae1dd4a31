/*
 * Builds the window around a report's views and routes commands from its bars. OnCreate installs
 * the resources, lets the base class set up the client area, and then makes the status bar, the
 * report bar and the format bar in that order, giving up at the first failure. Command routing
 * asks the base class first and turns to the application only for ids found on one of the two
 * toolbars. During long saves the document reports its progress through the static ShowProgress.
 */
#include "report/designer/ui/QxbbChildFrm.h"

#include <QWidget>

#include <cstring>
#include <iterator>

#include "platform/base/RuntimeClass.h"
#include "platform/win/CmdUI.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/MDIFrameWnd.h"
#include "platform/win/View.h"
#include "platform/win/WinApp.h"
#include "report/designer/ui/QxbbView.h"
#include "res/ReportViewResources.h"
#include "ui/QxFontDlg.h"

namespace {

// The format bar's buttons after loading: command, style, image or width.
struct FormatButton {
    UINT id;
    UINT style;
    int imageOrWidth;
};
constexpr UINT kGap = CBbFormatBar::kFaceList;  // the separators carry the face list's id
// The order is fixed by CreateLists, which puts the lists on entries 0, 2 and 27. Adding or
// removing an entry before one of them means changing its index there. For a separator the third
// value is a width in pixels, which reserves the room a list covers; for the other styles it is an
// image index.
const FormatButton kFormatButtons[] = {
    {CBbFormatBar::kFaceList, TBBS_SEPARATOR, 110}, {kGap, TBBS_SEPARATOR, 10},
    {CBbFormatBar::kSizeList, TBBS_SEPARATOR, 47},  {kGap, TBBS_SEPARATOR, 10},
    {32787, TBBS_CHECKBOX, 0},  {43308, TBBS_CHECKBOX, 1},  {43309, TBBS_CHECKBOX, 2},  {kGap, TBBS_SEPARATOR, 10},
    {43310, TBBS_CHECKBOX, 3},  {43311, TBBS_CHECKBOX, 4},  {43312, TBBS_CHECKBOX, 5},  {43327, TBBS_CHECKBOX, 6},
    {kGap, TBBS_SEPARATOR, 10}, {43328, TBBS_CHECKBOX, 7},  {43329, TBBS_CHECKBOX, 8},  {43330, TBBS_CHECKBOX, 9},
    {43331, TBBS_CHECKBOX, 10}, {kGap, TBBS_SEPARATOR, 10}, {43332, TBBS_CHECKBOX, 11}, {43334, TBBS_CHECKBOX, 12},
    {43333, TBBS_CHECKBOX, 13}, {43335, TBBS_CHECKBOX, 14}, {kGap, TBBS_SEPARATOR, 10}, {43336, TBBS_BUTTON, 15},
    {43337, TBBS_BUTTON, 16},   {43338, TBBS_BUTTON, 17},   {kGap, TBBS_SEPARATOR, 10},
    {CBbFormatBar::kZoomList, TBBS_SEPARATOR, 55},
};

// CreateStatusBar addresses these by position: 0 is the message pane, 2 is resized and 3, the caps
// lock pane, serves as the measure for it.
const UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};

constexpr DWORD kBarStyle = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr int kDroppedHeight = 200;

}  // namespace

// ---- the format bar ----

CBbFormatBar::~CBbFormatBar() = default;

BOOL CBbFormatBar::CreateLists() {
    // The widths must be set before the lists are made, because each list takes its place from its
    // separator's rectangle. The loop stops at the shorter of the table and the loaded bar.
    for (int i = 0; i < static_cast<int>(std::size(kFormatButtons)) && i < GetCount(); ++i)
        SetButtonInfo(i, kFormatButtons[i].id, kFormatButtons[i].style, kFormatButtons[i].imageOrWidth);
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfPitchAndFamily = 0x20;  // a face without serifs
    std::strcpy(lf.lfFaceName, "宋体");
    m_font.CreateFontIndirect(&lf);
    // The Ming face's figures are thin and small beside its characters: the size and zoom
    // lists show theirs in the sans face, a pixel larger, so that they read as the names do.
    lf.lfHeight = 13;
    std::strcpy(lf.lfFaceName, "黑体");
    m_figureFont.CreateFontIndirect(&lf);
    // Makes one list over the separator at the given index and hands it to the bar's member. The
    // rectangle runs from 3 to 203, so 200 pixels are left for the dropped list. A failure returns
    // false, and the chain of && below then makes no further list.
    const auto make = [&](std::unique_ptr<CComboBox>& list, int index, UINT id, DWORD style, CFont& font) {
        CRect place;
        GetItemRect(index, &place);
        place.top = 3;
        place.bottom = kDroppedHeight + 3;
        list = std::make_unique<CComboBox>();
        if (!list->Create(style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, place, this, id)) return false;
        list->SetFont(&font);
        // The rectangle's height is the dropped list's; the box itself keeps its own height.
        if (QWidget* box = list->GetWidget()) box->resize(place.Width(), box->sizeHint().height());
        return true;
    };
    return make(m_pFaces, 0, kFaceList, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, m_font) &&
           make(m_pSizes, 2, kSizeList, CBS_DROPDOWN | WS_VSCROLL, m_figureFont) &&
           make(m_pZooms, 27, kZoomList, CBS_DROPDOWNLIST | WS_VSCROLL, m_figureFont);
}

// ---- the frame ----

IMPLEMENT_DYNCREATE(CQxbbChildFrm, CQxChildFrm)

BEGIN_MESSAGE_MAP(CQxbbChildFrm, CQxChildFrm)
    ON_COMMAND(CBbFormatBar::kBarId, OnFormatBar)
    ON_UPDATE_COMMAND_UI(CBbFormatBar::kBarId, OnUpdateFormatBar)
END_MESSAGE_MAP()

CQxbbChildFrm::CQxbbChildFrm() { m_nResourceID = vxres::IDR_REPORT_FRAME; }
CQxbbChildFrm::~CQxbbChildFrm() = default;

// The resources come first because the bars and the accelerators are loaded from them. Returning
// -1 makes the creation of the window fail.
int CQxbbChildFrm::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    vxres::InstallReportViewResources();
    if (CQxChildFrm::OnCreate(lpCreateStruct) == -1) return -1;
    if (!CreateStatusBar() || !CreateReportBar() || !CreateFormatBar()) return -1;
    LoadAccelTable(vxres::IDR_REPORT_FRAME);
    return 0;
}

// With a view class in the context the splitter creates the first view itself; without one the
// base class decides what fills the client area.
BOOL CQxbbChildFrm::OnCreateClient(CCreateContext* pContext) {
    if (!pContext || !pContext->m_pNewViewClass) return CQxChildFrm::OnCreateClient(pContext);
    return m_wndSplitter.CreateDynamic(this, 2, 2, CSize(1, 1), pContext);
}

// Id 0 is excluded because it is ID_SEPARATOR, not a command. The handle tests matter since a
// command can be asked about while the bars are still being created or after creation failed.
BOOL CQxbbChildFrm::IsBarCommand(UINT nID) const {
    return nID != 0 && ((m_wndToolBar.GetSafeHwnd() && m_wndToolBar.CommandToIndex(nID) >= 0) ||
                        (m_pFormatBar && m_pFormatBar->GetSafeHwnd() && m_pFormatBar->CommandToIndex(nID) >= 0));
}

// The base class goes first, so a handler nearer to the report wins over the application's.
// HasCommandHandler follows the same path and has to be changed together with this one, or a
// button's state would no longer agree with what its click does.
BOOL CQxbbChildFrm::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CQxChildFrm::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    CWinApp* app = AfxGetApp();
    return IsBarCommand(nID) && app && app->OnCmdMsg(nID, nCode, pExtra);
}

BOOL CQxbbChildFrm::HasCommandHandler(UINT nID) const {
    if (CQxChildFrm::HasCommandHandler(nID)) return TRUE;
    CWinApp* app = AfxGetApp();
    return IsBarCommand(nID) && app && app->HasCommandHandler(nID);
}

BOOL CQxbbChildFrm::CreateStatusBar() {
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return FALSE;
    UINT id = 0, style = 0;
    int width = 0, caps = 0;
    m_wndStatusBar.GetPaneInfo(0, id, style, width);
    m_wndStatusBar.SetPaneInfo(0, id, SBPS_STRETCH, width);
    m_wndStatusBar.GetPaneInfo(3, id, style, caps);
    m_wndStatusBar.GetPaneInfo(2, id, style, width);
    // Pane 2 gets two and a half times the width of the caps lock pane, so it follows the font.
    // Multiplying before dividing keeps the half: 21 gives 105 / 2 = 52, whereas 5 / 2 first would
    // give 42.
    m_wndStatusBar.SetPaneInfo(2, id, SBPS_NORMAL, caps * 5 / 2);
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    return TRUE;
}

BOOL CQxbbChildFrm::CreateReportBar() {
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | kBarStyle,
                               CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(vxres::IDR_REPORT_FRAME))
        return FALSE;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | kBarStyle);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // This enables docking for the frame itself. CreateFormatBar depends on it and only enables
    // its own bar, so the report bar has to be made first.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return TRUE;
}

BOOL CQxbbChildFrm::CreateFormatBar() {
    m_pFormatBar = std::make_unique<CBbFormatBar>();
    CBbFormatBar& bar = *m_pFormatBar;
    // The || chain fixes the order: the window, then its buttons, then the lists that are placed
    // by those buttons.
    if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | kBarStyle,
                      CRect(0, 0, 0, 0), CBbFormatBar::kBarId) ||
        !bar.LoadToolBar(vxres::IDR_REPORT_FORMAT) || !bar.CreateLists())
        return FALSE;
    bar.SetBarStyle(bar.GetBarStyle() | kBarStyle);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&bar);
    return TRUE;
}

// The menu command and the bar share one id, which is why the frame's standard show, hide and
// check mark handling works here unchanged.
void CQxbbChildFrm::OnFormatBar() { OnBarCheck(CBbFormatBar::kBarId); }

void CQxbbChildFrm::OnUpdateFormatBar(CCmdUI* pCmdUI) { OnUpdateControlBarMenu(pCmdUI); }

// Being static, it can be handed to the saving code as a plain callback without tying that code to
// a frame.
void CQxbbChildFrm::ShowProgress(const CString& text) {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    auto* frame = main ? dynamic_cast<CQxbbChildFrm*>(main->MDIGetActive()) : nullptr;
    if (!frame || !frame->m_wndStatusBar.GetSafeHwnd()) return;
    // The empty text ends the progress: the pane shows the idle prompt again.
    if (text.IsEmpty()) frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    else frame->m_wndStatusBar.SetPaneText(0, text);
    frame->m_wndStatusBar.UpdateWindow();
}
