#pragma once
// CZwXmDeshDlg: the conditions of the comparison with the ledger (template
// 966 "会计与出纳对账单"): the month, the ledger account, the cashier account,
// the two include flags and only differences.
//
//  1. Each code edit is followed by its account's name: a change looks the
//     account up again (ledger accounts in Subt, cashier accounts in XM);
//     "…" chooses one in the account directory.
//  2. "&O.打开" needs both accounts found (ledger first; else "科目不正确！"
//     and the focus on that code) and a month chosen (else "月份不正确！");
//     the month text becomes the chosen item's number, two digits.

#include "ledger/accounts/ZwSubt.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CZwXmDeshDlg : public CQxDlg {
public:
    // accounts: the ledger's (mode 1) and the cashier's (mode 0); includes:
    // unreviewed vouchers, records not yet reached.
    CZwXmDeshDlg(CDaoDatabase* pDatabase, const CZwSubt accounts[2], const int includes[2], int onlyDifferences,
                 const CString& month, CWnd* pParent = nullptr);

    void OnLedgerCodeChange();
    void OnCashCodeChange();
    void OnLedgerBrowse();
    void OnCashBrowse();

    CDaoDatabase* m_pDatabase;
    CZwSubt m_accounts[2];
    int m_nMonth = 0;  // index of the month item, -1 when none
    int m_include[2] = {1, 0};
    int m_nOnlyDifferences = 0;
    CString m_strMonth;  // "01".."12"
    CQxEdit m_codeEdits[2];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    // Looks the account of that side up by its code and shows its name (empty when none).
    bool LookUp(int side);
    void CodeChanged(int side);
    void Browse(int side);
    bool m_bFilling = true;
};
