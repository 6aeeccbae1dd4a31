/*
 * Keeps a folder path in step between an edit field and a tree whose levels are filled on demand.
 * Selecting or expanding an item loads its children, and selecting one with a path also copies
 * that path into the field. On OK the field's text is what gets checked, so a typed path needs no
 * matching tree item.
 */
#include "ui/QxFolderDlg.h"

#include "core/util/FileNames.h"
#include "platform/base/FileSystem.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/Shell.h"
#include "platform/win/System.h"
#include "res/ResourceIds.h"

BEGIN_MESSAGE_MAP(CQxFolderDlg, CQxDlg)
    ON_NOTIFY(TVN_ITEMEXPANDING, vxres::IDC_FOLDER_TREE, OnItemExpanding)
    ON_NOTIFY(TVN_SELCHANGED, vxres::IDC_FOLDER_TREE, OnSelChanged)
    ON_NOTIFY(NM_RCLICK, vxres::IDC_FOLDER_TREE, OnRightClick)
    ON_NOTIFY(TVN_DELETEITEM, vxres::IDC_FOLDER_TREE, OnDeleteItem)
END_MESSAGE_MAP()

CQxFolderDlg::CQxFolderDlg(LPCTSTR lpszFolder, CWnd* pParent)
    : CQxDlg(vxres::IDD_FOLDER, pParent, 128), m_strFolder(lpszFolder ? lpszFolder : "") {
    m_bEnterMovesFocus = FALSE;
}

CQxFolderDlg::~CQxFolderDlg() {
    // The window has to go while this class and m_tree still exist: destroying the tree raises
    // TVN_DELETEITEM, and OnDeleteItem frees the item records through m_tree.
    if (GetSafeHwnd()) DestroyWindow();
}

void CQxFolderDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Text(pDX, vxres::IDC_FOLDER_EDIT, m_strFolder);
    DDX_Control(pDX, vxres::IDC_FOLDER_TREE, m_tree);
}

BOOL CQxFolderDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    // Selecting the root below runs OnSelChanged, which may overwrite m_strFolder and the field;
    // the caller's folder is put back afterwards.
    CString kept = m_strFolder;
    m_tree.AttachImageList();
    m_tree.FillRoots();
    if (HTREEITEM root = m_tree.GetRootItem()) {
        m_tree.FillLevel(root);
        m_tree.Expand(root, TVE_EXPAND);
        m_tree.SelectItem(root);
    }
    m_strFolder = kept;
    SetDlgItemText(vxres::IDC_FOLDER_EDIT, m_strFolder);
    return TRUE;
}

void CQxFolderDlg::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    if (nm->action != TVE_EXPAND) return;
    HTREEITEM h = nm->itemNew.hItem;
    // Fills a level once. Items that were expanded before or already have children are skipped,
    // otherwise their children would appear twice.
    if (!(m_tree.GetItemState(h, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) && !m_tree.GetChildItem(h)) m_tree.FillLevel(h);
}

void CQxFolderDlg::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    HTREEITEM h = nm->itemNew.hItem;
    if (!h) return;
    CString path = m_tree.PathOf(h);
    // Items without a path leave the last folder in the field.
    if (!path.IsEmpty()) {
        m_strFolder = path;
        SetDlgItemText(vxres::IDC_FOLDER_EDIT, path);
    }
    if (m_tree.ItemHasChildren(h) && !m_tree.GetChildItem(h) &&
        !(m_tree.GetItemState(h, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)) {
        m_tree.FillLevel(h);
        // No expansion took place here, so the flag is set by hand. It keeps OnItemExpanding and a
        // later selection from reading the level again, even when it turned out empty.
        m_tree.SetItemState(h, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
    }
}

namespace {
// Command of the folder menu, and the result codes its failures report.
constexpr UINT kOpenFolderCommand = 1;
constexpr unsigned long kFailed = 0x80004005UL;
// Wraps a shell error code as a Win32 HRESULT: code 2 becomes 0x80070002.
unsigned long ResultOfShellError(INT_PTR code) { return 0x80070000UL | (static_cast<unsigned long>(code) & 0xFFFF); }
}  // namespace

void CQxFolderDlg::OnRightClick(NMHDR*, LRESULT* pResult) {
    *pResult = 1;
    CPoint screen;
    // NM_RCLICK carries no position, so the cursor is asked. The screen point is kept for the
    // menu, and a client copy serves the hit test.
    GetCursorPos(&screen);
    CPoint pt = screen;
    m_tree.ScreenToClient(&pt);
    UINT flags = 0;
    HTREEITEM h = m_tree.HitTest(pt, &flags);
    if (!h) return;
    m_tree.SelectItem(h);
    // A click on the expand button or beside the text also hits the item; it selects the item but
    // opens no menu.
    if (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) ShowItemMenu(h, screen);
}

void CQxFolderDlg::ShowItemMenu(HTREEITEM hItem, CPoint point) {
    CString path = m_tree.PathOf(hItem);
    CString msg;
    if (path.IsEmpty()) {
        msg.Format("GetUIObjectOf failed! hr=%lx", kFailed);
        AfxMessageBox(msg, MB_OK);
        return;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kOpenFolderCommand, "打开(&O)");
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed,
    // instead of posting WM_COMMAND.
    UINT cmd = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    menu.DestroyMenu();
    if (cmd != kOpenFolderCommand) return;
    INT_PTR r = ShellExecute(this, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success with values above 32.
    if (r <= 32) {
        msg.Format("InvokeCommand failed. hr=%lx", ResultOfShellError(r));
        AfxMessageBox(msg, MB_OK);
    }
}

void CQxFolderDlg::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    // Runs for each item the tree removes, which makes this the place where the record behind
    // lParam is released.
    m_tree.FreeItemRecord(nm->itemOld.lParam);
    *pResult = 0;
}

BOOL CQxFolderDlg::CanCloseOK() {
    CString text;
    GetDlgItemText(vxres::IDC_FOLDER_EDIT, text);
    if (text.IsEmpty()) {
        AfxMessageBox("没有指定文件夹名！", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    CFileNameCheck check(text);
    check.CheckExists();
    if (check.GetStatus() != CFileNameCheck::kValid) {
        CString msg;
        check.GetStatusText(msg);
        AfxMessageBox(msg, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // Existence is tested after the name check, so creation is offered for valid names alone.
    // Answering No still accepts the name, so callers can receive a folder that does not exist.
    if (vx::FolderExists(text)) return TRUE;
    CString question;
    question.Format("文件夹“%s”不存在，要创建它吗？", text.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        CFileNameCheck maker;
        maker.MakeFolder(text);
    }
    return TRUE;
}
