#pragma once
// The rules of the cashier's entry pages (entry by date and entry by
// account) that need no window: what a grid row becomes when it is saved,
// how the quantity, rate and amounts of a row follow each other while they
// are typed, and the checks of the dates, days and accounts the pages ask.
//
//  1. An account is usable when its code names an existing XM account
//     without sub-accounts: the code and its descendants are exactly that
//     one row. A code with * or ? matches nothing but itself.
//  2. A row whose debit, credit and quantity are all 0 as PX stores them
//     (cents, four decimals: CCashRecord::StoredAmount, StoredQuantity) is
//     empty: dropped, never a problem; the figures of a record are the
//     rounded ones. A row that would be
//     stored wrongly is a problem and is never stored: by date an account
//     code that is not usable (an empty code drops the row), by account a day
//     outside the month or the fiscal year; on a quantity or foreign-currency
//     account an amount and a quantity of opposite signs; an amount or
//     quantity that is not a storable figure (IsStorableFigure). The pages
//     name the problem rows and why before anything is stored
//     (ProblemQuestion).
//  3. The voucher number is kept as its last four digits with leading zeros;
//     0 or no number is empty.
//  4. Of quantity, rate, debit and credit (CCashAmounts): a negative rate is
//     made positive; a typed debit empties the credit and a typed credit the
//     debit; a changed quantity or amount gives the rate (amount / quantity,
//     never negative); a changed quantity or rate gives the amount (rate x
//     quantity, into the credit when the row has one, else the debit).
//     Figures below 1e-7 count as none. Rates have up to six decimals,
//     amounts two, zero is the empty text.
//  5. Dates are YYYYMMDD texts, periods YYYYMM, compared as texts with the
//     fiscal year's first and last day (CBusinessMonths).

#include "cashbook/CashRecord.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

// The cells of one grid row that a save reads; a column the page does not
// show stays empty (the day by date, the code by account).
struct CCashEntryRow {
    CString day;
    CString voucher;
    CString summary;
    CString code;
    CString flag;
    CString quantity;
    CString debit;
    CString credit;
};

class CCashEntryRules {
public:
    enum Outcome { kEmpty = 0, kRecord = 1, kProblem = 2 };

    // Invariant 3.
    static CString VoucherNumber(const CString& cell);
    // The number of XM rows of the code and its descendants (1 and *pKind
    // set for a usable account, invariant 1); the full name (names of every
    // level joined by "/") and FZ when asked.
    static bool LookUpAccount(CDaoDatabase* pDatabase, const CString& code, CString* pFullName = nullptr,
                              CString* pKind = nullptr);
    // A row of the date's page as a record of the date (invariant 2); a
    // problem's reason in *pWhy when asked.
    static Outcome CollectByDate(const CCashEntryRow& row, const CString& date, CDaoDatabase* pDatabase,
                                 CCashRecord& record, CString* pWhy = nullptr);
    // A row of an account's page as a record of the account and period;
    // bSignCheck for a quantity or foreign-currency account (invariant 2).
    static Outcome CollectByAccount(const CCashEntryRow& row, const CString& period, const CString& account,
                                    bool bSignCheck, CDaoDatabase* pDatabase, CCashRecord& record,
                                    CString* pWhy = nullptr);
    // "全部记录行正确！" or "一共有 %d 行记录有问题".
    static CString ProblemText(int problems);
    // The question asked before a save that leaves rows out: ProblemText,
    // then one line "第n行：reason" per row left out (n from 1), then what
    // the save does with them.
    static CString ProblemQuestion(const CStringArray& problems);
    // Whether anything was typed into the row: an empty row that is not
    // blank is named in the question, so that nothing typed disappears
    // without a word.
    static bool HasTypedText(const CCashEntryRow& row);
    // The reasons given for such a row: no amount, or (by date, the reason
    // CollectByDate gives with kEmpty) an amount without an account.
    static constexpr const char* kNoAmountReason = "没有金额或数量，不能存盘";
    static constexpr const char* kNoAccountReason = "没有账户代码，不能存盘";

    // The date dialog's checks: the date YYYYMMDD, or false with the message
    // and the box (1105 year, 1197 month, 1198 day).
    static bool CheckDate(const CString& year, const CString& month, const CString& day, CDaoDatabase* pDatabase,
                          CString& date, CString& message, int& box);
    // The account dialog's checks: the period YYYYMM, or false with the
    // message and the box (1194 year, 1195 month, 1105 code).
    static bool CheckAccountPeriod(const CString& year, const CString& month, const CString& code,
                                   CDaoDatabase* pDatabase, CString& period, CString& message, int& box);
    // Whether the day makes a date of the period inside the fiscal year.
    static bool IsValidDay(const CString& period, const CString& day, CDaoDatabase* pDatabase);
    // The next or previous day; empty when it lies outside the fiscal year.
    static CString StepDay(const CString& date, bool next, CDaoDatabase* pDatabase);
    // How a reconciliation mark reads: "本账达", "对方达", "双方达", else nothing.
    static const char* MarkWord(const CString& mark);
    // prefix + |balance| with two decimals + "(借)" or "(贷)"; the prefix alone at zero.
    static CString FormatBalance(const CString& prefix, double balance);
};

// The quantity, rate, debit and credit cells of one row (invariant 4).
class CCashAmounts {
public:
    enum Field { kQuantity = 0, kRate = 1, kDebit = 2, kCredit = 3 };
    // Whether the row has the column, and its text.
    bool has[4] = {false, false, true, true};
    CString text[4];

    // Takes the typed text of one field and brings the others in line; the
    // fields rewritten, as bits (1 << field).
    int Change(Field field, const CString& typed);
};
