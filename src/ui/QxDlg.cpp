/*
 * Gives dialogs their icon, background picture, Enter handling and context menu. OnInitDialog
 * looks for a picture file named after the program and the template; once m_picture has bits,
 * OnEraseBkgnd paints it and OnCtlColor makes controls blend in, otherwise both leave the work to
 * CDialog. Enter is redirected to its own command, so OnEnterKey decides between moving the focus
 * and OK. Subclasses steer closing and the context menu through small virtual hooks whose defaults
 * allow everything and add nothing.
 */
#include "ui/QxDlg.h"

#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolders.h"
#include "platform/win/DC.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApp.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

namespace {
// One runner shared by all dialogs; until it is installed the calculator command does nothing.
CQxDlg::CalculatorRunner g_calculator = nullptr;

// The program path less its extension; empty when the path is too short to have one.
CString ProgramStem() {
    // Cuts a fixed four characters, enough for an extension such as ".exe"; the shortest path
    // accepted, "a.exe", gives "a".
    CString p = GetExePath();
    if (p.GetLength() < 5) return CString();
    return p.Left(p.GetLength() - 4);
}
}  // namespace

BEGIN_MESSAGE_MAP(CQxDlg, CDialog)
    ON_COMMAND(CQxDlg::kEnterCommand, OnEnterKey)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(vxres::ID_CALCULATOR, OnCalculator)
    ON_COMMAND(vxres::ID_CHANGE_BACKGROUND, OnChangeBackground)
    ON_COMMAND(ID_HELP, OnHelpFinder)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CQxDlg, CDialog)

CQxDlg::CQxDlg() : CQxDlg(0, nullptr, 128) {}

CQxDlg::CQxDlg(UINT nIDTemplate, CWnd* pParentWnd, UINT nIconID) : CDialog(nIDTemplate, pParentWnd), m_nIconID(nIconID) {
    vxres::InstallResources();
    // OnCtlColor hands out this null brush so that a control's background is left unpainted and
    // the picture shows through.
    m_transparentBrush.CreateStockObject(NULL_BRUSH);
    m_hIcon = AfxGetApp()->LoadIcon(nIconID);
}

CQxDlg::~CQxDlg() {
    // The window goes while this object's members still exist. OnDestroy then frees the brush and
    // clears the pointer, which makes the delete below harmless.
    if (GetSafeHwnd()) DestroyWindow();
    delete m_pControlBrush;
    m_pControlBrush = nullptr;
}

void CQxDlg::SetCalculatorRunner(CalculatorRunner runner) { g_calculator = runner; }

CString CQxDlg::OwnBackgroundFile(UINT nIDTemplate) {
    CString stem = ProgramStem();
    if (stem.IsEmpty()) return CString();
    CString t;
    // For C:\App\Prog.exe and template 827 this gives C:\App\Prog_Dlg827.bmp.
    t.Format("%s_Dlg%u.bmp", stem.GetString(), nIDTemplate);
    return t;
}

CString CQxDlg::FindBackgroundFile(UINT nIDTemplate) {
    CString stem = ProgramStem();
    if (stem.IsEmpty()) return CString();
    CString own = OwnBackgroundFile(nIDTemplate);
    if (GetFileAttributes(own) != INVALID_FILE_ATTRIBUTES) return own;
    CString shared;
    shared.Format("%s_Dlg.bmp", stem.GetString());
    if (GetFileAttributes(shared) != INVALID_FILE_ATTRIBUTES) return shared;
    return CString();
}

BOOL CQxDlg::LoadBackground(LPCTSTR lpszPath, int nPictureMode) {
    // The mode is kept even when loading fails; painting depends on HasBits, not on the mode.
    m_nPictureMode = nPictureMode;
    return m_picture.LoadFile(lpszPath);
}

BOOL CQxDlg::CanCloseOK() { return TRUE; }
void CQxDlg::AddContextMenuItems(CMenu*) {}
BOOL CQxDlg::IsContextCommandEnabled(UINT) { return TRUE; }

void CQxDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CQxDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // TRUE sets the large icon, FALSE the small one.
    SendMessage(WM_SETICON, TRUE, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, FALSE, reinterpret_cast<LPARAM>(m_hIcon));
    // From here on Enter raises kEnterCommand instead of IDOK; without this OnEnterKey would not
    // be reached by the key.
    SendMessage(DM_SETDEFID, kEnterCommand);
    CString file = FindBackgroundFile(m_nIDTemplate);
    if (!file.IsEmpty()) LoadBackground(file, 1);
    return TRUE;
}

void CQxDlg::OnEnterKey() {
    CWnd* focus = GetFocus();
    // Enter on the OK button itself still means OK, even while Enter otherwise moves the focus.
    bool okHasFocus = focus && IsChild(focus) && focus->GetDlgCtrlID() == IDOK;
    if (m_bEnterMovesFocus && !okHasFocus) SendMessage(WM_NEXTDLGCTL, 0, 0);
    else OnOK();
}

void CQxDlg::OnOK() {
    // Moves the control contents into the members first, so CanCloseOK judges what the user has
    // just typed.
    UpdateData(TRUE);
    if (CanCloseOK()) CDialog::OnOK();
}

void CQxDlg::OnCalculator() {
    if (g_calculator) g_calculator(this);
}

void CQxDlg::OnChangeBackground() {
    // The chosen picture is copied under this template's own name, so FindBackgroundFile prefers
    // it over the shared one the next time the dialog opens.
    CString target = OwnBackgroundFile(m_nIDTemplate);
    if (target.IsEmpty()) return;
    CFileDialog dlg(TRUE, "bmp", target, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "位图文件(*.bmp)|*.bmp||", this);
    dlg.SetTitle("选择对话框背景图案");
    dlg.SetOkText("&S.选定");
    if (dlg.DoModal() != IDOK) return;
    CString chosen = dlg.GetPathName();
    // The dialog's own file was chosen again, so there is nothing to copy.
    if (chosen.CompareNoCase(target) == 0) return;
    if (!CopyFile(chosen, target, FALSE)) {
        AfxMessageBox("拷贝文件失败！", MB_OK | MB_ICONERROR);
        return;
    }
    LoadBackground(target, 1);
    Invalidate(TRUE);
    ApplyChildColors();
}

void CQxDlg::OnHelpFinder() { AfxGetApp()->WinHelp(0, HELP_FINDER); }

BOOL CQxDlg::OnHelpInfo(HELPINFO* pHelpInfo) {
    if (pHelpInfo && pHelpInfo->dwContextId) AfxGetApp()->WinHelp(pHelpInfo->dwContextId, HELP_CONTEXTPOPUP);
    return FALSE;
}

BOOL CQxDlg::OnEraseBkgnd(CDC* pDC) {
    if (!m_picture.HasBits()) return CDialog::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    const int w = m_picture.GetWidth(), h = m_picture.GetHeight();
    // Stretching covers the whole client area and needs no erasing beneath. Centring may leave
    // margins, so the base erases first: a picture 100 wide in a client 400 wide starts at x 150.
    // Other modes tile, and the size test there matters because a step of 0 would never end the
    // loops.
    if (m_nPictureMode == 1) {
        m_picture.DrawStretched(pDC, 0, 0, rc.Width(), rc.Height());
    } else if (m_nPictureMode == 2) {
        CDialog::OnEraseBkgnd(pDC);
        m_picture.DrawAt(pDC, (rc.Width() - w) / 2, (rc.Height() - h) / 2);
    } else if (w > 0 && h > 0) {
        for (int y = 0; y < rc.Height(); y += h)
            for (int x = 0; x < rc.Width(); x += w) m_picture.DrawAt(pDC, x, y);
    }
    return TRUE;
}

CBrush* CQxDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (!m_picture.HasBits() || !pWnd) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    CString cls = pWnd->GetClassName().Left(255);
    // Windows also sends the static colour message for read-only and disabled edit boxes, which is
    // why "Edit" is handled further down.
    bool applies = nCtlColor == CTLCOLOR_BTN || (nCtlColor == CTLCOLOR_STATIC && cls != "msctls_trackbar32");
    if (!applies) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const int id = pWnd->GetDlgCtrlID();
    const DWORD style = pWnd->GetStyle();
    // The id of a label without its own number may come back as -1 or as 0xFFFF, so both are
    // accepted.
    bool plainLabel = cls == "Static" && (id == -1 || id == 0xFFFF) && !(style & 0x1000) && !(style & 0x000E);
    if ((cls != "Edit" && cls != "Static") || plainLabel) {
        pDC->SetBkMode(TRANSPARENT);
        return &m_transparentBrush;
    }
    // Edit boxes and the remaining statics get a solid brush in the colour found at their corner.
    // Their text can change, and with a null brush the new text would be drawn over the old.
    COLORREF under = pDC->GetPixel(1, 1);
    // The dialog owns this single brush: each such request replaces it, and OnDestroy or the
    // destructor frees the last one.
    delete m_pControlBrush;
    m_pControlBrush = new CBrush(under);
    pDC->SetBkMode(TRANSPARENT);
    return m_pControlBrush;
}

void CQxDlg::OnContextMenu(CWnd* pWnd, CPoint point) {
    CRect client;
    GetClientRect(&client);
    // The click point is in screen coordinates, so the client rectangle is converted to match;
    // clicks outside it, such as on the title bar, go to the base.
    ClientToScreen(&client);
    if (!client.PtInRect(point)) {
        CDialog::OnContextMenu(pWnd, point);
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(vxres::IDR_DLG_CONTEXT)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // The subclass adds its items before the count is taken, so they too are enabled or greyed
    // through IsContextCommandEnabled.
    AddContextMenuItems(popup);
    const UINT count = popup->GetMenuItemCount();
    for (UINT pos = 0; pos < count; ++pos) {
        UINT id = popup->GetMenuItemID(static_cast<int>(pos));
        popup->EnableMenuItem(pos, MF_BYPOSITION | (IsContextCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

void CQxDlg::OnDestroy() {
    CDialog::OnDestroy();
    delete m_pControlBrush;
    m_pControlBrush = nullptr;
}

void CQxDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    // Centres a 32-pixel icon, rounding up: a client width of 37 gives (37 - 32 + 1) / 2 = 3.
    dc.DrawIcon((rc.Width() - 32 + 1) / 2, (rc.Height() - 32 + 1) / 2, m_hIcon);
}

LRESULT CQxDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The icon shown while a minimised dialog is dragged.
    if (message == WM_QUERYDRAGICON) return reinterpret_cast<LRESULT>(m_hIcon);
    return CDialog::DefWindowProc(message, wParam, lParam);
}
