#pragma once
// CLogTaskFilter: what the log query dialog asks of the operation log — a
// date (a month, or one day of it), a machine, an operator, a software module
// and one of its operations — and the SQL conditions that ask it: one over the
// tasks (QxTask), one over the entries (QxLog), and the cache of the tasks
// whose entries matched.
//
//  1. The date is "yyyymm" followed by the day "dd" or by two blanks (the
//     whole month); the day is read from characters 6-7 with blanks removed.
//     Changing the year, the month or the day rewrites only its own part.
//  2. The module is the leading number of its text (0: the system's own
//     operations); the operation is the leading number of its text, "code
//     name" (0 when empty). Both read a leading number only, so a text that
//     has been damaged in the settings reads as 0 and never reaches SQL as
//     written.
//  3. Every text that reaches a condition (date, machine, operator) goes
//     through SqlQuote; numbers are written with "%d". So a machine or an
//     operator name holding a quote is looked for as it is written.
//  4. The entry condition always holds its module part (the operation's code,
//     or the module's range of codes), so a task is listed only when it holds
//     an entry of the chosen module (and operation and operator).
//  5. The matching tasks are kept as the text the log gives (" %d " per
//     matching entry, or "all") and, for the listing, as the sorted numbers
//     read from it, so that listing n tasks against m entries costs
//     n log m, not n times m.

#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CLogTaskFilter {
public:
    // The leading (optionally signed) number of a text; 0 when it has none.
    static int LeadingNumber(const CString& text);

    // ---- the date (invariant 1) ----
    CString GetYear() const { return m_strDate.Left(4); }
    CString GetMonth() const { return m_strDate.Mid(4, 2); }
    CString GetDay() const;
    void SetYear(const CString& year);
    void SetMonth(const CString& month);
    // An empty day: the whole month.
    void SetDay(const CString& day);
    // Drops the day when it comes after the month's last day, given as text
    // ("28".."31", or empty for a month that has none); TRUE when dropped.
    BOOL DropDayAfter(const CString& lastDay);
    // The last day of the date's month as "%02d"; empty for an invalid month.
    CString LastDayOfMonth() const;

    // ---- module and operation (invariant 2) ----
    int GetModule() const { return LeadingNumber(m_strModule); }
    int GetOperationCode() const { return LeadingNumber(m_strOperation); }
    // Empties an operation that belongs to another module; TRUE when emptied.
    BOOL DropOperationOfOtherModule();

    // ---- conditions (invariants 3, 4) ----
    CString TaskCondition() const;
    CString EntryCondition() const;

    // ---- matching tasks (invariant 5) ----
    void SetMatchingTasks(const CString& text);
    const CString& GetMatchingTasks() const { return m_strMatching; }
    BOOL IsListed(LONG nTask) const;

    // Fields, in the order of the query's data model.
    CString m_strDate;
    CString m_strMachine;
    CString m_strOperator;
    CString m_strModule;
    CString m_strOperation;

private:
    CString m_strMatching;
    std::vector<LONG> m_matching;  // sorted, without repeats
};
