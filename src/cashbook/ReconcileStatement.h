#pragma once
// The bank reconciliation statement of one cashier account: the book balance
// set against the balance the other party (the bank) reports, each adjusted
// by the items only the opposite side has recorded so far. The marks of CER
// decide: "1" recorded by the other party only, "0" by the book only, "2" by
// both; opening rows (CER blank, RN 0) belong to the book.
//
//  1. The book balance counts every row of the account up to the end date
//     that the book holds (marks other than "1", opening rows included); the
//     four unmatched sums and the two detail lists cover the journal rows
//     (RN > 0) from the start to the end date only, so a start after the end
//     gives none.
//  2. Lines, book side | other side: the balances before adjustment; "加：未达
//     收入" with the receipts of the opposite side's records; then, each
//     half on its own, its unmatched receipts, its "减：未达支出" line with
//     the payments, and its unmatched payments; the adjusted balances last.
//     Every half shows its "减：未达支出" line, also when the other half has
//     more detail lines. Labels stand in the summary column, with no date.
//  3. Detail lines show the date as 2005.03.08, the summary and the amount.
//  4. The conditions of the statement (CReconcileConditions) are checked in
//     a fixed order; the first failing check names its message and the box
//     it concerns. Codes reach SQL through SqlQuote, a code in a pattern
//     through SqlLikeLiteral.

#include <vector>

#include "platform/base/String.h"

class CDaoDatabase;

class CXmReconcileRow {
public:
    CString leftDate, leftSummary;
    double leftAmount = 0;
    CString rightDate, rightSummary;
    double rightAmount = 0;
};

class CReconcileStatement {
public:
    // Reads the account's name, the five sums and the two lists, and builds the lines.
    void Compute(CDaoDatabase* pDatabase, const CString& code, const CString& start, const CString& end,
                 double otherBalance);

    CString m_strName;           // NA of the account
    double m_dBookBalance = 0;   // before adjustment
    double m_dBookAdd = 0;       // receipts only the other party has
    double m_dBookDeduct = 0;    // payments only the other party has
    double m_dOtherAdd = 0;      // receipts only the book has
    double m_dOtherDeduct = 0;   // payments only the book has
    int m_nBookReceipts = 0;
    int m_nOtherReceipts = 0;
    std::vector<CXmReconcileRow> m_lines;

    // A statement amount: at most two decimals, no separators; zero empty.
    static CString FormatAmount(double value);
    // "2005.03.08" of "20050308".
    static CString FormatDate(const CString& date);
};

// What the condition dialog reads: the six date boxes, the account code and
// the other party's balance, as typed.
class CReconcileConditions {
public:
    CString startYear, startMonth, startDay, endYear, endMonth, endDay, code, balance;

    // The dates YYYYMMDD as "%4d%2d%2d" with blanks made "0".
    CString StartDate() const;
    CString EndDate() const;
    // The balance as "%lf" reads it, 0 when it is no number.
    double Balance() const;

    // Box ids of the checks' messages.
    enum Box { kStartYear = 1105, kEndYear = 1220, kStartMonth = 1221, kEndMonth = 1222, kStartDay = 1223,
               kEndDay = 1224, kCode = 1225 };
    // True when every check passes; else the first failing check's message and box.
    bool Check(CDaoDatabase* pDatabase, CString& message, int& box) const;
};
