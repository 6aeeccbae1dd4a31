#pragma once
// CLedgerRow: one row of an account book, and the query context on which the
// ledger queries run. The query row's first text names the entry table: "P0"
// (the general ledger's voucher lines, accounts in Subt) or "PX" (the cashier
// book's records, accounts in XM); everything that differs between the two
// follows from that name. Result rows leave it empty.
//
// Conventions of every ledger query (here and in QuantityLedgerRow.h,
// MultiColumnLedger.h):
//  1. The debit amount is 0.5*(1+F)*MY, the credit amount 0.5*(1-F)*MY, the signed amount F*MY;
//     balances are signed, debit positive.
//  2. A line whose CER is empty (or NULL) is an opening-balance row: it counts
//     in balances, never in turnovers.
//  3. Opening and total rows are dated on the first (opening) or last (totals)
//     day of their business month, from the business-month calendar, read once
//     per query; without a calendar their date texts stay empty.
//  4. Each query runs at most two statements: one aggregate for the opening and
//     one ordered statement for the details or months, read once, forward only,
//     with the totals accumulated while reading. Nothing is cached.
//  5. Every code, pattern and month text reaches SQL through SqlQuote; a code
//     list keeps its wildcards "*" and "?", so a text can only ever select
//     accounts, never change a statement.
//  6. A query appends copies to the caller's array (it never clears it) and
//     returns the array's size. Engine errors (a closed or broken year file)
//     propagate as CDaoException with the rows appended so far.
//
// Row labels, byte for byte: "期 初 余 额 汇 总" (opening summed from several
// rows), "  本 月 合 计" and "  本 年 累 计" (three-column and quantity
// ledgers, two leading blanks), "本 月 合 计" and "本 年 累 计" (monthly and
// multi-column ledgers), "期初余额汇总" (multi-column opening). An opening row
// from a single opening-balance line keeps that line's own summary.

#include "ledger/books/MultiColumnRow.h"
#include "ledger/books/QuantityLedgerRow.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;
class CLedgerRow;
class CQxDataArray;

using CLedgerRowArray = CArray<CLedgerRow, const CLedgerRow&>;

// The row labels (invariant list above).
extern const char kLabelOpeningSum[];      // "期 初 余 额 汇 总"
extern const char kLabelMonthTotal[];      // "  本 月 合 计"
extern const char kLabelYearTotal[];       // "  本 年 累 计"
extern const char kLabelMonthRow[];        // "本 月 合 计"
extern const char kLabelYearRow[];         // "本 年 累 计"
extern const char kLabelLevelOpening[];    // "期初余额汇总"

class CLedgerRow {
public:
    CLedgerRow() = default;
    explicit CLedgerRow(const CString& table) : m_strTable(table) {}

    // Empties texts 2..7 and zeroes the numbers; the entry table stays.
    void Clear();
    // Empties texts 2..7 only.
    void ClearTexts();
    // Adds other's debit and credit, takes its balance, sets the direction by it.
    void Accumulate(const CLedgerRow& other);
    // Sets year, month and day from an eight-digit date (all empty for any other text).
    void SetDate(const CString& date);

    // The record-state condition of the entry table, without a leading " And ";
    // empty when none applies. P0 (and any other name): Mk='4' unless bInclude.
    // PX: own-book records with bOwnBook, records the other side has with
    // bInclude, all records with both flags (each adds its records) and with neither.
    CString BuildRecordStateFilter(int bInclude, int bOwnBook) const;
    // The bracketed condition on KNO for codes separated by ";", each with
    // optional wildcards "?" and "*": a code selects itself and its sub-accounts.
    CString BuildAccountFilter(const CString& list) const;

    // The three-column ledger of the accounts between two business months.
    int QueryThreeColumnLedger(int bInclude, int bOwnBook, CString list, CString m1, CString m2, CLedgerRowArray& out,
                               CDaoDatabase* pDatabase);
    // The same ledger summed by month.
    int QueryLedgerByMonth(int bInclude, int bOwnBook, CString list, CString m1, CString m2, CLedgerRowArray& out,
                           CDaoDatabase* pDatabase);
    // Replaces the patterns of `codes` by the accounts, in code order, that
    // have records themselves (unless bSummaryOnly) or in a sub-account; the count.
    int QueryAccountList(int bLedger, int bSummaryOnly, int bInclude, int bOwnBook, CStringArray& codes,
                         CDaoDatabase* pDatabase);
    // The quantity-amount ledger of one account (its own lines only).
    int QueryQuantityLedger(int bInclude, int bOwnBook, CString code, CString m1, CString m2,
                            CQuantityLedgerRowArray& out, CDaoDatabase* pDatabase, CString table);
    // The multi-column ledger of a parent: the opening row, then one row per
    // line (or per month with bByMonth).
    int QueryOpeningByLevel(int bLedger, int bInclude, int bOwnBook, CString parent, const CStringArray& codes,
                            int nDebitColumns, CString m1, CString m2, CMultiColumnRowArray& out,
                            CDaoDatabase* pDatabase, int bByMonth);
    // Turnovers from `start` to `end` and balances up to `end` of every
    // account of the list, each including its descendants' lines: sums[0]
    // debit amount, [1] debit quantity, [2] credit amount, [3] credit
    // quantity, [4] closing amount, [5] closing quantity. Accounts whose
    // closing or turnover is level may be dropped; nKinds tells whether the
    // remaining accounts keep quantities (1), foreign amounts (2), both (3) or
    // neither (0). Returns the number of accounts left.
    int QueryPeriodSums(int bInclude, int bOwnBook, int bDropZeroBalance, int bDropZeroTurnover, CString code,
                        CString start, CString end, CString table, CDaoDatabase* pDatabase, int& nKinds,
                        CQxDataArray& accounts, CArray<double, double> sums[6]);

    CString m_strTable;     // the entry table on the query row, empty on results
    CString m_strYear;
    CString m_strMonth;
    CString m_strDay;
    CString m_strCer;       // voucher number (CER for P0, DZ otherwise)
    CString m_strSummary;   // MRY, a tab and CER on detail rows; the label on others
    CString m_strOperator;  // OPNO
    int m_nDirection = 0;   // +1 debit, -1 credit, 0 level; set by Accumulate only
    double m_dDebit = 0;
    double m_dCredit = 0;
    double m_dBalance = 0;
};

// The number read from a month text with "%d" (0 when there is none).
int ParseMonthNumber(const CString& month);
