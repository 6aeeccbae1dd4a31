#pragma once
// COpeningBalanceDlg: the account entry (template 861). It adds an account
// below a parent, or changes an account's code and name and, for an account
// without sub-accounts, its opening balance with its direction and its
// quantity or foreign amount. The account directory runs it for the ledger's
// accounts (flag 1) or the cashier book's (0).
//
//  1. The caller sets m_bEditBalance (whether opening balances may be edited)
//     and m_nDirection (the direction proposed for a new balance, +1 debit or
//     -1 credit) before DoModal; after IDOK m_nDirection holds the direction
//     chosen, m_strAccountCode the full code and m_bResult the result: in
//     new-account mode whether the account was inserted, in edit mode 1 when
//     code, name, quantity, amount and direction are all unchanged.
//  2. The code field takes digits only, as many as keep the account's codes
//     and its sub-accounts' within 25 characters; "007" is stored as "7".
//  3. The balance fields follow the kind of the account: amount only (FZ "0"),
//     quantity, unit price and amount (FZ "1", with the unit), or foreign
//     amount, rate and home amount (FZ "2", with the currency's name). They
//     are disabled for an account with sub-accounts, an account bound to item
//     groups, an inventory account whose balance inventory keeps, and while
//     balances may not be edited; without balance editing they are hidden.
//  4. Entering the price field fills it from amount and quantity; entering an
//     empty amount field fills it from price and quantity.
//  5. OK stores the account and the balance in one transaction: a duplicate
//     code or a refused rename keeps the dialog open with nothing written; a
//     balance without business months is refused with its message while the
//     account change stays.
//  6. A change goes only to the account as the dialog read it (record,
//     sub-accounts, the balance shown; AccountDirectory.h invariant 5): one
//     another workstation changed or deleted meanwhile is left as it is and
//     named, the dialog stays open with what was typed (to copy, or to close)
//     and is stale (IsStale), so that the directory reads its rows again.

#include "ledger/accounts/AccountDirectory.h"
#include "ledger/accounts/ZwSubt.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class COpeningBalanceDlg : public CQxEditDlg {
public:
    COpeningBalanceDlg(int nLedger, CDaoDatabase* pDatabase, const CString& parentCode, const CString& accountCode,
                       BOOL bNew, CWnd* pParent = nullptr);

    // Settings and results (invariant 1).
    BOOL m_bEditBalance = FALSE;
    int m_nDirection = 1;
    BOOL m_bResult = FALSE;
    CString m_strAccountCode;

    // Whether the balance fields are shown and enabled.
    BOOL IsBalanceEditable() const { return m_bBalanceShown && m_bBalanceEnabled; }
    BOOL HasSubAccounts() const { return m_bHasChildren; }
    int GetCodeLimit() const { return m_nCodeLimit; }
    // The kind of the balance layout: FZ "0", "1" or "2".
    CString GetLayoutKind() const { return m_strKind; }
    // Whether a change was refused because the account had changed since it was read (invariant 6).
    BOOL IsStale() const { return m_bStale; }

    int m_nLedger;
    CDaoDatabase* m_pDatabase;
    CString m_strParentCode;  // with its "-", empty at the top level
    CString m_strGivenCode;
    BOOL m_bNew;
    CString m_strCode;
    CString m_strName;
    CString m_strQuantity;
    CString m_strPrice;
    CString m_strAmount;
    CQxEdit m_codeEdit;
    CQxEdit m_nameEdit;
    CQxEdit m_quantityEdit;
    CQxEdit m_priceEdit;
    CQxEdit m_amountEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnEnterPrice();
    void OnEnterAmount();
    DECLARE_MESSAGE_MAP()

private:
    void LayOutBalance();
    // The amount text, empty when the field is hidden.
    double FieldValue(unsigned id) const;
    int LogModule() const { return m_nLedger ? 1 : 2; }
    BOOL Refuse(const char* text, unsigned id);

    CZwSubt m_account;
    BOOL m_bHasChildren = FALSE;
    BOOL m_bBalanceShown = FALSE;
    BOOL m_bBalanceEnabled = FALSE;
    int m_nCodeLimit = 25;
    CString m_strKind = "0";
    CString m_strOldName;
    double m_dOldQuantity = 0;
    double m_dOldAmount = 0;
    int m_nOldDirection = 0;
    vx::ledger::CShownAccount m_shown;
    BOOL m_bStale = FALSE;
};
