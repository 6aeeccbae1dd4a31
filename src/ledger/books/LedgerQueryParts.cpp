/*
 * Small helpers that turn a month text, a date or an entry-table name into the numbers, dates and
 * SQL fragments the ledger queries are built from; only the month dates keep state between calls.
 */
#include "ledger/books/LedgerQueryParts.h"

#include "admin/BusinessMonths.h"

#include <cstdio>

namespace vx::books {

const CString& MonthDates::Get(int month, bool bEnd) {
    // Clamping keeps the array index in range: 0 reads month 1, 13 reads month 12.
    const int m = month < 1 ? 1 : month > 12 ? 12 : month;
    const int e = bEnd ? 1 : 0;
    // A separate flag marks a date as read, so an empty answer is remembered too.
    if (!m_read[e][m - 1]) {
        m_dates[e][m - 1] = CBusinessMonths::GetMonthDateText(m_pDatabase, m, e);
        m_read[e][m - 1] = true;
    }
    return m_dates[e][m - 1];
}

int ParseMonth(const CString& month) {
    int n = 0;
    if (std::sscanf(month.GetString(), "%d", &n) != 1) return 0;
    return n;
}

bool IsLedgerTable(const CString& table) { return table.CompareNoCase("P0") == 0; }

CString EntryNumberColumn(const CString& table) { return table == "P0" ? "CER" : "DZ"; }

CString DetailOrder(const CString& table) { return IsLedgerTable(table) ? " Order By T,CER,Rn" : " Order By T,Rn"; }

void SplitDate(const CString& date, CString& year, CString& month, CString& day) {
    const bool whole = date.GetLength() == 8;
    year = whole ? date.Left(4) : CString();
    month = whole ? date.Mid(4, 2) : CString();
    day = whole ? date.Right(2) : CString();
}

CString AndCondition(const CString& condition) { return condition.IsEmpty() ? CString() : " And " + condition; }

}  // namespace vx::books
