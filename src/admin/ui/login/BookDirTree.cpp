/*
 * Shows the data root as a tree holding only folders that lead to a year file, and turns the
 * selected item back into a file path. FillFolder builds the branches and Refill wraps it,
 * carrying the open folders and the selection over the rebuild. The member m_path links the parts:
 * it holds the item texts from the root down to the selection, for SelectPath to find again and
 * for BuildFilePath to join. Year items show a label instead of a file name, so the real name is
 * looked up on disk when needed. Commands that act on year files are passed to the log-in dialog
 * and do nothing under any other parent.
 */
#include "admin/ui/login/BookDirTree.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "admin/ui/YearFileScan.h"
#include "admin/ui/login/LogInDlg.h"
#include "app/YearFileName.h"
#include "platform/base/FileFind.h"
#include "platform/base/FileSystem.h"
#include "platform/win/ImageList.h"
#include "platform/win/Menu.h"
#include "res/AdminResources.h"
#include "res/ResourceIds.h"
#include "ui/QxWaitDlg.h"

namespace {

// These are positions in the image list and must match the order in which GetIconIds adds the
// icons.
constexpr int kRootImage = 0;
constexpr int kFolderImage = 1;
constexpr int kOpenFolderImage = 2;
constexpr int kYearImage = 3;
constexpr const char* kYearSuffix = " 年";

// Compares raw bytes and not by locale, so names beginning with a Chinese character come after
// ASCII names; four-digit years come out in numeric order.
bool ByBytes(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; }

// The parent as the log-in dialog, or null.
CLogInDlg* LogInParent(CWnd* tree) { return dynamic_cast<CLogInDlg*>(tree->GetParent()); }

}  // namespace

IMPLEMENT_DYNAMIC(CBookDirTree, CQxTreeCtrl)

BEGIN_MESSAGE_MAP(CBookDirTree, CQxTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, OnItemExpanded)
    ON_COMMAND(CBookDirTree::kRefreshCommand, OnRefresh)
    ON_COMMAND(CBookDirTree::kFindCommand, OnFind)
END_MESSAGE_MAP()

CBookDirTree::CBookDirTree() { vxres::InstallAdminResources(); }

CBookDirTree::~CBookDirTree() = default;

// The leading :: is needed: without it the call would find this member and recurse without end.
BOOL CBookDirTree::IsYearFileName(const CString& name, const CString& dataExtension) {
    return ::IsYearFileName(name, dataExtension);
}

CString CBookDirTree::YearLabel(const CString& year) { return year + kYearSuffix; }

// Both lists get the same icons, so an item looks alike whichever list is in use.
void CBookDirTree::GetIconIds(CUIntArray& first, CUIntArray& second) {
    for (UINT id : {vxres::IDI_DATA_ROOT, vxres::IDI_FOLDER_CLOSED, vxres::IDI_FOLDER_OPEN, vxres::IDI_YEAR_FILE}) {
        first.Add(id);
        second.Add(id);
    }
}

// The Cut entry serves as the insertion point for both new entries, so it may be deleted only
// after them. Each goes directly before Cut, which leaves refresh above search.
void CBookDirTree::AddMenuItems(CMenu* pPopup) {
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kFindCommand, "搜索 ...");
    for (UINT id : {static_cast<UINT>(ID_EDIT_CUT), static_cast<UINT>(ID_EDIT_COPY),
                    static_cast<UINT>(ID_EDIT_PASTE), vxres::ID_MODIFY})
        pPopup->DeleteMenu(id, MF_BYCOMMAND);
}

// Nothing is allowed unless the parent is a dialog. Open and delete need a selected item whose
// year file exists at this moment; asking also refreshes m_path from the selection.
BOOL CBookDirTree::IsCommandAllowed(UINT nID) {
    if (!dynamic_cast<CDialog*>(GetParent())) return FALSE;
    switch (nID) {
    case vxres::ID_OPEN:
    case vxres::ID_DELETE: {
        CString path;
        return GetSelectedFilePath(path);
    }
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return FALSE;
    default: return TRUE;
    }
}

void CBookDirTree::OnNew() {
    if (CLogInDlg* dlg = LogInParent(this)) dlg->OnNewYearFile();
}

void CBookDirTree::OnDelete() {
    if (CLogInDlg* dlg = LogInParent(this)) dlg->DeleteYearFile();
}

void CBookDirTree::OnFind() {
    if (CLogInDlg* dlg = LogInParent(this)) dlg->OnSearch();
}

void CBookDirTree::OnOpen() {
    if (CLogInDlg* dlg = LogInParent(this)) dlg->OpenSelected();
}

void CBookDirTree::OnRefresh() {
    CQxWaitDlg wait;
    // The selection must be recorded before Refill, which deletes the items and afterwards selects
    // by m_path.
    GetItemPath(m_path);
    Refill();
    SetFocus();
}

void CBookDirTree::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    HTREEITEM item = nm ? nm->itemNew.hItem : nullptr;
    // The root keeps its own icon; other items switch between the open and the closed folder by
    // their state after the change.
    if (!item || item == GetRootItem()) return;
    const int image = GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED ? kOpenFolderImage : kFolderImage;
    SetItemImage(item, image, image);
}

void CBookDirTree::Refill() {
    CQxWaitDlg wait;
    CStringArray expanded;
    // The open folders are read from the items themselves, so this must come before
    // DeleteAllItems.
    CollectExpanded(expanded);
    // The selection changes while the items go, and its handlers may reuse the path array.
    CStringArray path;
    path.Copy(m_path);
    DeleteAllItems();
    SetImageList(m_pFirstImages, TVSIL_NORMAL);
    // The root item's text is the whole root folder path, which lets BuildFilePath use the first
    // part of m_path as it stands.
    HTREEITEM root = InsertItem(m_strRootFolder, kRootImage, kRootImage, TVI_ROOT);
    FillFolder(m_strRootFolder, root);
    ReExpand(root, expanded);
    m_path.Copy(path);
    SelectPath(root);
}

// Adds the years and subfolders of one folder and returns whether a year file lies in it or
// anywhere below. A missing or empty folder gives FALSE. If A holds only B and B holds a 2023
// file, B returns TRUE and so does A, and both stay; a sibling C without year files is removed
// again.
BOOL CBookDirTree::FillFolder(const CString& folder, HTREEITEM hParent) {
    const CString ext = YearDataExtension();
    std::vector<std::pair<CString, CString>> folders;  // name, path
    std::vector<CString> years;
    CFileFind found;
    for (BOOL more = found.FindFile(JoinFolderPath(folder, "*.*")); more;) {
        more = found.FindNextFile();
        if (found.IsDots()) continue;
        if (found.IsDirectory()) {
            // Reparse points are left out because a junction to a folder further up would make the
            // recursion endless.
            if (!found.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
                folders.emplace_back(found.GetFileName(), found.GetFilePath());
        } else if (IsYearFileName(found.GetFileName(), ext)) {
            // The item shows only these four characters, so files that share them give a single
            // entry.
            const CString year = found.GetFileName().Left(4);
            if (std::find(years.begin(), years.end(), year) == years.end()) years.push_back(year);
        }
    }
    // The search is finished and closed before any subfolder is entered, so the recursion holds
    // one search open at a time, whatever the depth.
    found.Close();
    std::sort(years.begin(), years.end(), ByBytes);
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return ByBytes(a.first, b.first); });
    BOOL any = FALSE;
    for (const CString& year : years) {
        InsertItem(YearLabel(year), kYearImage, kYearImage, hParent);
        any = TRUE;
    }
    for (const auto& [name, path] : folders) {
        // The item has to exist before the recursion, since the children need a parent to hang on;
        // it is deleted when nothing was found below.
        HTREEITEM item = InsertItem(name, kFolderImage, kFolderImage, hParent);
        if (FillFolder(path, item)) any = TRUE;
        else DeleteItem(item);
    }
    return any;
}

// Records only the folders directly below the root, by their text, because item handles do not
// outlive the rebuild. Deeper open folders are not recorded.
void CBookDirTree::CollectExpanded(CStringArray& texts) const {
    texts.RemoveAll();
    HTREEITEM root = GetRootItem();
    if (!root) return;
    for (HTREEITEM h = GetChildItem(root); h; h = GetNextSiblingItem(h))
        if (GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED) texts.Add(GetItemText(h));
}

void CBookDirTree::ReExpand(HTREEITEM hRoot, const CStringArray& texts) {
    Expand(hRoot, TVE_EXPAND);
    for (HTREEITEM h = GetChildItem(hRoot); h; h = GetNextSiblingItem(h)) {
        const CString text = GetItemText(h);
        for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
            if (text.CompareNoCase(texts[i]) != 0) continue;
            // The icon is set here directly, so it does not depend on an expand notification being
            // sent.
            SetItemImage(h, kOpenFolderImage, kOpenFolderImage);
            Expand(h, TVE_EXPAND);
            break;
        }
    }
}

// Follows m_path one level at a time and selects the deepest item that still exists. If the file
// of root, A, "2023 年" has been deleted, folder A is selected, or the root when A went with it. An
// empty path selects nothing.
void CBookDirTree::SelectPath(HTREEITEM hRoot) {
    HTREEITEM level = hRoot, chosen = nullptr;
    for (INT_PTR i = 0; i < m_path.GetSize() && level; ++i) {
        HTREEITEM match = nullptr;
        for (HTREEITEM h = level; h; h = GetNextSiblingItem(h)) {
            if (GetItemText(h).CompareNoCase(m_path[i]) == 0) {
                match = h;
                break;
            }
        }
        if (!match) break;
        chosen = match;
        level = GetChildItem(match);
    }
    if (chosen) SelectItem(chosen);
}

// Joins the parts of m_path into a path. Only the last part can be a year, and only with four
// digits followed by exactly the suffix; the same text higher up is taken as a folder name. The
// suffix length is measured in bytes, as GetLength counts them.
void CBookDirTree::BuildFilePath(CString& path) const {
    path.Empty();
    const INT_PTR n = m_path.GetSize();
    const int suffix = static_cast<int>(std::strlen(kYearSuffix));
    for (INT_PTR i = 0; i < n; ++i) {
        const CString& text = m_path[i];
        const bool year = i == n - 1 && i > 0 && text.GetLength() == 4 + suffix && text.Right(suffix) == kYearSuffix &&
                          text.Left(4).SpanIncluding("0123456789").GetLength() == 4;
        if (i == 0) path = text;
        else if (!year) path = JoinFolderPath(path, text);
        else path = RealYearFilePath(path, text.Left(4));
    }
}

// Tries the plain name first and searches the folder only when that fails, for instance because
// the extension is spelled in other letter case. When nothing fits, the plain name is returned,
// and callers must test that it exists.
CString CBookDirTree::RealYearFilePath(const CString& folder, const CString& year) {
    const CString ext = YearDataExtension();
    const CString named = JoinFolderPath(folder, year + "." + ext);
    if (vx::FileExists(named)) return named;
    CFileFind found;
    for (BOOL more = found.FindFile(JoinFolderPath(folder, year + ".*")); more;) {
        more = found.FindNextFile();
        if (!found.IsDirectory() && IsYearFileName(found.GetFileName(), ext)) return found.GetFilePath();
    }
    return named;
}

// Reads the current selection into m_path, replacing what was there. The root alone is refused by
// the size test, and a selected folder, which also yields a path, by the folder test.
BOOL CBookDirTree::GetSelectedFilePath(CString& path) {
    GetItemPath(m_path);
    BuildFilePath(path);
    return !path.IsEmpty() && m_path.GetSize() > 1 && vx::FileExists(path) && !vx::FolderExists(path);
}
