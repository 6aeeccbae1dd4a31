#pragma once
// CZwXmDeshView: the view of the comparison with the ledger (CZwXmDeshDoc):
// the year and month and the cashier account's full name in the head, and
// the commands 查凭证 (the ledger voucher of the current group row), 查单式账
// (the cashier entries of the current row's account and month) and 刷新.
//
//  1. 查凭证 needs the ledger right "0114" and, when the voucher column is
//     shown, a voucher number in the current row; 查单式账 needs the cashier
//     right "0213" and a cashier record's date in the current row.
//  2. The rows whose ledger and cashier sides disagree (group and balance
//     rows) are drawn in red.

#include "docframe/ui/grid/ForthView.h"

class CZwXmDeshDoc;

class CZwXmDeshView : public CForthView {
    DECLARE_DYNCREATE(CZwXmDeshView)
public:
    static constexpr UINT kViewVoucherCommand = 43111;
    static constexpr UINT kViewEntriesCommand = 43512;
    static constexpr UINT kRefreshCommand = kReloadCommand;
    static constexpr int kVoucherDocType = 100;
    static constexpr int kEntryDocType = 120;

    CZwXmDeshView();
    ~CZwXmDeshView() override;

    CZwXmDeshDoc* GetCompareDoc() const;

    void GetFieldValue(CFormHeadNote& field) override;
    COLORREF GetTextColor(int column, int row, LPCTSTR region) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;

    void OnViewVoucher();
    void OnViewEntries();

protected:
    DECLARE_MESSAGE_MAP()
};
