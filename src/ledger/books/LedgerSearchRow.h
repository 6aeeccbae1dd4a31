#pragma once
// CLedgerSearchRow: one line found by the ledger record search (the search
// document's rows are made from these), and the run of a search statement.
//
//  1. A found line: year, month and day cut from the line's eight-digit date
//     T (first four, fifth and sixth, last two characters), the voucher (or
//     cashier document) number, the summary, the account code and its name,
//     the direction F and the amount MY.
//  2. When more than one line was found a total line follows: every text
//     empty but the summary "  合      计", the direction the sign of the sum
//     of F*MY (+1 above 0.00001, -1 below -0.00001, else 0), the amount its
//     absolute value. A single line gets no total line.
//  3. A search runs two statements whatever it finds: the search itself, read
//     once forward, and one read of the account table for the names (the
//     trimmed NA of the account whose trimmed code equals the line's, ASCII
//     case ignored as the engine compares; empty when there is none). No
//     statement runs per line.
//  4. Engine errors propagate as CDaoException with nothing appended.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;
class CLedgerSearchRow;

using CLedgerSearchRowArray = CArray<CLedgerSearchRow, const CLedgerSearchRow&>;

// The summary of the total line (note 2).
extern const char kLabelSearchTotal[];  // "  合      计"

class CLedgerSearchRow {
public:
    CLedgerSearchRow() = default;

    // Runs the search statement, whose columns are F, MY and then the trimmed
    // date, number, account and summary (Expr1002 to Expr1005), and appends
    // its lines and their total line (notes 1 to 3) to out; the number of
    // rows appended. accountTable: "Subt" or "XM".
    static int Query(const CString& sql, CLedgerSearchRowArray& out, CDaoDatabase* pDatabase,
                     const CString& accountTable);

    CString m_strYear;
    CString m_strMonth;
    CString m_strDay;
    CString m_strNumber;
    CString m_strSummary;
    CString m_strAccount;
    CString m_strName;
    int m_nDirection = 0;  // +1 debit, -1 credit; on the total line the sign of the total, 0 when level
    double m_dAmount = 0;
};
