#pragma once
// CBusinessMonthChange: the change of one date of a year file's business-month
// calendar, without its window: the checks of the new date and the change
// itself, which the modules must allow and carry into their own data before
// the calendar row is written.
//
//  1. A new date is eight digits YYYYMMDD of a real day. Its year is that of
//     the file for the starts of months 2 to 12; the start of month 1 may lie
//     in the year before, the year end (row 13) in the year after.
//  2. The calendar stays in order: a start lies before the start of the next
//     month (row 12: before the year end) and after the start of the month
//     before; the year end lies after the start of month 12. Neighbours are
//     found by their row numbers; a neighbour the calendar lacks (a damaged
//     calendar) is not compared.
//  3. The row's own date again, or an index outside the calendar, changes
//     nothing and is not reported.
//  4. Apply asks every module first; after a refusal nothing has changed.
//     With their consent the modules' changes and the calendar row are
//     written in one transaction: an engine error undoes them all and
//     reaches the caller as CDaoException.
//  5. The date reaches SQL through SqlQuote.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBusinessMonths;
class CDaoDatabase;
class IAdminHost;

class CBusinessMonthChange {
public:
    enum Result {
        kAccepted,  // the date may become the row's
        kIgnored,   // nothing to change (invariant 3)
        kRefused,   // the message says why
    };

    // Checks the date as the new date of the row at nIndex of the calendar of
    // the year nYear (invariants 1 to 3); the message of a refusal.
    static Result Check(const CBusinessMonths& months, int nIndex, const CString& date, int nYear,
                        CString& message);
    // Changes row nRow (CsN) of the calendar from the old date to the new one
    // with the modules' consent (invariant 4); FALSE when a module refused.
    static BOOL Apply(IAdminHost* pHost, CDaoDatabase* pDatabase, int nRow, const CString& newDate,
                      const CString& oldDate);
};
