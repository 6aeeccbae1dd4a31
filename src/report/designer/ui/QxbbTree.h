#pragma once
// CQxbbTree: the report module's pane in the module tab bar, the catalogue of
// the reports of the open year file: the root "我的报表", one item "(n)name"
// per report and, below each, its child tables by levels "(level)name".
// From it reports and child tables are opened, made, renumbered, renamed,
// deleted, given month and quarter children, copied and pasted (also from
// another year file), and report files are opened.
//
//  1. An item path is the numbers of the selected item and its ancestors, the
//     root left out: 1 level a report, 2 a first-level child and so on; 0 the
//     root, -1 nothing (or an item text without a number).
//  2. After a fill the remembered path is selected; a table that is no longer
//     there leads to the next one after it, or the last one before it.
//  3. Operator "101" (the system administrator) only refreshes, asks for
//     help and uses the calculator here: reports are the users' work.
//  4. Catalogue changes run in the catalogue's own transactions; the tree
//     shows their refusals and the engine's errors after them.
//  5. The tree keeps the catalogue rows its last fill read (m_shown); a
//     deletion takes a table only while it and the tables below it are stored
//     as shown, else it says so and the tree is filled again.

#include "platform/base/StringArray.h"
#include "report/designer/BbCatalogEntry.h"
#include "ui/QxTreeCtrl.h"

class CDaoDatabase;

class CQxbbTree : public CQxTreeCtrl {
    DECLARE_DYNAMIC(CQxbbTree)
public:
    static constexpr UINT kId = 2003;
    static constexpr UINT kClipboardFormat = 531;
    // Commands of the catalogue beside the base tree's.
    static constexpr UINT kCmdMonthChildren = 33355;
    static constexpr UINT kCmdQuarterChildren = 33356;
    static constexpr UINT kCmdUnitChildren = 33357;
    static constexpr UINT kCmdOpenFile = 43350;
    static constexpr UINT kCmdPasteStructure = 43351;
    static constexpr UINT kCmdRefresh = 43112;
    static constexpr UINT kCmdExport = 43352;
    static constexpr UINT kCmdImport = 43353;

    CQxbbTree();
    ~CQxbbTree() override;

    // Makes the tree as a child of the parent (id 2003).
    BOOL Create(CWnd* pParent);

    // ---- the base tree's operations ----
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void GetIconIds(CUIntArray& first, CUIntArray& second) override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    int GetItemPath(CStringArray& texts, HTREEITEM hItem = nullptr) override;
    void OnDelete() override;
    void OnNew() override;
    void OnModify() override;
    void OnOpen() override;
    void OnPaste() override;

    // Rebuilds the tree from the catalogue and selects the remembered path.
    virtual void FillTree();

    // The remembered path from a report number and child number, or from the selected item.
    void SetRememberedPath(int nNo, const CString& childNo);
    void RememberSelectedPath();
    // The report number (-1 for an empty path) and the child number of a path.
    static void SplitPath(const CStringArray& path, int& nNo, CString& childNo);

    // ---- the catalogue's own commands ----
    void OnMonthChildren();
    void OnQuarterChildren();
    void OnUnitChildren();
    void OnOpenFile();
    void OnPasteStructure();
    void OnRefresh();
    void OnRenameTab();
    void OnToggleTabBar();
    // Report exchange (dialog 794): export with right "03", import with right "04", then a refresh.
    void OnExportReports();
    void OnImportReports();

    CDaoDatabase* m_pDatabase = nullptr;
    CStringArray m_rememberedPath;
    // The catalogue rows as the last fill read them (invariant 5).
    CBbCatalogArray m_shown;

protected:
    void AddChildren(HTREEITEM hParent, int nNo, const CString& parentNo);
    void SelectRememberedPath();
    void MakePeriodChildren(BOOL bMonths);
    // The selected table: its number and child number; FALSE without one.
    BOOL GetSelectedTable(int& nNo, CString& childNo);
    // The write password of the report asked when it has one; FALSE when not given.
    BOOL PassWritePassword(int nNo);
    void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    void SetMotherImage(HTREEITEM hItem, BOOL bExpanded);

    DECLARE_MESSAGE_MAP()
};
