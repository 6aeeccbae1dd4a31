#pragma once
// CLedgerFunctions: the general ledger's report-formula functions, which the
// ledger's descriptor answers for the accounting evaluator: account names,
// the date, texts and amounts of the evaluator's current report context, and
// sums over the posted lines (MK '4') of a ledger year file, P0, or PM for
// lines with item codes.
//
// Names, compared with their case, in this order: kjkm; pzt; p, jp, pj; dp,
// pd; pk; then, with optional trailing fetch-flag digits (fj13 sums the
// lines of flag '1' or '3'): the counter balances k, kj, jk, kd, dk; the
// transfer amounts tl, tlj, tld, tll, tllj, tlld; and the amount kinds of
// the evaluator's rule (y.., f.., n.. sums, t.. sided balances), whose
// written case chooses amounts (My, all lower case) or quantities (Nu).
//
// Design notes:
//  1. An answer is 0 (not the ledger's name: the next module is asked), 1
//     (done; type 4 number or 5 text) or -1 (failed; the evaluator holds the
//     error code). Number results have up to six decimals (the context
//     amounts two), no separators, and a zero is the empty text.
//  2. Every code, account list and item code reaches SQL through the
//     evaluator's code condition or SqlQuote; patterns keep * and ?. A code
//     that holds a quote fails with -8 before any statement runs.
//  3. Months are validated before they become a condition: each item must
//     give a month or a range within 1..12, else -207; balances take one
//     single month (-208 for a range, -209 for a list).
//  4. The counter balances evaluate "n..(B,months,file)+tll..(A,B,months,
//     file)" (kd, dk: "nd..(A,..)+tlld..(A,B,..)") in a nested evaluator, and
//     the fetch-flag digits of their name go on to both functions.
//  5. A database error of a sum fails the call with -204; a file that does
//     not open with -206, and so does a selection of the evaluator that is
//     not the file named (it keeps an earlier one without a "#z" variable),
//     so no figure of another file comes back. Nothing here throws.
//  6. The transfer amounts round their running total to two decimals after
//     each voucher.
//  7. A sided balance reads its lines once: the accounts concerned (and, on
//     PM, their item codes) grouped, each with the sum of its lines of the
//     fetch flags. The balance of each account concerned is the sum over
//     the groups it covers (itself, its sub-accounts, the item codes below
//     its own), the same figure as one sum per account with its account
//     condition would give, since the groups under a selected account are
//     selected too. Codes read back are never evaluated or taken as patterns.
//  8. The sums (y.., f.., n..) are answered from the account condition's
//     month groups (LedgerSumCache.h), read at its third ask and kept while
//     the file is unchanged: a report asking twenty months and kinds of one
//     account reads its lines three times, a single formula once. A group is taken exactly when the month
//     condition would take its lines (same text comparison, same test of
//     the voucher number); a month that is not two digits as stored sends
//     the call back to the single statement, which gives the same figure.

#include <utility>
#include <vector>

#include "platform/base/String.h"

class CCaculateChild;
class CDaoDatabase;

class CLedgerFunctions {
public:
    // Answers the function (design note 1).
    static int Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result, int& type);

    explicit CLedgerFunctions(CCaculateChild& calc) : m_calc(calc) {}

    // Replaces an account text (account code list, then up to five item codes
    // for KNO0..KNO4 and a JC code, separated by '\') by its condition, each
    // part followed by " And " (empty when every field is blank); itemLines
    // tells whether the text had more than one field (the lines are PM's).
    // The text is evaluated first when it holds other characters than digits,
    // '-', '\', ';', '*', '?' and the double quote. More than seven fields
    // fail with -12.
    bool BuildAccountItemCondition(CString& text, bool& itemLines);

    // Shared with the other modules' sums over a year file (the inventory's).
    // The month list (blank: "#y") as a condition on the month column in the
    // range mode, the second column telling opening rows (empty) apart.
    bool BuildMonthCondition(const CString& raw, int mode, CString& condition, const char* column = "TT",
                             const char* secondColumn = "CER");
    // The same, also giving the checked months as ranges (first, last).
    using MonthRanges = std::vector<std::pair<int, int>>;
    bool BuildMonthCondition(const CString& raw, int mode, CString& condition, MonthRanges& ranges);
    // The ledger file (blank: "#z") opened through the evaluator; null on failure.
    CDaoDatabase* OpenFile(const CString& raw);
    // The single value of a statement; -204 when the engine refuses it.
    bool QueryValue(CDaoDatabase* pDatabase, const CString& sql, double& value);

private:
    int Dispatch(const CString& name, const CString& args, CString& result, int& type);
    bool AccountName(const CString& args, CString& result, int& type);
    bool ReportDate(const CString& args, CString& result, int& type);
    bool ContextAmount(int index, const CString& args, CString& result, int& type);
    bool ContextText(const CString& args, CString& result, int& type);
    bool Amount(const CString& kind, bool amounts, const CString& args, CString& result, int& type);
    // The sum of Amount from the month groups (design note 8); false at the
    // condition's first asks and when a group's month cannot be compared as
    // two digits.
    bool SumFromGroups(CDaoDatabase* pDatabase, const CString& table, const CString& account, const CString& kind,
                       int mode, bool amounts, const MonthRanges& ranges, double& sum);
    bool SidedBalance(const CString& kind, bool amounts, const CString& args, CString& result, int& type);
    bool CounterBalance(bool credit, const CString& digits, const CString& args, CString& result, int& type);
    bool Transfer(const CString& name, const CString& args, CString& result, int& type);

    // A code list as a condition on KNO (a code with its sub-accounts).
    bool BuildAccountCondition(CString& text);
    bool Fail(int code);
    bool BuildMonths(const CString& raw, int mode, CString& condition, const char* column, const char* secondColumn,
                     MonthRanges& ranges);

    // The lines of one account (and item codes) and the sum of their values.
    struct LineGroup {
        std::vector<CString> fields;
        double sum = 0;
    };
    static bool Covers(const std::vector<CString>& key, const std::vector<CString>& lines);

    CCaculateChild& m_calc;
    CString m_strFlagTest;  // "(bz='1' Or ...)" of the name's digits, or empty
    CString m_strFlags;     // " And " and the test, or empty
};
