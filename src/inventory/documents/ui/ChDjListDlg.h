#pragma once
// CChDjListDlg: the browser of the stored business documents of one kind
// (dialog 927), shown when stored documents are opened: it lists them with
// month, issuer, counterparty and voucher filters, returns the chosen running
// numbers to page through, and carries the documents' accounting: generating
// their accounting, cost and income vouchers, opening the voucher of
// processed documents, and deleting documents or their vouchers.
// CChDjList is its list (1004).
//
//  1. A sale counts as processed when it has its income voucher (SCER),
//     every other document when it has its voucher (CER).
//  2. A processing command acts only on a selection that shares one voucher
//     cell in the command's column: an empty cell makes the voucher, a
//     common voucher is opened; any other selection does nothing.
//  3. Deletion takes the vouchers of the selection first; only a selection
//     without vouchers deletes the documents. It acts only on what the list
//     showed: each document is deleted by CChDjDeletion, which compares it
//     under its lock with the header the list read when it was filled
//     (m_shown) and leaves a document changed or written since as it is, named
//     with the question whether to go on while more of the selection
//     follows. The list is then filled again, and the open pages of the
//     documents it changed follow (CQxchDjDoc::FollowOwnChange,
//     FollowVoucherReferences), as they do after a voucher made here.
//  4. Without the ledger there are no voucher columns or commands, and a
//     deletion always deletes documents.
//  5. Filter values reach SQL through SqlQuote; the counterparty filter's
//     sub-accounts through SqlLikeLiteral.

#include <string>
#include <unordered_map>

#include "inventory/documents/ChDjDeletion.h"
#include "inventory/documents/ui/ChDocumentPrompts.h"
#include "platform/base/StringArray.h"
#include "ui/QxDlg.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CChDjListDlg;

class CChDjList : public CQxListCtrl {
public:
    static constexpr UINT kCmdVoucher = 44249;
    static constexpr UINT kCmdCostVoucher = 44250;
    static constexpr UINT kCmdIncomeVoucher = 44251;
    static constexpr UINT kCmdWithVouchers = 44226;
    static constexpr UINT kCmdWithoutVouchers = 44228;
    static constexpr UINT kCmdSameVoucher = 44233;

    // The list's columns and rows of the filters.
    void BuildColumns();
    void Refill();
    // The condition the filters give (appended to the kind's own).
    CString FilterCondition() const;
    // Column of the processing's voucher (0 the kind's own or the cost, 1 the income); -1 when absent.
    int VoucherColumn(int processing) const;
    // Whether the selection shares one voucher cell of the processing; its month and number.
    bool SameVoucherRef(int processing, CString& month, CString& number);
    CStringArray SelectedNumbers();
    void SelectNumbers(const CStringArray& numbers);
    // The accounting command (44249, 44250, 44251).
    void Process(UINT nID);
    // Deletes the selection's vouchers or documents.
    void DeleteSelection();

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnOpen() override;
    void OnDelete() override;

    CChDjListDlg* m_pDlg = nullptr;
    CDaoDatabase* m_pDatabase = nullptr;
    int m_nKind = 0;
    int m_nMonth = 0;
    CString m_strMonth, m_strIssuer, m_strParty;
    bool m_bWithVouchers = false;
    bool m_bWithoutVouchers = false;
    CString m_strOnce;
    UINT m_nIcon = 0;
    CStringArrayEx m_selected;
    // Every row as the list read it when it was last filled, and its place by running number.
    CChDjShownList m_shown;
    std::unordered_map<std::string, size_t> m_shownAt;

protected:
    void OnVoucher() { Process(kCmdVoucher); }
    void OnCostVoucher() { Process(kCmdCostVoucher); }
    void OnIncomeVoucher() { Process(kCmdIncomeVoucher); }
    void OnWithVouchers();
    void OnWithoutVouchers();
    void OnSameVoucher();
    DECLARE_MESSAGE_MAP()

private:
    CString CellOf(int row, int column);
    bool HasDocumentRight() const;
};

class CChDjListDlg : public CQxDlg {
public:
    // The open parameters of the kind's template entry: numbers, month, issuer, counterparty, option.
    CChDjListDlg(int kind, const CString& title, UINT icon, const CStringArray& params, CDaoDatabase* pDatabase,
                 CWnd* pParent = nullptr);

    // The dialog's answer for the document's open step.
    CChDocumentChoice Choice() const;

    CChDjList m_list;
    CString m_strTitle;
    CDaoDatabase* m_pDatabase;
    int m_nKind;

    void OnMonthChosen();
    void OnIssuerChosen();
    void OnPickParty();
    // Shows the counterparty as code, a blank and its name; clears it when it names no ledger account.
    void ShowParty();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()
};
