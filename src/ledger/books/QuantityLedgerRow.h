#pragma once
// CQuantityLedgerRow: one row of the quantity-amount ledger, an account that
// keeps a second figure (a quantity or a foreign amount, both in NU) beside its
// amount (MY): debit, credit and balance both ways. The query that fills it is
// CLedgerRow::QueryQuantityLedger (LedgerRow.h, whose conventions hold).

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CQuantityLedgerRow {
public:
    // Empties the six texts and zeroes the six figures.
    void Clear();
    // Empties year, month, day, voucher number and summary (not the operator).
    void ClearTexts();
    // Adds other's four turnovers, takes its two balances; texts unchanged.
    void Accumulate(const CQuantityLedgerRow& other);
    // Sets year, month and day from an eight-digit date (all empty for any other text).
    void SetDate(const CString& date);

    CString m_strYear;
    CString m_strMonth;
    CString m_strDay;
    CString m_strCer;       // voucher number (CER for P0, DZ otherwise)
    CString m_strSummary;   // MRY, a tab and CER on detail rows; the label on others
    CString m_strOperator;  // OPNO
    double m_dDebitQuantity = 0;
    double m_dDebit = 0;
    double m_dCredit = 0;
    double m_dCreditQuantity = 0;
    double m_dBalance = 0;
    double m_dBalanceQuantity = 0;
};

using CQuantityLedgerRowArray = CArray<CQuantityLedgerRow, const CQuantityLedgerRow&>;
