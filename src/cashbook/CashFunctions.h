#pragma once
// CCashFunctions: the cashier book's report-formula functions, the names
// "xm" + an amount kind of the evaluator's rule (xmfj, xmyjm, xmtdc, ...),
// summing the posted rows (MK '4') of PX in a year file: occurrences of
// months, balances at the start or end of a month, and the sum of the
// individual accounts' debit or credit balances.
//
//  1. An answer is 0 (no "xm" prefix, compared byte for byte, or a kind the
//     rule rejects: the next module is asked), 1 (done, type 4) or -1
//     (failed; the evaluator holds the error code).
//  2. Arguments: account codes (each with its sub-accounts), months (blank:
//     "#y"), the year file (blank: "#z"). Occurrences take months and ranges
//     joined by ";"; balances one single month (-208 for a range, -209 for a
//     list). The written case of the kind chooses MY (all lower case) or NU.
//  3. Occurrences leave out the opening rows (CER blank); a start-of-month
//     balance counts the months before and the month's opening rows; an
//     end-of-month balance every row up to the month.
//  4. A sided balance sums, over every account that has rows in the
//     selection, that account's balance with its sub-accounts: debit sides
//     above 1e-6, or credit sides below -1e-6 as a positive figure.
//  5. Results have up to six decimals without separators; zero is the empty
//     text. A file that does not open, or a selection that is not the file
//     named, fails with -206; an engine error with -204. Nothing here throws.

#include "platform/base/String.h"

class CCaculateChild;
class CDaoDatabase;

class CCashFunctions {
public:
    // Answers the function (design note 1).
    static int Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result, int& type);

private:
    explicit CCashFunctions(CCaculateChild& calc) : m_calc(calc) {}
    bool Evaluate(const CString& kind, bool amounts, const CString& args, CString& result, int& type);
    // The year file named (blank: "#z"), opened through the evaluator; null on failure.
    CDaoDatabase* OpenFile(const CString& raw);
    // Design note 4; engine errors reach the caller.
    double SidedBalance(CDaoDatabase* pDatabase, const CString& kind, const CString& value, const CString& accounts,
                        const CString& months);
    bool Fail(int code);

    CCaculateChild& m_calc;
};
