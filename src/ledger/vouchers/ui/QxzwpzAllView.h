#pragma once
// CQxzwpzAllView: the view of the voucher summary (CQxzwpzAllDoc): the rows
// of one level of accounts with one total line, 查分类账 to open the account
// book of a row's account, 按子目汇总 and 后退 to go down to a row's
// sub-accounts and back up, and 刷新.
//
//  1. The total line holds "合      计" in the account column and the debit
//     and credit sums; when they differ by more than 0.001, "借-贷=" and the
//     difference stand centred in the name column. On screen every row counts;
//     a printed page counts the rows to its end, from the first row of the
//     document, or of the page when the template totals each page.
//  2. With the name column hidden the account column shows the names.
//  3. After every rebuild the document has at least one row and the current
//     row lies inside the body; going back makes the account just left the
//     current row.
//  4. The update handlers of 43111, 43012 and 43013 enable each command by
//     IsContextCommandEnabled, so that menu bar, keys and context menu agree.

#include "docframe/ui/grid/ForthView.h"

class CQxzwpzAllDoc;

class CQxzwpzAllView : public CForthView {
    DECLARE_DYNCREATE(CQxzwpzAllView)
public:
    static constexpr UINT kOpenLedgerCommand = 43111;
    static constexpr UINT kSubAccountsCommand = 43013;
    static constexpr UINT kBackCommand = 43012;
    static constexpr UINT kRefreshCommand = kReloadCommand;

    CQxzwpzAllView();
    ~CQxzwpzAllView() override;

    CQxzwpzAllDoc* GetSummaryDoc() const;

    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void DrawTotalRows(CDC* pDC) override;
    void ComputeTotals(CDC* pDC) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;

    // The debit and credit sums of the rows counted (note 1) for the device.
    void SumColumns(CDC* pDC, double& debit, double& credit);

    // ---- commands ----
    void OnOpenLedger();
    void OnSubAccounts();
    void OnBack();
    void OnRefresh();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Rebuilds the document's rows and brings the view up to date (note 3).
    void Rebuild();
};
