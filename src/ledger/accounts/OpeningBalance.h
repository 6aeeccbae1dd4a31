#pragma once
// COpeningBalance: an account's opening balance, the one row of the account
// with an empty voucher number in the line table: P0 for the ledger's
// accounts (flag 1), PX for the cashier book's (flag 0). Quantity and amount
// are signed (direction times NU and MY).
//
//  1. Opening rows are selected with strcomp(CER,'    ',0)=0.
//  2. An account has at most one opening row and a parent none: writing an
//     account's balance removes its parent's row too.
//  3. Write refuses (0) before it changes anything when the business months
//     are not set; otherwise the deletes and the insert are one transaction
//     (a savepoint inside the caller's), so a failure keeps the stored
//     balance. A balance of 0 (quantity and amount) leaves no row.
//  4. The row's summary is "上 年 结 转" when the previous year's file lies
//     beside the open one, else "期 初 余 额"; its operator is the logged-in
//     one (LedgerSessionPort.h); texts reach SQL through SqlQuote.

#include "ledger/accounts/ZwSubt.h"
#include "platform/base/Array.h"

class COpeningBalanceArray;

class COpeningBalance {
public:
    COpeningBalance() { Clear(); }
    explicit COpeningBalance(int nLedger) : m_nLedger(nLedger) { Clear(); }
    void Clear() {
        m_dQuantity = 0;
        m_dAmount = 0;
    }

    // "P0" or "PX".
    CString LineTable() const { return m_nLedger ? "P0" : "PX"; }

    // The direction of the account's opening row (0 without one); the row's amount and quantity go into out.
    int Read(const CString& code, const CString& kind, COpeningBalance& out, CDaoDatabase* pDatabase);
    // One record per account, each summing the opening rows of the account and its descendants.
    void SumSubAccounts(const CString& filter, const CQxDataArray& accounts, COpeningBalanceArray& out,
                        CDaoDatabase* pDatabase);
    // 1 written (invariants 2, 3), 0 when the business months are not set.
    int Write(const CString& code, int nDirection, double dQuantity, double dAmount, CDaoDatabase* pDatabase);

    int m_nLedger = 1;
    double m_dQuantity = 0;
    double m_dAmount = 0;
};

class COpeningBalanceArray : public CArray<COpeningBalance, const COpeningBalance&> {};
