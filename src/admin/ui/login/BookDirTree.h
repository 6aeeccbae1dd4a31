#pragma once
// CBookDirTree: the data folder tree of the log-in dialog. It shows a root
// folder, the year data files in it and every folder below it, at any depth,
// that holds year data files; it selects and reports the year file the user
// points at, and hands New, Open, Delete and Search on to its parent, the
// log-in dialog.
//
// Items, with their images: the root (its path, 0), a folder (its name, 1
// collapsed and 2 expanded), a year data file (the year followed by " 年", 3).
//
//  1. A year data file is a file (not a folder) whose title is exactly four
//     decimal digits and whose extension is the data extension in any letter
//     case. Its path is always the file's real name on the disk.
//  2. A folder appears only when a year data file lies somewhere below it; a
//     folder's years come before its sub-folders, each sorted by bytes.
//  3. Walks never follow a link to a folder, so a loop of links cannot hang the
//     fill and a folder is never shown twice through a link.
//  4. The path array names an item from the root down (root path, folder
//     names, last a year label); Refill selects it when it still exists, and
//     keeps the expanded folders of the first level.
//  5. Copy, cut and paste are never offered; Open and Delete only with a year
//     data file selected; nothing at all outside a dialog.

#include "platform/base/StringArray.h"
#include "ui/QxTreeCtrl.h"

class CBookDirTree : public CQxTreeCtrl {
    DECLARE_DYNAMIC(CBookDirTree)
public:
    // Command ids of the two items the tree adds to its menu.
    static constexpr UINT kRefreshCommand = 43112;
    static constexpr UINT kFindCommand = 57636;

    CBookDirTree();
    ~CBookDirTree() override;

    // Rebuilds every item from the disk and selects the item of the path array.
    void Refill();
    // Fills the path array from the selection; TRUE with the path of a selected,
    // existing year data file (invariant 1).
    BOOL GetSelectedFilePath(CString& path);
    // The path of the path array: its elements joined by "/", a final year label
    // giving the year file's real name.
    void BuildFilePath(CString& path) const;
    // The path of the folder's year file under its real name (the data extension
    // in the folder's letter case); the name with the data extension when none exists.
    static CString RealYearFilePath(const CString& folder, const CString& year);
    // TRUE when the name is a year data file name: four digits, ".", the extension in any case.
    static BOOL IsYearFileName(const CString& name, const CString& dataExtension);
    // The label of a year: the four digits followed by " 年".
    static CString YearLabel(const CString& year);

    void GetIconIds(CUIntArray& first, CUIntArray& second) override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void OnDelete() override;
    void OnNew() override;
    void OnOpen() override;

    void OnRefresh();
    void OnFind();
    void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);

    CStringArray m_path;     // item texts from the root down (invariant 4)
    CString m_strRootFolder;  // never ends with "/" (the file system's root stays "/")

private:
    BOOL FillFolder(const CString& folder, HTREEITEM hParent);
    void CollectExpanded(CStringArray& texts) const;
    void ReExpand(HTREEITEM hRoot, const CStringArray& texts);
    void SelectPath(HTREEITEM hRoot);

    DECLARE_MESSAGE_MAP()
};
