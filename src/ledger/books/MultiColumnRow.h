#pragma once
// CMultiColumnRow: one row of the multi-column book, a parent account with one
// amount column per direct sub-account (MultiColumnLedger.h builds the columns
// and CLedgerRow::QueryOpeningByLevel the rows).

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CMultiColumnRow {
public:
    // Empties the texts, zeroes the balance and every amount; the column count stays.
    void Clear();
    // Resizes the amounts to n (0 frees them), then Clear.
    void SetColumnCount(int n);
    // Zeroes every amount; texts and balance stay.
    void ZeroAmounts();
    // Takes other's texts and balance; adds its amounts column by column up
    // to the smaller of the two column counts.
    void Accumulate(const CMultiColumnRow& other);
    // Sets year, month and day from an eight-digit date (all empty for any other text).
    void SetDate(const CString& date);

    CString m_strYear;
    CString m_strMonth;
    CString m_strDay;
    CString m_strCer;      // voucher number, detail rows only
    CString m_strSummary;  // MRY, a tab and CER on detail rows; the label on others
    CArray<double, double> m_Amounts;  // one per column, signed by the column's side
    double m_dBalance = 0;  // running signed balance of all the columns' lines, debit positive
};

using CMultiColumnRowArray = CArray<CMultiColumnRow, const CMultiColumnRow&>;
