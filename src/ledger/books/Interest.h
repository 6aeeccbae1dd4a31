#pragma once
// Interest on account balances, for both ledgers: the product of balance and
// days (积数) of each account over a period and the interest at a daily rate
// in per mille, and the cashier book's posting of that interest as records.
// The general ledger reads P0 and Subt, the cashier book PX and XM; the
// interest table of either module sits on these routines.
//
//  1. An account's product counts its own rows and those of every
//     sub-account: each line in the period weighs with the days from its
//     date to the end (a line on the end date weighs nothing); the balance
//     before the start and the opening rows (CER blank) weigh with the days
//     from the start to the end. Days are actual calendar days (method 0) or
//     whole months of 30 days plus the remaining days (method 1).
//  2. Lines and the balance before the start are those posted (MK '4')
//     unless the include flag admits every state, in both tables; opening
//     rows always count. A credit direction turns the sign, so a credit
//     balance earns positive interest.
//  3. Level 0 lists the account's direct children (the top accounts for an
//     empty code); level 1 its whole subtree depth first, names indented.
//     An account without sub-accounts lists itself, so that its table is
//     never empty without a word.
//     Remove-zero leaves out the accounts whose product is below 0.001 in
//     absolute value.
//  4. The rate is kept as the daily rate; a month counts 30 days and a year
//     twelve such months when a monthly or yearly rate is shown or entered.
//  5. Posting writes one PX record per listed account that has no
//     sub-accounts and an interest that is not 0.00 at cents (rounded first,
//     halves away from zero; the record holds the rounded figure), all
//     in one transaction: every account is posted or none is, so a failure
//     leaves nothing to post twice. The checks that decide the records (the
//     sub-account count, the next RN) run inside that transaction.
//  6. Codes reach SQL through SqlQuote, a code in a pattern through
//     SqlLikeLiteral.
//  7. Posting writes every record with failure on error, so a record the
//     engine refuses ends the posting with nothing written. It refuses,
//     writing nothing, an interest that is not a storable figure
//     (IsStorableFigure, before the transaction), an interest text that
//     reads as no number ("abc", "nan", "1e308"; an empty one is 0), a
//     summary that MRY cannot hold (TextStoreProblem: over 40 bytes, bytes
//     outside code page 936), named at the first row it would be written
//     with, and an operator without the cashier's entry right (read inside
//     the transaction). A posting that finds no record to write (every
//     interest 0.00 at cents, every account with sub-accounts) says so and is
//     no posting.

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

class CInterestRow {
public:
    CString m_strCode;
    CString m_strName;
    double m_dProduct = 0;
    double m_dInterest = 0;
};

using CInterestRowArray = CArray<CInterestRow, const CInterestRow&>;

// Told how many accounts the computation goes through, then once per account.
class IInterestProgress {
public:
    virtual ~IInterestProgress() = default;
    virtual void Start(int accounts) = 0;
    virtual void Step() = 0;
};

// Appends one row per listed account (invariants 1 to 3) and returns the rows
// in the array. table is "P0" (general ledger) or "PX" (cashier book); the
// own-book flag does not change the selection (invariant 2). The progress is
// started only for more than two accounts.
int CalcInterest(const CString& code, const CString& start, const CString& end, double dailyRate, int direction,
                 int method, int level, int include, int ownBook, int removeZero, CInterestRowArray& result,
                 CDaoDatabase* pDatabase, const CString& table, IInterestProgress* progress = nullptr);

// The rate shown in a kind (0 daily, 1 monthly, 2 yearly) of a daily rate, and back.
double InterestRateOfKind(double dailyRate, int kind);
double DailyInterestRate(double rate, int kind);

// The right a posting needs (the cashier's data entry), and its refusal.
constexpr const char* kInterestPostRight = "0213";
constexpr const char* kInterestPostRightMessage = "您无出纳数据录入权，不能记账！";
constexpr const char* kInterestNothingPostedMessage =
    "没有记账：表中没有可记的利息。利息按分四舍五入后为零的账户和有下级账户的账户不记账。";
// Writes the interest records into PX (invariants 5 and 7): the codes and the
// interest texts as shown (thousands separators allowed), F 1 for a debit
// direction and -1 for a credit one, the operator of the ledger session.
// True when posted; false with the refusal when nothing was written (a
// figure that cannot be stored, the operator without the right, nothing to
// post). An engine
// error rolls everything back and reaches the caller as CDaoException.
bool PostInterest(CDaoDatabase* pDatabase, const CString& date, const CString& summary, const CStringArray& codes,
                  const CStringArray& interests, int debit, CString& refusal);

// What the conditions dialog of the interest table reads, as typed.
class CInterestConditions {
public:
    CString startYear, startMonth, startDay, endYear, endMonth, endDay, code, rate;
    enum Box { kStartYear = 1105, kStartMonth = 1201, kStartDay = 1202, kEndYear = 1203, kEndMonth = 1204,
               kEndDay = 1205, kCode = 1211, kRate = 1206 };
    // "%ld" of year * 10000 + month * 100 + day.
    CString StartDate() const;
    CString EndDate() const;
    // True when every check passes; else the first failing check's message and
    // box. ledger chooses Subt over XM for the code.
    bool Check(CDaoDatabase* pDatabase, int ledger, CString& message, int& box) const;
};

// What the posting dialog reads, as typed.
class CInterestPostConditions {
public:
    CString year, month, day, summary;
    enum Box { kYear = 1105, kMonth = 1230, kDay = 1231, kSummary = 1232 };
    // "%4d%2d%2d" with blanks made "0".
    CString Date() const;
    bool Check(CDaoDatabase* pDatabase, CString& message, int& box) const;
};
