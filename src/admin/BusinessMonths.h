#pragma once
// CBusinessMonths: the calendar of twelve business months of a year file. It
// lies in the year file's SysCsTab, group Cs = 4, thirteen rows: rows 1..12
// (labels "一月起始日" .. "十二月起始日") hold the first day of each business
// month, row 13 ("十二月结束日") the year end, dates as YYYYMMDD texts, which
// sort in date order and are compared as texts.
//
// Business month k (1..11) runs from the start of row k to the day before the
// start of row k+1; month 12 from the start of row 12 to row 13 inclusive.
// Every module asks the calendar through the static queries below, which read
// the database they are given afresh on every question; only Load fills the
// object itself (for the business-month dialog).
//
//  1. Reset writes the default calendar of a year, every business month equal
//     to the calendar month, replacing the whole group in one transaction (a
//     savepoint within the caller's): a failure leaves the old calendar and
//     raises the engine's CDaoException.
//  2. The row labels are never changed after Reset.
//  3. A month number below 1 reads as 1, above 12 as 12.
//  4. A missing row, or one whose value is not eight digits, is no date: the
//     numbers 0, 0, 0 and the empty text, never a half-read date.
//  5. Database errors reach the caller as CDaoException; nothing is cached.

#include "admin/BusinessMonth.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;

class CBusinessMonths : public CArray<CBusinessMonth, const CBusinessMonth&> {
public:
    // Empties the array and appends the rows of group 4 in CsN order.
    void Load(CDaoDatabase* pDatabase);

    // The first day (bEnd 0) or the last day (bEnd nonzero) of business month
    // nMonth as numbers (invariants 3, 4).
    static void GetMonthDate(int& nYear, int& nMonth, int& nDay, CDaoDatabase* pDatabase, int nMonthNo, int bEnd);
    // The same date as YYYYMMDD, empty when there is none.
    static CString GetMonthDateText(CDaoDatabase* pDatabase, int nMonthNo, int bEnd);
    // 0 before the business year, 1..12 the business month, 13 after the year end.
    static int GetMonthOfDate(const CString& date, CDaoDatabase* pDatabase);
    // Rebuilds the calendar of the year in the year file (invariant 1).
    static void Reset(CDaoDatabase* pDatabase, int nYear);
};

// The value of the column "Expr1000" of the first row of the statement (such
// as a Count(*)); 0 without a row.
int SelectLong(const CString& sql, CDaoDatabase* pDatabase);
