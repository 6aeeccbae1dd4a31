#pragma once
// CMarkyView: the view of the ledger record search (CMarkyDoc): the found
// lines with the condition text in the head field "条件", 查凭证 to open the
// voucher of a line and 刷新 to search again with the same conditions.
//
//  1. With the name column hidden the account column shows the account's
//     name (the document's first extra cell).
//  2. 查凭证 (43111) is enabled while the program has the general ledger and
//     the current row holds a voucher number; it opens the voucher document
//     (type 100) on the key of the line: the business month of the line's
//     date as two digits, "_", the number. Back (43012) is always disabled.
//  3. After 刷新 the document has at least one row and the current row lies
//     inside the body.
//  4. The update handlers of 43111 and 43012 enable each command by
//     IsContextCommandEnabled, so that menu bar, keys and context menu agree.

#include "docframe/ui/grid/ForthView.h"

class CMarkyDoc;

class CMarkyView : public CForthView {
    DECLARE_DYNCREATE(CMarkyView)
public:
    static constexpr UINT kViewVoucherCommand = 43111;
    static constexpr UINT kRefreshCommand = kReloadCommand;
    static constexpr UINT kBackCommand = 43012;

    CMarkyView();
    ~CMarkyView() override;

    CMarkyDoc* GetSearchDoc() const;

    void GetFieldValue(CFormHeadNote& field) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;

    // The voucher key of a body row (note 2); empty without a voucher number.
    CString GetVoucherKey(int row) const;

    // ---- commands ----
    void OnViewVoucher();
    void OnRefresh();

protected:
    DECLARE_MESSAGE_MAP()
};
