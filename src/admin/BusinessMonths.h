#pragma once
// CBusinessMonths: the calendar of twelve business months of a year file. It
// lies in the year file's SysCsTab, group Cs = 4, thirteen rows: rows 1..12
// (labels "一月起始日" .. "十二月起始日") hold the first day of each business
// month, row 13 ("十二月结束日") the year end, dates as YYYYMMDD texts.
//
//  1. Reset writes the default calendar of a year, every business month equal
//     to the calendar month, replacing the whole group in one transaction (a
//     savepoint within the caller's): a failure leaves the old calendar and
//     raises the engine's CDaoException.
//  2. The row labels are never changed after Reset.

#include "admin/BusinessMonth.h"
#include "platform/base/Array.h"

class CDaoDatabase;

class CBusinessMonths : public CArray<CBusinessMonth, const CBusinessMonth&> {
public:
    // Rebuilds the calendar of the year in the year file.
    void Reset(CDaoDatabase* pDatabase, int nYear);
};
