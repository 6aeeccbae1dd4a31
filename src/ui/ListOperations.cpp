/*
 * Works on the control that the caller passes in and keeps no state between calls except one
 * shared blank icon; find column, find row, find text, selection text and image list pointers stay
 * with the caller and travel through the parameters. For copy and paste, GetSelectedListTexts
 * fills the array that WriteListClipboard packs with the database path, and ReadListClipboard
 * hands back the path that OpenPasteSource needs. For searching, RunListFindDialog sets the
 * column, row and text that FindNextListRow then takes, and the row returned there is the start of
 * the next call.
 */
#include "ui/ListOperations.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QImage>

#include "core/db/DbFiles.h"
#include "core/util/ClipboardText.h"
#include "core/util/ListClipboardText.h"
#include "core/util/Pinyin.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ImageList.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/ListView.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/Resources.h"
#include "platform/win/TreeCtrl.h"
#include "platform/win/WinApp.h"
#include "res/ResourceIds.h"
#include "ui/QxFindDlg.h"
#include "ui/QxListPrintJob.h"
#include "ui/QxPageSetupDlg.h"

namespace {

// Serves as state and as mask: passed for both it sets the two bits, passed as the mask with state
// 0 it clears them.
constexpr UINT kSelectFocus = LVIS_SELECTED | LVIS_FOCUSED;

}  // namespace

// ---- the private clipboard text ----

BOOL WriteListClipboard(CWnd* pOwner, UINT nFormat, const CString& databasePath, const CStringArray& texts,
                        BOOL bCut) {
    if (texts.GetSize() < 1) return FALSE;
    return SetClipboardText(ListClipboardText(databasePath, texts, bCut != FALSE), nFormat, pOwner);
}

// Callers must go by the returned count: a text refused for damage has already set the cut flag
// and the source path.
int ReadListClipboard(CWnd* pOwner, UINT nFormat, CStringArray& texts, BOOL* pbCut, CString& sourcePath) {
    texts.RemoveAll();
    CString text;
    if (!GetClipboardText(text, nFormat, pOwner)) return 0;
    bool cut = false;
    CString path;
    ParseListClipboardText(text, texts, cut, path);
    // An empty path marks a text that was not recognised; the caller's flag and path stay as they
    // were.
    if (path.IsEmpty()) return 0;
    if (pbCut) *pbCut = cut;
    sourcePath = path;
    // A damaged character could not be stored: nothing is pasted, and the line is named
    // (the first line of the clipboard's text is the source's path).
    if (const int damaged = FindDamagedTextLine(texts)) {
        texts.RemoveAll();
        AfxMessageBox(DamagedTextLineMessage(damaged + 1, "粘贴"), MB_ICONEXCLAMATION);
        return 0;
    }
    // Cut rows can be pasted only once, so the whole clipboard is emptied. This comes after the
    // damage check, which leaves a refused cut on the clipboard.
    if (cut && OpenClipboard(pOwner)) {
        EmptyClipboard();
        CloseClipboard();
    }
    return static_cast<int>(texts.GetSize());
}

BOOL OpenPasteSource(CDaoDatabase& source, const CString& sourcePath, const CString& targetPath,
                     const CString& cannotOpenMessage, UINT nType) {
    if (sourcePath == targetPath) {
        AfxMessageBox("不能就地粘贴！");
        return FALSE;
    }
    // The file is looked for first, so opening is not even tried on a missing path.
    if (!vx::FileExists(sourcePath.GetString()) || !OpenDatabase(&source, sourcePath)) {
        AfxMessageBox(cannotOpenMessage, nType);
        return FALSE;
    }
    return TRUE;
}

// ---- rows and columns ----

int GetFirstSelectedItem(CListCtrl* pList) { return pList ? pList->GetNextItem(-1, LVNI_SELECTED) : -1; }

int InvertListSelection(CListCtrl* pList) {
    if (!pList) return 0;
    const int n = pList->GetItemCount();
    for (int i = 0; i < n; ++i) {
        // Only the selected bit is masked here, so a row that loses its selection keeps the focus
        // if it had it.
        if (pList->GetItemState(i, LVIS_SELECTED)) pList->SetItemState(i, 0, LVIS_SELECTED);
        else pList->SetItemState(i, kSelectFocus, kSelectFocus);
    }
    return n;
}

void SelectAllListRows(CListCtrl* pList) {
    for (int i = 0; i < pList->GetItemCount(); ++i) pList->SetItemState(i, kSelectFocus, kSelectFocus);
}

// The selection of other rows is left alone; a caller that wants this row alone selected clears
// the rest first, as FindNextListRow does.
void ShowAndSelectRow(CListCtrl* pList, int nRow) {
    pList->EnsureVisible(nRow, FALSE);
    pList->SetItemState(nRow, kSelectFocus, kSelectFocus);
}

// The array is not emptied here; pass an empty one if the result is to be the number of selected
// rows.
int GetSelectedListTexts(CListCtrl* pList, CStringArray& texts) {
    for (int i = 0; i < pList->GetItemCount(); ++i)
        if (pList->GetItemState(i, LVIS_SELECTED)) texts.Add(pList->GetItemText(i, 0));
    return static_cast<int>(texts.GetSize());
}

// With bSorted the rows must already ascend in byte order. For rows "101", "103", "205", the text
// "102" then stops at row 1 and "300" falls back to row 2; unsorted, both give -1.
int FindListRow(CListCtrl* pList, const CString& text, BOOL bSorted) {
    const int n = pList->GetItemCount();
    if (n == 0) return -1;
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i) {
        const CString row = pList->GetItemText(i, 0);
        if (bSorted ? std::strcmp(row.GetString(), text.GetString()) >= 0 : row == text) found = i;
    }
    if (found < 0 && bSorted) found = n - 1;
    if (found < 0) return -1;
    ShowAndSelectRow(pList, found);
    return found;
}

// Each match uses up one entry of a copy, so the caller's array is unchanged and a text given
// twice selects two rows with that text, if there are two. The scan ends early once the copy is
// empty.
int SelectListRowsByTexts(CListCtrl* pList, const CStringArray& texts) {
    CStringArray left;
    left.Copy(texts);
    int matched = 0;
    for (int i = 0; i < pList->GetItemCount() && left.GetSize() > 0; ++i) {
        const CString row = pList->GetItemText(i, 0);
        for (INT_PTR k = 0; k < left.GetSize(); ++k) {
            if (left[k] != row) continue;
            ShowAndSelectRow(pList, i);
            left.RemoveAt(k);
            ++matched;
            break;
        }
    }
    return matched;
}

// The widths decide the number of columns: with three widths and two captions the third column
// gets an empty heading. Subitem i belongs to column i, which is why InsertListRow can put text i
// there.
int InsertListColumns(CListCtrl* pList, const CUIntArray& widths, const CStringArray& captions,
                      const std::function<int(int)>& format) {
    const int count = static_cast<int>(widths.GetSize());
    for (int i = 0; i < count; ++i)
        pList->InsertColumn(i, i < captions.GetSize() ? captions[i].GetString() : "", format(i),
                            static_cast<int>(widths[i]), i);
    return count;
}

int InsertListRow(CListCtrl* pList, CImageList* pLarge, CImageList* pSmall, const CStringArray& texts, int nImage) {
    // Attached once: attaching again would refresh every row's icon for each new row.
    if (pList->GetImageList(LVSIL_NORMAL) != pLarge) pList->SetImageList(pLarge, LVSIL_NORMAL);
    // The image lists are attached even when there are no texts and no row is added.
    if (pList->GetImageList(LVSIL_SMALL) != pSmall) pList->SetImageList(pSmall, LVSIL_SMALL);
    if (texts.GetSize() == 0) return 0;
    LVITEM item;
    // Without LVIF_IMAGE the control ignores iImage, so a negative image number does no harm.
    item.mask = LVIF_TEXT | LVIF_STATE | (nImage >= 0 ? LVIF_IMAGE : 0);
    item.iItem = pList->GetItemCount();
    item.pszText = texts[0].GetString();
    item.iImage = nImage;
    // State image 1 is the unchecked box in a list with check boxes. The mask covers only the
    // state image bits, so the new row is neither selected nor focused by this.
    item.state = INDEXTOSTATEIMAGEMASK(1);
    item.stateMask = LVIS_STATEIMAGEMASK;
    // A list that sorts itself may place the row elsewhere than asked, so the other texts go to
    // the row returned.
    const int row = pList->InsertItem(&item);
    if (row < 0) return -1;
    for (INT_PTR i = 1; i < texts.GetSize(); ++i) pList->SetItemText(row, static_cast<int>(i), texts[i]);
    return static_cast<int>(texts.GetSize());
}

HICON LoadListIcon(UINT id) {
    if (HICON icon = AfxGetApp()->LoadIcon(id)) return icon;
    // Made on first need and held until the program ends; the handle is shared by every caller and
    // must not be destroyed by them.
    static const std::shared_ptr<VxIcon> blank = [] {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return vx::win::MakeIcon(image);
    }();
    return blank.get();
}

// Both pointers must be null or come from new, since the old lists are deleted here and the caller
// owns the new ones. Icon i becomes image i in both lists.
int RebuildListImageLists(CListCtrl* pList, const CUIntArray& icons, CImageList*& pLarge, CImageList*& pSmall) {
    if (icons.GetSize() < 1) return 0;
    const int count = static_cast<int>(icons.GetSize());
    auto* large = new CImageList;
    auto* small = new CImageList;
    large->Create(32, 32, ILC_MASK, count, count);
    small->Create(16, 16, ILC_MASK, count, count);
    for (INT_PTR i = 0; i < icons.GetSize(); ++i) {
        HICON icon = LoadListIcon(icons[i]);
        large->Add(icon);
        small->Add(icon);
    }
    // The new lists are attached before the old ones are deleted, so the control never refers to a
    // deleted list. With null pointers, a control that has no image list yet gets the new ones
    // too.
    if (pList->GetSafeHwnd()) {
        if (pList->GetImageList(LVSIL_NORMAL) == pLarge) pList->SetImageList(large, LVSIL_NORMAL);
        if (pList->GetImageList(LVSIL_SMALL) == pSmall) pList->SetImageList(small, LVSIL_SMALL);
    }
    delete pLarge;
    delete pSmall;
    pLarge = large;
    pSmall = small;
    return count;
}

int ListColumnAtScreenPoint(CListCtrl* pList, CPoint point, int nColumns) {
    pList->ScreenToClient(&point);
    CPoint origin(0, 0);
    // The left edge of row 0 carries the horizontal scroll; without a row it counts as 0. With
    // widths 100, 80 and 60 and an origin of -50, client x 60 becomes 110, past the first edge at
    // 100 but before 180, so column 1.
    if (!pList->GetItemPosition(0, &origin)) origin.x = 0;
    const int x = point.x - origin.x;
    int right = 0;
    for (int c = 0; c < nColumns; ++c) {
        right += pList->GetColumnWidth(c);
        if (right > x) return c;
    }
    return 0;
}

// The find column and row are changed even when the dialog is cancelled; only the text waits for
// OK.
BOOL RunListFindDialog(CListCtrl* pList, CWnd* pOwner, const CPoint* pContext, int nColumns, int& nFindColumn,
                       int& nFindRow, CString& findText) {
    if (pContext) nFindColumn = ListColumnAtScreenPoint(pList, *pContext, nColumns);
    const int first = GetFirstSelectedItem(pList);
    nFindRow = first < 0 ? 0 : first;
    CQxFindDlg dlg(nFindColumn, pOwner);
    if (dlg.DoModal() != IDOK) return FALSE;
    findText = dlg.m_strText;
    return TRUE;
}

// With 5 rows and a find row of 3 the order is 4, 0, 1, 2, 3. The remainder also brings back a
// find row left beyond the end after rows were removed.
int FindNextListRow(CListCtrl* pList, int nColumn, int nFindRow, const CString& findText, BOOL bPinyin) {
    const int n = pList->GetItemCount();
    if (n == 0) return nFindRow;
    for (int k = 1; k <= n; ++k) {
        const int row = (nFindRow + k) % n;
        CString text = pList->GetItemText(row, nColumn);
        // Only the row text is converted, so the search text must itself be typed as initials.
        if (bPinyin) text = ToPinyinInitials(text);
        if (text.Find(findText) < 0) continue;
        // Index -1 addresses all rows, so the hit ends up as the only selected one.
        pList->SetItemState(-1, 0, kSelectFocus);
        ShowAndSelectRow(pList, row);
        return row;
    }
    AfxMessageBox("没有查找到含 “" + findText + "”的项！", MB_OK);
    return nFindRow;
}

// Rows 2 and 12 give ",2,12,". The commas on both sides keep a search for ",1," from matching
// inside 12.
CString ListSelectionText(CListCtrl* pList) {
    CString text = ",";
    for (int i = 0; i < pList->GetItemCount(); ++i)
        if (pList->GetItemState(i, LVIS_SELECTED)) text += FormatString("%d,", i);
    return text;
}

// Expects the click to have been handled already: a row that the control itself unselected is left
// alone by the first test.
void UnselectCtrlClickedRow(CListCtrl* pList, int nRow, const CString& selectionBefore) {
    if (nRow < 0 || !pList->GetItemState(nRow, LVIS_SELECTED)) return;
    if (selectionBefore.Find(FormatString(",%d,", nRow)) >= 0) pList->SetItemState(nRow, 0, LVIS_SELECTED);
}

// Stricter than ListCommandCondition, which allows open and modify with several rows selected and
// also allows cut.
BOOL RecordListCommandAllowed(CListCtrl* pList, UINT nID, UINT nClipboardFormat) {
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY: return pList->GetSelectedCount() == 1;
    case vxres::ID_DELETE:
    case ID_EDIT_COPY: return pList->GetSelectedCount() >= 1;
    case ID_EDIT_CUT: return FALSE;
    case ID_EDIT_PASTE: return IsClipboardFormatAvailable(nClipboardFormat);
    default: return TRUE;
    }
}

// canPrint is called only for page setup and print, so it must hold a function whenever those
// commands are tested.
BOOL ListCommandCondition(CListCtrl* pList, UINT nID, UINT nClipboardFormat, const CString& findText,
                          const std::function<BOOL()>& canPrint) {
    const int rows = pList->GetItemCount();
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_MODIFY:
    case vxres::ID_DELETE:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: return pList->GetSelectedCount() > 0;
    case vxres::ID_MOVE_DOWN: return pList->GetSelectedCount() == 1;
    case vxres::ID_INVERT_SELECTION:
    case ID_EDIT_SELECT_ALL: return rows > 0 && !(pList->GetStyle() & LVS_SINGLESEL);
    case ID_FILE_PAGE_SETUP:
    case ID_FILE_PRINT: return canPrint();
    case ID_EDIT_PASTE: return IsClipboardFormatAvailable(nClipboardFormat);
    case ID_EDIT_REPEAT: return !findText.IsEmpty() && rows > 0;
    case ID_EDIT_FIND: return rows > 0;
    default: return TRUE;
    }
}

// The command must be one of the four view commands, because it indexes the table directly: 43010
// gives index 2, LVS_LIST. The old type bits are cleared first, as LVS_ICON is zero and could not
// replace them by being added.
void SetListViewStyle(CListCtrl* pList, UINT nID) {
    static const DWORD kStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    pList->ModifyStyle(LVS_TYPEMASK, kStyles[nID - vxres::ID_VIEW_LARGEICON]);
}

// ---- menus ----

namespace {

// A menu asked for from the keyboard (the Menu key, Shift+F10) comes with the point (-1, -1):
// it opens under the focused item of a list or the selected item of a tree, at the window's
// top-left corner when there is none in view, and not at the corner of the screen.
CPoint KeyboardMenuPoint(CWnd* pOwner) {
    CListCtrl* list = dynamic_cast<CListCtrl*>(pOwner);
    if (auto* view = dynamic_cast<CListView*>(pOwner)) list = &view->GetListCtrl();
    // Item rectangles are relative to the list inside a list view, so the conversion to screen
    // coordinates must use that same window.
    CWnd* window = list ? list : pOwner;
    CRect item;
    bool found = false;
    if (list) {
        int i = list->GetNextItem(-1, LVNI_FOCUSED);
        if (i < 0) i = list->GetNextItem(-1, LVNI_SELECTED);
        found = i >= 0 && list->GetItemRect(i, &item, LVIR_LABEL);
    } else if (auto* tree = dynamic_cast<CTreeCtrl*>(pOwner)) {
        HTREEITEM selected = tree->GetSelectedItem();
        found = selected && tree->GetItemRect(selected, &item, TRUE);
    }
    CRect client;
    window->GetClientRect(&client);
    CPoint point = client.TopLeft();
    // The point is kept inside the client area: in one 300 high, an item with left -20, top 280
    // and bottom 310 gives (0, 299).
    if (found && item.top >= client.top && item.top < client.bottom)
        point = CPoint(std::max(item.left, client.left), std::min(item.bottom, client.bottom - 1));
    window->ClientToScreen(&point);
    return point;
}

}  // namespace

void ShowCommandMenu(UINT nMenuID, CPoint point, CWnd* pOwner, const std::function<void(CMenu*)>& prepare,
                     const std::function<BOOL(UINT)>& enabled) {
    CMenu menu;
    if (!menu.LoadMenu(nMenuID)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // Runs before the greying loop, so positions that it adds or removes are taken into account.
    prepare(popup);
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(i));
        // Separators have the id 0 and submenus -1; neither is a command to test.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        popup->EnableMenuItem(i, MF_BYPOSITION | (enabled(id) ? MF_ENABLED : MF_GRAYED));
    }
    if (point == CPoint(-1, -1) && pOwner) point = KeyboardMenuPoint(pOwner);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, pOwner);
    menu.DestroyMenu();
}

// ---- printing ----

void PrintListUnderKey(CListCtrl* pList, int nKey, const CString& title, const CString& databasePath) {
    CQxListPrintJob job;
    job.m_Set.m_nPrintKey = nKey;
    job.m_Set.m_strTitle = title;
    job.m_pList = pList;
    // The job owns the database, which therefore stays open while Print runs. If it cannot be
    // opened, nothing is printed.
    if (!OpenDatabase(&job.m_Database, databasePath)) return;
    job.Print(ID_FILE_PRINT);
}

void RunListPageSetup(CWnd* pParent, int nKey, const CString& title, const CString& databasePath) {
    CQxPageSetupDlg dlg(pParent);
    dlg.m_Set.m_nPrintKey = nKey;
    dlg.m_Set.m_strTitle = title;
    // The dialog does not appear when the database cannot be opened.
    if (!OpenDatabase(&dlg.m_Database, databasePath)) return;
    dlg.DoModal();
}
