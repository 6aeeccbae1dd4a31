#pragma once
// CBalanceQueryDlg: the conditions of the balance and turnover table (template
// 870 "账簿余额发生额查询"), asked before the table opens: the period, the
// parent account, the level, the kind of table and the record-state and
// dropping options. The caller sets the members through the constructor and
// reads them back after OK.
//
//  1. The ledger (ledger flag 1) shows "&P.包含未复核凭证"; the cashier book
//     shows "本账" and "对方账户" instead, and its include flag is 对方账户.
//  2. The balance table (余额表) is a balance at one date: its start date is
//     disabled and becomes the end date, and it has no "去掉零发生额的账户"
//     (disabled and cleared).
//  3. OK checks the conditions (CBalanceConditions): every refusal shows its
//     message with the error icon, puts the focus on its field and keeps the
//     dialog open. Only a passed check ends the dialog with OK.
//  4. A year file without accounts cannot open the table: the dialog says
//     "本年度尚未建立会计科目" and cancels itself.

#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CBalanceQueryDlg : public CQxDlg {
public:
    CBalanceQueryDlg(int bLedger, CDaoDatabase* pDatabase, const CString& start, const CString& end,
                     const CString& account, const CString& level, int bInclude, int bOwnBook, int bDropZeroBalance,
                     int bDropZeroTurnover, int bBalanceTable, UINT nIDTemplate, CWnd* pParent = nullptr);

    // Button 1029: the account directory chooses the parent account.
    void OnBrowse();
    // Radios 1002 and 1003 (and the start): note 2.
    void OnTableKind();

    CDaoDatabase* m_pDatabase;
    int m_bLedger;
    CString m_strYear;     // 1106
    CString m_strEnd;      // eight digits, after OK
    CString m_strStart;
    CString m_strLevel;    // "1" next level, "0" all levels
    int m_bBalanceTable;   // radio 1002
    CQxEdit m_accountEdit;
    CString m_strStartYear, m_strStartMonth, m_strStartDay;  // 1072..1074
    CString m_strEndYear, m_strEndMonth, m_strEndDay;        // 1075..1077
    CString m_strAccount;  // 1080
    int m_bInclude;        // after OK: 1052 for the ledger, 1057 for the cashier book
    int m_bUnreviewed;     // 1052
    int m_bOwnBook;        // 1054
    int m_bCounter;        // 1057
    int m_bDropZeroBalance;   // 1060
    int m_bDropZeroTurnover;  // 1061

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()
};
