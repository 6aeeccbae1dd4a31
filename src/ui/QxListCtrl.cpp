#include "ui/QxListCtrl.h"

#include <algorithm>
#include <cstring>

#include "core/db/DbFiles.h"
#include "core/util/ClipboardText.h"
#include "core/util/Pinyin.h"
#include "core/util/TextHelpers.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ImageList.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/WinApp.h"
#include "res/ListPrintResources.h"
#include "res/ResourceIds.h"
#include "ui/QxCalcDlg.h"
#include "ui/QxDlg.h"
#include "ui/QxFindDlg.h"
#include "ui/QxListPrintJob.h"
#include "ui/QxPageSetupDlg.h"

namespace {

constexpr const char* kCopyTag = "复制";
constexpr const char* kCutTag = "剪切";
constexpr int kTagBytes = 4;

bool KeyDown(int vk) { return CWnd::GetKeyState(vk) < 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CQxListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CQxListCtrl, CListCtrl)
    ON_COMMAND(vxres::ID_NEW, CmdNew)
    ON_COMMAND(vxres::ID_OPEN, CmdOpen)
    ON_COMMAND(vxres::ID_MODIFY, CmdModify)
    ON_COMMAND(vxres::ID_DELETE, CmdDelete)
    ON_COMMAND(ID_EDIT_CUT, CmdCut)
    ON_COMMAND(ID_EDIT_COPY, CmdCopy)
    ON_COMMAND(ID_EDIT_PASTE, CmdPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, CmdSelectAll)
    ON_COMMAND(vxres::ID_INVERT_SELECTION, CmdInvertSelection)
    ON_COMMAND(vxres::ID_MOVE_UP, CmdMoveUp)
    ON_COMMAND(vxres::ID_MOVE_DOWN, CmdMoveDown)
    ON_COMMAND(ID_FILE_PRINT, CmdPrint)
    ON_COMMAND(ID_FILE_PAGE_SETUP, CmdPageSetup)
    ON_COMMAND(ID_FILE_PRINT_SETUP, CmdPrintSetup)
    ON_COMMAND(vxres::ID_CALCULATOR, OnCalculator)
    ON_COMMAND(ID_HELP, OnHelpFinder)
    ON_COMMAND(ID_EDIT_FIND, CmdFind)
    ON_COMMAND(ID_EDIT_REPEAT, CmdFindNext)
    ON_COMMAND_RANGE(vxres::ID_VIEW_LARGEICON, vxres::ID_VIEW_DETAILS, OnViewStyle)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateFind)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPEAT, OnUpdateFind)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnOpenNotify)
    ON_NOTIFY_REFLECT(NM_RETURN, OnOpenNotify)
END_MESSAGE_MAP()

CQxListCtrl::CQxListCtrl() : m_pLargeImages(new CImageList), m_pSmallImages(new CImageList) {
    vxres::InstallListPrintResources();
}

CQxListCtrl::~CQxListCtrl() {
    if (GetSafeHwnd()) {
        SetImageList(nullptr, LVSIL_NORMAL);
        SetImageList(nullptr, LVSIL_SMALL);
    }
    delete m_pLargeImages;
    delete m_pSmallImages;
}

// ---- defaults of the operations ----

int CQxListCtrl::GetSelectedTexts(CStringArray& texts) {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_SELECTED)) texts.Add(GetItemText(i, 0));
    return static_cast<int>(texts.GetSize());
}

BOOL CQxListCtrl::CopyToClipboard(BOOL bCut) {
    CStringArray texts;
    if (GetSelectedTexts(texts) < 1) return FALSE;
    CString text = bCut ? kCutTag : kCopyTag;
    text += m_strDatabasePath + "\n";
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) text += texts[i] + "\n";
    return SetClipboardText(text, m_nClipboardFormat, this);
}

int CQxListCtrl::ReadClipboard(CStringArray& texts, BOOL* pbCut) {
    texts.RemoveAll();
    CString text;
    if (!GetClipboardText(text, m_nClipboardFormat, this)) return 0;
    const CString tag = text.Left(kTagBytes);
    BOOL cut = FALSE;
    if (tag == kCopyTag) cut = FALSE;
    else if (tag == kCutTag) cut = TRUE;
    else return 0;
    if (pbCut) *pbCut = cut;
    CString rest = text.Mid(kTagBytes);
    const int lineEnd = rest.Find('\n');
    if (lineEnd <= 1) return 0;
    m_strSourceDatabasePath = rest.Left(lineEnd);
    rest = rest.Mid(lineEnd + 1);
    for (int at = rest.Find('\n'); at >= 0; at = rest.Find('\n')) {
        texts.Add(rest.Left(at));
        rest = rest.Mid(at + 1);
    }
    if (cut && OpenClipboard(this)) {
        EmptyClipboard();
        CloseClipboard();
    }
    return static_cast<int>(texts.GetSize());
}

void CQxListCtrl::AddMenuItems(CMenu*) {}
BOOL CQxListCtrl::IsCommandAllowed(UINT) { return TRUE; }
UINT CQxListCtrl::GetClipboardFormat() { return CF_PRIVATEFIRST; }
CString CQxListCtrl::GetDatabasePath() { return CString(); }
int CQxListCtrl::GetColumnFormat(int) { return LVCFMT_LEFT; }
void CQxListCtrl::GetIcons(CUIntArray&) {}

BOOL CQxListCtrl::GetPrintKey(int* pnPrintKey, CString* pstrTitle) {
    if (pnPrintKey) *pnPrintKey = 0;
    if (pstrTitle) pstrTitle->Empty();
    return FALSE;
}

BOOL CQxListCtrl::IsCommandEnabled(UINT nID) {
    const int rows = GetItemCount();
    BOOL ok = TRUE;
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY:
    case vxres::ID_DELETE:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: ok = GetSelectedCount() > 0; break;
    case vxres::ID_MOVE_DOWN: ok = GetSelectedCount() == 1; break;
    case vxres::ID_INVERT_SELECTION:
    case ID_EDIT_SELECT_ALL: ok = rows > 0 && !(GetStyle() & LVS_SINGLESEL); break;
    case ID_FILE_PAGE_SETUP:
    case ID_FILE_PRINT: ok = CanPrint(); break;
    case ID_EDIT_PASTE: ok = IsClipboardFormatAvailable(m_nClipboardFormat); break;
    case ID_EDIT_REPEAT: ok = !m_strFindText.IsEmpty() && rows > 0; break;
    case ID_EDIT_FIND: ok = rows > 0; break;
    default: break;
    }
    return ok ? IsCommandAllowed(nID) : FALSE;
}

void CQxListCtrl::OnNew() {}
void CQxListCtrl::OnOpen() {}
void CQxListCtrl::OnModify() {}
void CQxListCtrl::OnDelete() {}
void CQxListCtrl::OnCut() { CopyToClipboard(TRUE); }
void CQxListCtrl::OnCopy() { CopyToClipboard(FALSE); }
void CQxListCtrl::OnPaste() {}
void CQxListCtrl::OnMoveUp() {}
void CQxListCtrl::OnMoveDown() {}

void CQxListCtrl::OnSelectAll() {
    for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CQxListCtrl::OnInvertSelection() { InvertListSelection(this); }

void CQxListCtrl::OnPrintSetup() {
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
}

// ---- preparation and rows ----

void CQxListCtrl::InitList() {
    m_nClipboardFormat = GetClipboardFormat();
    m_strDatabasePath = GetDatabasePath();
    BuildImageLists();
}

void CQxListCtrl::BuildImageLists() {
    CUIntArray icons;
    GetIcons(icons);
    if (icons.GetSize() < 1) return;
    m_nIconCount = static_cast<int>(icons.GetSize());
    auto* large = new CImageList;
    auto* small = new CImageList;
    large->Create(32, 32, ILC_MASK, m_nIconCount, m_nIconCount);
    small->Create(16, 16, ILC_MASK, m_nIconCount, m_nIconCount);
    for (INT_PTR i = 0; i < icons.GetSize(); ++i) {
        HICON icon = AfxGetApp()->LoadIcon(icons[i]);
        large->Add(icon);
        small->Add(icon);
    }
    if (GetSafeHwnd()) {
        if (GetImageList(LVSIL_NORMAL) == m_pLargeImages) SetImageList(large, LVSIL_NORMAL);
        if (GetImageList(LVSIL_SMALL) == m_pSmallImages) SetImageList(small, LVSIL_SMALL);
    }
    delete m_pLargeImages;
    delete m_pSmallImages;
    m_pLargeImages = large;
    m_pSmallImages = small;
}

void CQxListCtrl::InsertColumns(const CUIntArray& widths, const CStringArray& captions) {
    m_nColumnCount = static_cast<int>(widths.GetSize());
    for (int i = 0; i < m_nColumnCount; ++i)
        InsertColumn(i, i < captions.GetSize() ? captions[i].GetString() : "", GetColumnFormat(i),
                     static_cast<int>(widths[i]), i);
}

int CQxListCtrl::InsertRow(const CStringArray& texts, int nImage) {
    // Attached once: attaching again would refresh every row's icon for each new row.
    if (GetImageList(LVSIL_NORMAL) != m_pLargeImages) SetImageList(m_pLargeImages, LVSIL_NORMAL);
    if (GetImageList(LVSIL_SMALL) != m_pSmallImages) SetImageList(m_pSmallImages, LVSIL_SMALL);
    if (texts.GetSize() == 0) return 0;
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_STATE | (nImage >= 0 ? LVIF_IMAGE : 0);
    item.iItem = GetItemCount();
    item.pszText = texts[0].GetString();
    item.iImage = nImage;
    item.state = INDEXTOSTATEIMAGEMASK(1);
    item.stateMask = LVIS_STATEIMAGEMASK;
    const int row = InsertItem(&item);
    if (row < 0) return -1;
    for (INT_PTR i = 1; i < texts.GetSize(); ++i) SetItemText(row, static_cast<int>(i), texts[i]);
    return static_cast<int>(texts.GetSize());
}

void CQxListCtrl::AddExtendedStyle(DWORD bits) { SetExtendedStyle(GetExtendedStyle() | bits); }

int CQxListCtrl::FindRow(const CString& text, BOOL bSorted) {
    const int n = GetItemCount();
    if (n == 0) return -1;
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i) {
        const CString row = GetItemText(i, 0);
        if (bSorted ? std::strcmp(row.GetString(), text.GetString()) >= 0 : row == text) found = i;
    }
    if (found < 0 && bSorted) found = n - 1;
    if (found < 0) return -1;
    EnsureVisible(found, FALSE);
    SetItemState(found, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return found;
}

int CQxListCtrl::SelectByTexts(const CStringArray& texts) {
    CStringArray left;
    left.Copy(texts);
    int matched = 0;
    for (int i = 0; i < GetItemCount() && left.GetSize() > 0; ++i) {
        const CString row = GetItemText(i, 0);
        for (INT_PTR k = 0; k < left.GetSize(); ++k) {
            if (left[k] != row) continue;
            EnsureVisible(i, FALSE);
            SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            left.RemoveAt(k);
            ++matched;
            break;
        }
    }
    return matched;
}

// ---- find ----

int CQxListCtrl::ColumnAtScreenPoint(CPoint point) {
    ScreenToClient(&point);
    CPoint origin(0, 0);
    if (!GetItemPosition(0, &origin)) origin.x = 0;
    const int x = point.x - origin.x;
    int right = 0;
    for (int c = 0; c < m_nColumnCount; ++c) {
        right += GetColumnWidth(c);
        if (right > x) return c;
    }
    return 0;
}

void CQxListCtrl::OnFind() {
    m_bPinyinSearch = FALSE;
    m_strFindText.Empty();
    if (m_bContextValid) m_nFindColumn = ColumnAtScreenPoint(m_ptContext);
    const int first = GetFirstSelectedItem(this);
    m_nFindRow = first < 0 ? 0 : first;
    CQxFindDlg dlg(m_nFindColumn, GetParent());
    if (dlg.DoModal() != IDOK) return;
    m_strFindText = dlg.m_strText;
    FindNext();
}

void CQxListCtrl::FindNext() {
    const int n = GetItemCount();
    if (n == 0) return;
    for (int k = 1; k <= n; ++k) {
        const int row = (m_nFindRow + k) % n;
        CString text = GetItemText(row, m_nFindColumn);
        if (m_bPinyinSearch) text = ToPinyinInitials(text);
        if (text.Find(m_strFindText) < 0) continue;
        m_nFindRow = row;
        SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(row, FALSE);
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    AfxMessageBox("没有查找到含 “" + m_strFindText + "”的项！", MB_OK);
}

// ---- printing ----

BOOL CQxListCtrl::GetPrintKeyOrParent(int* pnPrintKey, CString* pstrTitle) {
    if (m_strDatabasePath.IsEmpty()) return FALSE;
    if (GetPrintKey(pnPrintKey, pstrTitle)) return TRUE;
    auto* dlg = dynamic_cast<CQxDlg*>(GetParent());
    if (!dlg) return FALSE;
    if (pstrTitle) *pstrTitle = dlg->GetWindowText();
    if (pnPrintKey) *pnPrintKey = static_cast<int>(dlg->GetTemplateID());
    return TRUE;
}

BOOL CQxListCtrl::CanPrint() {
    int key = 0;
    CString title;
    return GetPrintKeyOrParent(&key, &title);
}

void CQxListCtrl::OnPrint() {
    CQxListPrintJob job;
    if (!GetPrintKeyOrParent(&job.m_Set.m_nPrintKey, &job.m_Set.m_strTitle)) return;
    job.m_pList = this;
    if (!OpenDatabase(&job.m_Database, m_strDatabasePath)) return;
    job.Print(ID_FILE_PRINT);
}

void CQxListCtrl::OnPageSetup() {
    CQxPageSetupDlg dlg(this);
    if (!GetPrintKeyOrParent(&dlg.m_Set.m_nPrintKey, &dlg.m_Set.m_strTitle)) return;
    if (!OpenDatabase(&dlg.m_Database, m_strDatabasePath)) return;
    dlg.DoModal();
}

// ---- commands without an operation ----

void CQxListCtrl::OnCalculator() {
    CQxCalcDlg dlg(FALSE, CString(), this);
    dlg.DoModal();
}

void CQxListCtrl::OnHelpFinder() { AfxGetApp()->WinHelp(0, HELP_FINDER); }

void CQxListCtrl::OnViewStyle(UINT nID) {
    static const DWORD kStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    ModifyStyle(LVS_TYPEMASK, kStyles[nID - vxres::ID_VIEW_LARGEICON]);
}

void CQxListCtrl::OnUpdateFind(CCmdUI* pCmdUI) { pCmdUI->Enable(IsCommandEnabled(pCmdUI->m_nID)); }

void CQxListCtrl::OnOpenNotify(NMHDR*, LRESULT* pResult) {
    OnOpen();
    if (pResult) *pResult = 0;
}

void CQxListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (!KeyDown(VK_CONTROL)) return;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    if (row < 0 || !GetItemState(row, LVIS_SELECTED)) return;
    if (m_strCtrlClickSelection.Find(FormatString(",%d,", row)) >= 0) SetItemState(row, 0, LVIS_SELECTED);
}

// ---- window messages ----

void CQxListCtrl::SendIfEnabled(UINT nID) {
    if (IsCommandEnabled(nID)) SendMessage(WM_COMMAND, nID);
}

void CQxListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    m_bContextValid = FALSE;
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    switch (nChar) {
    case VK_F12: SendMessage(WM_COMMAND, vxres::ID_CALCULATOR); break;
    case VK_F3: SendIfEnabled(ID_EDIT_REPEAT); break;
    case VK_DELETE: SendIfEnabled(shift ? ID_EDIT_CUT : vxres::ID_DELETE); break;
    case VK_HOME:
        if (shift) SendIfEnabled(ID_EDIT_PASTE);
        else if (ctrl) SendIfEnabled(ID_EDIT_COPY);
        break;
    case VK_LEFT:
        if (!ctrl) SendIfEnabled(vxres::ID_MOVE_UP);
        break;
    case VK_RIGHT:
        if (!ctrl) SendIfEnabled(vxres::ID_MOVE_DOWN);
        break;
    default:
        if (ctrl) {
            switch (nChar) {
            case 'A': SendIfEnabled(ID_EDIT_SELECT_ALL); break;
            case 'C': SendIfEnabled(ID_EDIT_COPY); break;
            case 'F': SendIfEnabled(ID_EDIT_FIND); break;
            case 'M': SendIfEnabled(vxres::ID_MODIFY); break;
            case 'N': SendIfEnabled(vxres::ID_NEW); break;
            case 'O': SendIfEnabled(vxres::ID_OPEN); break;
            case 'P': SendIfEnabled(ID_FILE_PRINT); break;
            case 'R': SendIfEnabled(vxres::ID_INVERT_SELECTION); break;
            case 'V': SendIfEnabled(ID_EDIT_PASTE); break;
            case 'X': SendIfEnabled(ID_EDIT_CUT); break;
            default: break;
            }
        }
        break;
    }
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQxListCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool letter = nChar < 128 && ((nChar >= 'A' && nChar <= 'Z') || (nChar >= 'a' && nChar <= 'z'));
    if (letter) {
        if (!m_bPinyinSearch) {
            m_strFindText.Empty();
            m_bPinyinSearch = TRUE;
        }
        m_strFindText += static_cast<char>(nChar);
        m_strFindText.MakeUpper();
        FindNext();
    } else {
        m_strFindText.Empty();
    }
    CListCtrl::OnChar(nChar, nRepCnt, nFlags);
}

void CQxListCtrl::OnContextMenu(CWnd*, CPoint point) {
    m_ptContext = point;
    m_bContextValid = TRUE;
    CMenu menu;
    if (!menu.LoadMenu(vxres::IDR_LIST_CONTEXT)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    AddMenuItems(popup);
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(i));
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        popup->EnableMenuItem(i, MF_BYPOSITION | (IsCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

void CQxListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    if (nFlags & MK_CONTROL) {
        m_strCtrlClickSelection = ",";
        for (int i = 0; i < GetItemCount(); ++i)
            if (GetItemState(i, LVIS_SELECTED)) m_strCtrlClickSelection += FormatString("%d,", i);
    }
    CListCtrl::OnLButtonDown(nFlags, point);
    m_strCtrlClickSelection.Empty();
}

// ---- shared helpers ----

int GetFirstSelectedItem(CListCtrl* pList) { return pList ? pList->GetNextItem(-1, LVNI_SELECTED) : -1; }

int InvertListSelection(CListCtrl* pList) {
    if (!pList) return 0;
    const int n = pList->GetItemCount();
    for (int i = 0; i < n; ++i) {
        if (pList->GetItemState(i, LVIS_SELECTED)) pList->SetItemState(i, 0, LVIS_SELECTED);
        else pList->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return n;
}
