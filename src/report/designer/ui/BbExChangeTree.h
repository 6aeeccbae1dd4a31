#pragma once
// CBbExChangeTree: the report catalogue in the exchange dialog. In export
// mode it shows the year file's reports and child tables, and its open
// command (double click, Ctrl+O, "此表导出") adds the selected table to the
// export list; in import mode it previews where the file's tables will go.
// Selecting an item selects the list row of the same key.

#include <vector>

#include "platform/win/ImageList.h"
#include "report/designer/BbCatalogEntry.h"
#include "report/designer/ui/QxbbTree.h"

class CBbExchangeDlg;

class CBbExChangeTree : public CQxbbTree {
public:
    static constexpr UINT kExportCommand = 43005;  // open: export this table
    static constexpr UINT kRefreshCommand = 43112;

    CBbExChangeTree() = default;
    CBbExchangeDlg* m_pDlg = nullptr;
    int m_nMode = 0;

    // Builds the tree: the root "我的报表", each mother "(%d)%s", below it
    // its children by levels "(%s)%s", in the order given; the root and
    // every filled parent expanded.
    void Fill(const CBbCatalogArray& entries);
    // The key of an item (source key form), empty for the root.
    CString KeyOf(HTREEITEM item) const;
    // Selects the item of the key; FALSE when there is none.
    BOOL SelectKey(const CString& key);
    // Adds the selected table to the export list (export mode).
    void OpenSelected();
    // The context menu's items as they are offered.
    void ShowContextMenu(CPoint point);
    // The calculator, refresh and help always; nothing else for operator
    // "101"; open and modify only in export mode with a table selected; new,
    // delete, copy, cut and paste never.
    BOOL IsCommandAllowed(UINT nID) override;

protected:
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_keys;  // item data - 1 indexes it
    CImageList m_images;
    BOOL m_bFilling = FALSE;
};
