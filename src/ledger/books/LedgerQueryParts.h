#pragma once
// The pieces that the ledger queries share (LedgerRow.h holds their
// conventions): the month dates of the calendar, read once per query, and the
// entry-table forms of the statements.

#include "platform/base/String.h"

class CDaoDatabase;

namespace vx::books {

// The first and last days of the business months, each read from the
// calendar the first time a query asks for it.
class MonthDates {
public:
    explicit MonthDates(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}
    // Month 1..12 (clamped); bEnd: the last day. Empty without a calendar.
    const CString& Get(int month, bool bEnd);

private:
    CDaoDatabase* m_pDatabase;
    CString m_dates[2][12];
    bool m_read[2][12] = {};
};

// Whether the entry table is the general ledger's "P0" (ASCII case ignored).
bool IsLedgerTable(const CString& table);
// The voucher-number column of the entry table: CER for "P0" (exact), DZ otherwise.
CString EntryNumberColumn(const CString& table);
// " Order By T,CER,Rn" for "P0" (case ignored), " Order By T,Rn" otherwise.
CString DetailOrder(const CString& table);
// Year, month and day of an eight-digit date; all three empty for any other text.
void SplitDate(const CString& date, CString& year, CString& month, CString& day);
// " And " + condition, or nothing for an empty condition.
CString AndCondition(const CString& condition);

}  // namespace vx::books
