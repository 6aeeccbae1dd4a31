/*
 * Turns keys, context menu choices and command ids into calls of virtual operations, so a concrete
 * list overrides operations and not input handling. A key goes through SendIfEnabled, which asks
 * IsCommandEnabled and then sends WM_COMMAND to the list itself, where the message map leads to
 * the operation. InitList has to run before clipboard or print commands, because they use the
 * format and database path it caches. The find dialog and typed letters share one search text,
 * column and row, and m_bPinyinSearch tells which of the two is in force.
 */
#include "ui/QxListCtrl.h"

#include "platform/win/Clipboard.h"
#include "platform/win/ImageList.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApp.h"
#include "res/ListPrintResources.h"
#include "res/ResourceIds.h"
#include "ui/QxCalcDlg.h"
#include "ui/QxDlg.h"

namespace {

// GetKeyState sets the high bit while a key is held, which makes the value negative; the low bit
// is only the toggle state.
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
    // If the window still exists, it must let go of the image lists before they are deleted, or it
    // would draw from freed objects.
    if (GetSafeHwnd()) {
        SetImageList(nullptr, LVSIL_NORMAL);
        SetImageList(nullptr, LVSIL_SMALL);
    }
    delete m_pLargeImages;
    delete m_pSmallImages;
}

// ---- defaults of the operations ----

int CQxListCtrl::GetSelectedTexts(CStringArray& texts) { return GetSelectedListTexts(this, texts); }

BOOL CQxListCtrl::CopyToClipboard(BOOL bCut) {
    CStringArray texts;
    // The call is virtual, so a list that overrides GetSelectedTexts changes what both cut and
    // copy put on the clipboard.
    GetSelectedTexts(texts);
    return WriteListClipboard(this, m_nClipboardFormat, m_strDatabasePath, texts, bCut);
}

int CQxListCtrl::ReadClipboard(CStringArray& texts, BOOL* pbCut) {
    return ReadListClipboard(this, m_nClipboardFormat, texts, pbCut, m_strSourceDatabasePath);
}

void CQxListCtrl::AddMenuItems(CMenu*) {}
BOOL CQxListCtrl::IsCommandAllowed(UINT) { return TRUE; }
// CF_PRIVATEFIRST is 0x200, the same 512 that m_nClipboardFormat starts with.
UINT CQxListCtrl::GetClipboardFormat() { return CF_PRIVATEFIRST; }
// An empty path makes GetPrintKeyOrParent fail, so a list that does not override this cannot
// print.
CString CQxListCtrl::GetDatabasePath() { return CString(); }
int CQxListCtrl::GetColumnFormat(int) { return LVCFMT_LEFT; }
void CQxListCtrl::GetIcons(CUIntArray&) {}

// FALSE sends GetPrintKeyOrParent on to the parent dialog. Either pointer may be null.
BOOL CQxListCtrl::GetPrintKey(int* pnPrintKey, CString* pstrTitle) {
    if (pnPrintKey) *pnPrintKey = 0;
    if (pstrTitle) pstrTitle->Empty();
    return FALSE;
}

BOOL CQxListCtrl::IsCommandEnabled(UINT nID) {
    const BOOL ok = ListCommandCondition(this, nID, m_nClipboardFormat, m_strFindText, [this] { return CanPrint(); });
    // The subclass is asked only after the built-in conditions hold, so it can narrow them but not
    // enable a command they refuse.
    return ok ? IsCommandAllowed(nID) : FALSE;
}

// The empty operations still have message map entries; a list without one of them can return FALSE
// from IsCommandAllowed to keep it off the keys and the menu.
void CQxListCtrl::OnNew() {}
void CQxListCtrl::OnOpen() {}
void CQxListCtrl::OnModify() {}
void CQxListCtrl::OnDelete() {}
void CQxListCtrl::OnCut() { CopyToClipboard(TRUE); }
void CQxListCtrl::OnCopy() { CopyToClipboard(FALSE); }
void CQxListCtrl::OnPaste() {}
void CQxListCtrl::OnMoveUp() {}
void CQxListCtrl::OnMoveDown() {}

void CQxListCtrl::OnSelectAll() { SelectAllListRows(this); }

void CQxListCtrl::OnInvertSelection() { InvertListSelection(this); }

void CQxListCtrl::OnPrintSetup() {
    // This must go to the main window: sent to the list, the same id would come back through
    // CmdPrintSetup and recurse without end.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
}

// ---- preparation and rows ----

void CQxListCtrl::InitList() {
    // The virtual results are stored once, so a list whose path or format changes later has to
    // call InitList again. The constructor could not do this, as overrides are not yet active
    // there.
    m_nClipboardFormat = GetClipboardFormat();
    m_strDatabasePath = GetDatabasePath();
    BuildImageLists();
}

void CQxListCtrl::BuildImageLists() {
    CUIntArray icons;
    GetIcons(icons);
    // A count of 0 leaves m_nIconCount as it was.
    if (const int count = RebuildListImageLists(this, icons, m_pLargeImages, m_pSmallImages)) m_nIconCount = count;
}

void CQxListCtrl::InsertColumns(const CUIntArray& widths, const CStringArray& captions) {
    // The column count kept here is what the find dialog and ColumnAtScreenPoint work with, so
    // columns come before any search.
    m_nColumnCount = InsertListColumns(this, widths, captions, [this](int c) { return GetColumnFormat(c); });
}

int CQxListCtrl::InsertRow(const CStringArray& texts, int nImage) {
    return InsertListRow(this, m_pLargeImages, m_pSmallImages, texts, nImage);
}

// SetExtendedStyle replaces the whole style, so the present bits are merged in first.
void CQxListCtrl::AddExtendedStyle(DWORD bits) { SetExtendedStyle(GetExtendedStyle() | bits); }

int CQxListCtrl::FindRow(const CString& text, BOOL bSorted) { return FindListRow(this, text, bSorted); }

int CQxListCtrl::GetSelectedIndexes(CUIntArray& indexes) {
    indexes.RemoveAll();
    const int count = GetItemCount();
    // Indexes come out ascending; a caller that deletes rows by them has to go from the last to
    // the first, or the later indexes shift.
    for (int i = 0; i < count; ++i)
        if (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) indexes.Add(static_cast<UINT>(i));
    return static_cast<int>(indexes.GetSize());
}

int CQxListCtrl::SelectByTexts(const CStringArray& texts) { return SelectListRowsByTexts(this, texts); }

// ---- find ----

int CQxListCtrl::ColumnAtScreenPoint(CPoint point) { return ListColumnAtScreenPoint(this, point, m_nColumnCount); }

void CQxListCtrl::OnFind() {
    // Leaves typed-letter mode, so that FindNext compares the plain text from the dialog. The
    // screen point is passed only while it belongs to the latest context menu; a key press makes
    // it invalid.
    m_bPinyinSearch = FALSE;
    m_strFindText.Empty();
    if (RunListFindDialog(this, GetParent(), m_bContextValid ? &m_ptContext : nullptr, m_nColumnCount, m_nFindColumn,
                          m_nFindRow, m_strFindText))
        FindNext();
}

void CQxListCtrl::FindNext() {
    // m_nFindRow is both the starting point and the result, so repeated calls walk on. With 5 rows
    // and a last hit in row 3, the order is 4, 0, 1, 2, 3.
    m_nFindRow = FindNextListRow(this, m_nFindColumn, m_nFindRow, m_strFindText, m_bPinyinSearch);
}

// ---- printing ----

BOOL CQxListCtrl::GetPrintKeyOrParent(int* pnPrintKey, CString* pstrTitle) {
    // Tested first, since the print settings are read from that database.
    if (m_strDatabasePath.IsEmpty()) return FALSE;
    if (GetPrintKey(pnPrintKey, pstrTitle)) return TRUE;
    // The cast also gives null when there is no parent or the parent is another kind of window.
    auto* dlg = dynamic_cast<CQxDlg*>(GetParent());
    if (!dlg) return FALSE;
    if (pstrTitle) *pstrTitle = dlg->GetWindowText();
    if (pnPrintKey) *pnPrintKey = static_cast<int>(dlg->GetTemplateID());
    return TRUE;
}

BOOL CQxListCtrl::CanPrint() {
    int key = 0;
    CString title;
    // Runs the same lookup as OnPrint and OnPageSetup and drops the results, so the enabled state
    // agrees with what those two will do.
    return GetPrintKeyOrParent(&key, &title);
}

void CQxListCtrl::OnPrint() {
    int key = 0;
    CString title;
    if (GetPrintKeyOrParent(&key, &title)) PrintListUnderKey(this, key, title, m_strDatabasePath);
}

void CQxListCtrl::OnPageSetup() {
    int key = 0;
    CString title;
    if (GetPrintKeyOrParent(&key, &title)) RunListPageSetup(this, key, title, m_strDatabasePath);
}

// ---- commands without an operation ----

void CQxListCtrl::OnCalculator() {
    CQxCalcDlg dlg(FALSE, CString(), this);
    dlg.DoModal();
}

void CQxListCtrl::OnHelpFinder() { AfxGetApp()->WinHelp(0, HELP_FINDER); }

void CQxListCtrl::OnViewStyle(UINT nID) { SetListViewStyle(this, nID); }

void CQxListCtrl::OnUpdateFind(CCmdUI* pCmdUI) { pCmdUI->Enable(IsCommandEnabled(pCmdUI->m_nID)); }

void CQxListCtrl::OnOpenNotify(NMHDR*, LRESULT* pResult) {
    // Double-click and Enter come here without IsCommandEnabled, so an override of OnOpen must
    // itself cope with no row being selected.
    OnOpen();
    if (pResult) *pResult = 0;
}

void CQxListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (KeyDown(VK_CONTROL))
        UnselectCtrlClickedRow(this, reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem, m_strCtrlClickSelection);
}

// ---- window messages ----

void CQxListCtrl::SendIfEnabled(UINT nID) {
    // Going through WM_COMMAND rather than a direct call lets message map entries of a derived
    // list take effect.
    if (IsCommandEnabled(nID)) SendMessage(WM_COMMAND, nID);
}

void CQxListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // A command started by key must not use the point of an earlier right click.
    m_bContextValid = FALSE;
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    switch (nChar) {
    // The calculator has no enabling condition and is sent directly.
    case VK_F12: SendMessage(WM_COMMAND, vxres::ID_CALCULATOR); break;
    case VK_F3: SendIfEnabled(ID_EDIT_REPEAT); break;
    case VK_DELETE: SendIfEnabled(shift ? ID_EDIT_CUT : vxres::ID_DELETE); break;
    case VK_HOME:
        // Shift is tested first, so Shift+Ctrl+Home pastes.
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
            // Letter keys arrive as upper-case codes whatever the Shift state, so one case per
            // letter is enough.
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
    // The base class gets the key even after a command has run, so Home and the arrows keep their
    // normal effect too.
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQxListCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool letter = nChar < 128 && ((nChar >= 'A' && nChar <= 'Z') || (nChar >= 'a' && nChar <= 'z'));
    if (letter) {
        // The first letter after a dialog search discards the dialog's text and starts a new word.
        if (!m_bPinyinSearch) {
            m_strFindText.Empty();
            m_bPinyinSearch = TRUE;
        }
        // Letters add up: Z then G searches "Z", then "ZG". The second search starts after the row
        // found by the first, which is tried again last.
        m_strFindText += static_cast<char>(nChar);
        m_strFindText.MakeUpper();
        FindNext();
    } else {
        // A digit, a space or another non-letter ends the word, so the next letter starts afresh.
        m_strFindText.Empty();
    }
    CListCtrl::OnChar(nChar, nRepCnt, nFlags);
}

void CQxListCtrl::OnContextMenu(CWnd*, CPoint point) {
    // Kept after the menu closes, so that a find chosen from it can start with the column under
    // the pointer.
    m_ptContext = point;
    m_bContextValid = TRUE;
    ShowCommandMenu(
        vxres::IDR_LIST_CONTEXT, point, this, [this](CMenu* popup) { AddMenuItems(popup); },
        [this](UINT id) { return IsCommandEnabled(id); });
}

void CQxListCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // Records the selection before the base class changes it. OnClick needs this old state and
    // reads it during the base call, since the text is emptied right afterwards.
    if (nFlags & MK_CONTROL) m_strCtrlClickSelection = ListSelectionText(this);
    CListCtrl::OnLButtonDown(nFlags, point);
    m_strCtrlClickSelection.Empty();
}
