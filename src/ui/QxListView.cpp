/*
 * Supplies the default behaviour of a list view and passes most of the list work to helper
 * functions that take the control, so the class mainly holds state and chooses what to pass on.
 * OnInitialUpdate drives the set-up: it copies the clipboard format and database path into
 * members, builds the image lists, then inserts columns and rows through virtual calls a subclass
 * overrides. Menu commands reach small handlers that call the virtual operations, and command
 * updates and the context menu share IsCommandEnabled. Find keeps its text, column and row in
 * members between calls, and a right click leaves its point there for the find dialog.
 */
#include "ui/QxListView.h"

#include "platform/win/ImageList.h"
#include "platform/win/Menu.h"
#include "res/ListPrintResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {

// Menu 300 from its twelfth position: find next, separator, help, calculator,
// separator, print and page setup.
constexpr UINT kFirstRemoved = 11;
// Positions 11 to 17, counted from zero. The count must follow any change to the menu resource,
// since items are removed by position and not by command id.
constexpr int kRemovedCount = 7;

}  // namespace

IMPLEMENT_DYNCREATE(CQxListView, CListView)

BEGIN_MESSAGE_MAP(CQxListView, CListView)
    ON_COMMAND(vxres::ID_NEW, CmdNew)
    ON_COMMAND(vxres::ID_OPEN, CmdOpen)
    ON_COMMAND(vxres::ID_MODIFY, CmdModify)
    ON_COMMAND(vxres::ID_DELETE, CmdDelete)
    ON_COMMAND(vxres::ID_INVERT_SELECTION, CmdInvertSelection)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_EDIT_FIND, CmdFind)
    ON_COMMAND(ID_EDIT_REPEAT, CmdFindNext)
    ON_COMMAND(ID_FILE_PRINT, CmdPrint)
    ON_COMMAND(ID_FILE_PAGE_SETUP, CmdPageSetup)
    ON_COMMAND_RANGE(vxres::ID_VIEW_LARGEICON, vxres::ID_VIEW_DETAILS, OnViewStyle)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_PAGE_SETUP, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPEAT, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(vxres::ID_INVERT_SELECTION, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(vxres::ID_NEW, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(vxres::ID_OPEN, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(vxres::ID_MODIFY, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(vxres::ID_DELETE, OnUpdateCommand)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnOpenNotify)
    ON_NOTIFY_REFLECT(NM_RETURN, OnOpenNotify)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

CQxListView::CQxListView() : m_pLargeImages(new CImageList), m_pSmallImages(new CImageList) {
    // Done at construction, ahead of any use of the context menu and the page setup dialog.
    vxres::InstallListPrintResources();
}

CQxListView::~CQxListView() {
    // The control may outlive this step only without its image lists: they are detached first so
    // that it holds no pointer to lists deleted below. Without a window there is nothing to
    // detach.
    if (GetSafeHwnd()) {
        GetListCtrl().SetImageList(nullptr, LVSIL_NORMAL);
        GetListCtrl().SetImageList(nullptr, LVSIL_SMALL);
    }
    delete m_pLargeImages;
    delete m_pSmallImages;
}

// ---- defaults of the operations ----

void CQxListView::GetColumns(CUIntArray& widths, CStringArray& captions) {
    // Widths and captions run in parallel: entry i of both describes column i, so an override must
    // add the same number to each.
    widths.Add(80);
    widths.Add(150);
    widths.Add(200);
    captions.Add("代码");
    captions.Add("名称");
    captions.Add("地址");
}

void CQxListView::FillRows() {}
void CQxListView::AddMenuItems(CMenu*) {}
void CQxListView::GetIcons(CUIntArray&) {}
int CQxListView::GetColumnFormat(int) { return LVCFMT_LEFT; }
UINT CQxListView::GetClipboardFormat() { return 512; }
// With this empty path CanPrint is FALSE, so OnPrint and OnPageSetup do nothing until a subclass
// gives a path and a print key.
CString CQxListView::GetDatabasePath() { return CString(); }
BOOL CQxListView::IsCommandAllowed(UINT) { return TRUE; }

// Two tests in a row: the state of the list first, then the view's own veto. IsCommandAllowed can
// therefore only narrow what is enabled; returning TRUE there does not enable a command the list
// state rules out.
BOOL CQxListView::IsCommandEnabled(UINT nID) {
    const BOOL ok =
        ListCommandCondition(&GetListCtrl(), nID, m_nClipboardFormat, m_strFindText, [this] { return CanPrint(); });
    return ok ? IsCommandAllowed(nID) : FALSE;
}

// Either pointer may be null. The outputs are cleared even though the answer is FALSE, so a caller
// never reads a stale key or title.
BOOL CQxListView::GetPrintKey(int* pnPrintKey, CString* pstrTitle) {
    if (pnPrintKey) *pnPrintKey = 0;
    if (pstrTitle) pstrTitle->Empty();
    return FALSE;
}

int CQxListView::GetSelectedTexts(CStringArray& texts) { return GetSelectedListTexts(&GetListCtrl(), texts); }

// The texts come from the virtual GetSelectedTexts, so an override of that alone changes what both
// cut and copy place on the clipboard. The database path goes along with them.
BOOL CQxListView::CopyToClipboard(BOOL bCut) {
    CStringArray texts;
    GetSelectedTexts(texts);
    return WriteListClipboard(this, m_nClipboardFormat, m_strDatabasePath, texts, bCut);
}

int CQxListView::ReadClipboard(CStringArray& texts, BOOL* pbCut) {
    return ReadListClipboard(this, m_nClipboardFormat, texts, pbCut, m_strSourceDatabasePath);
}

void CQxListView::OnInvertSelection() { InvertListSelection(&GetListCtrl()); }
void CQxListView::OnCut() { CopyToClipboard(TRUE); }
void CQxListView::OnCopy() { CopyToClipboard(FALSE); }
void CQxListView::OnPaste() {}
void CQxListView::OnNew() {}
// Goes through the virtual OnModify, so a subclass that overrides only OnModify also gets the open
// command, double click and Enter.
void CQxListView::OnOpen() { OnModify(); }
void CQxListView::OnModify() {}
void CQxListView::OnDelete() {}

// The order matters: image lists must exist before FillRows, because InsertRow hands them on, and
// columns must exist before rows have cells to fill. The virtual calls are made here and not in
// the constructor, where overrides of a subclass would not yet be reached.
void CQxListView::OnInitialUpdate() {
    CListView::OnInitialUpdate();
    InitList();
    // The whole type mask is cleared before the report bit is set, because the list styles are
    // values of one field and not independent flags.
    ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    CUIntArray widths;
    CStringArray captions;
    GetColumns(widths, captions);
    InsertColumns(widths, captions);
    FillRows();
}

// ---- the list ----

void CQxListView::InitList() {
    // Format and path are read once and kept. A later change in what the overrides return has no
    // effect until InitList runs again.
    m_nClipboardFormat = GetClipboardFormat();
    m_strDatabasePath = GetDatabasePath();
    CUIntArray icons;
    GetIcons(icons);
    // A count of zero leaves m_nIconCount as it was.
    if (const int count = RebuildListImageLists(&GetListCtrl(), icons, m_pLargeImages, m_pSmallImages))
        m_nIconCount = count;
}

void CQxListView::InsertColumns(const CUIntArray& widths, const CStringArray& captions) {
    m_nColumnCount =
        InsertListColumns(&GetListCtrl(), widths, captions, [this](int c) { return GetColumnFormat(c); });
}

int CQxListView::InsertRow(const CStringArray& texts, int nImage) {
    return InsertListRow(&GetListCtrl(), m_pLargeImages, m_pSmallImages, texts, nImage);
}

int CQxListView::FindItem(const CString& text, BOOL bSorted) { return FindListRow(&GetListCtrl(), text, bSorted); }

int CQxListView::SelectByTexts(const CStringArray& texts) { return SelectListRowsByTexts(&GetListCtrl(), texts); }

void CQxListView::OnFind() {
    // The old text is dropped first, so a search never starts with the previous one. The context
    // point is passed only while m_bContextValid holds, that is after a right click with no key
    // pressed since.
    m_strFindText.Empty();
    if (RunListFindDialog(&GetListCtrl(), GetParent(), m_bContextValid ? &m_ptContext : nullptr, m_nColumnCount,
                          m_nFindColumn, m_nFindRow, m_strFindText))
        FindNext();
}

void CQxListView::FindNext() {
    // m_nFindRow is both the starting row and the result, which is how repeated calls move on
    // through the list.
    m_nFindRow = FindNextListRow(&GetListCtrl(), m_nFindColumn, m_nFindRow, m_strFindText, FALSE);
}

BOOL CQxListView::CanPrint() {
    int key = 0;
    CString title;
    // The path is tested first, so GetPrintKey is not asked at all without a database.
    return !m_strDatabasePath.IsEmpty() && GetPrintKey(&key, &title);
}

void CQxListView::OnPrint() {
    int key = 0;
    CString title;
    // GetPrintKey runs twice, once inside CanPrint, whose key and title are local to it, and once
    // here for the values to use. An override must therefore give the same answer when repeated.
    if (CanPrint() && GetPrintKey(&key, &title)) PrintListUnderKey(&GetListCtrl(), key, title, m_strDatabasePath);
}

void CQxListView::OnPageSetup() {
    int key = 0;
    CString title;
    if (CanPrint() && GetPrintKey(&key, &title)) RunListPageSetup(this, key, title, m_strDatabasePath);
}

// ---- commands and notifications ----

void CQxListView::OnSelectAll() { SelectAllListRows(&GetListCtrl()); }

void CQxListView::OnViewStyle(UINT nID) { SetListViewStyle(&GetListCtrl(), nID); }

// Uses the same test as the context menu, so both show a command in the same state.
void CQxListView::OnUpdateCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsCommandEnabled(pCmdUI->m_nID)); }

void CQxListView::OnOpenNotify(NMHDR*, LRESULT* pResult) {
    OnOpen();
    if (pResult) *pResult = 0;
}

void CQxListView::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    // A negative GetKeyState means the key is down. The selection text used here was taken by
    // OnLButtonDown before the list handled the click.
    if (GetKeyState(VK_CONTROL) < 0)
        UnselectCtrlClickedRow(&GetListCtrl(), reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem,
                               m_strCtrlClickSelection);
}

// ---- window messages ----

void CQxListView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // A key press makes the last right-click point stale, so the next find no longer uses it.
    m_bContextValid = FALSE;
    CListView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQxListView::OnContextMenu(CWnd*, CPoint point) {
    m_ptContext = point;
    m_bContextValid = TRUE;
    ShowCommandMenu(
        vxres::IDR_LIST_CONTEXT, point, this,
        [this](CMenu* popup) {
            // Deleting an item moves the later ones up, so the same position is deleted each time:
            // the first pass removes item 11, the former item 12 then stands at 11, and so on up
            // to 17.
            for (int i = 0; i < kRemovedCount; ++i) popup->DeleteMenu(kFirstRemoved, MF_BYPOSITION);
            // Comes after the removal, so items added by a subclass cannot shift the positions
            // being deleted.
            AddMenuItems(popup);
        },
        [this](UINT id) { return IsCommandEnabled(id); });
}

void CQxListView::OnLButtonDown(UINT nFlags, CPoint point) {
    // Must precede the base call, which changes the selection. The text is kept only during that
    // call and emptied afterwards, so a later click without Ctrl finds no old snapshot.
    if (nFlags & MK_CONTROL) m_strCtrlClickSelection = ListSelectionText(&GetListCtrl());
    CListView::OnLButtonDown(nFlags, point);
    m_strCtrlClickSelection.Empty();
}
