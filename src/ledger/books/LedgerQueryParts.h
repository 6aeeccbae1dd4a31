#pragma once
// The pieces that the ledger queries share (LedgerRow.h holds their
// conventions): the month dates of the calendar, read once per query, and the
// entry-table forms of the statements.

#include <utility>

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

// The number of a month text read with "%d" (0 when there is none).
int ParseMonth(const CString& month);

// The walk of the three-column and quantity ledgers over their ordered lines:
// each line is appended and added to the month under way; a change of month,
// and the end, close the month when it had lines: the month total (labelled
// monthLabel, on the month's last day) only when it had more than one line,
// then the year-to-date row (yearLabel; all its texts emptied but the date),
// which is appended from the second month closed on. The year-to-date row
// starts as the opening row (or zero), the month accumulator with its balance.
template <class Row, class Rows>
class MonthWalk {
public:
    MonthWalk(Rows& out, MonthDates& dates, const CString& firstMonth, const Row& year, const Row& month,
              const char* monthLabel, const char* yearLabel)
        : m_out(out), m_dates(dates), m_current(firstMonth), m_year(year), m_month(month),
          m_monthLabel(monthLabel), m_yearLabel(yearLabel) {}

    // The line is moved into the rows, not copied: a book of a year holds tens of thousands.
    void Add(const CString& month, Row&& line) {
        if (m_lines > 0 && month != m_current) Close();
        m_current = month;
        m_month.Accumulate(line);
        const INT_PTR at = m_out.GetSize();
        m_out.SetSize(at + 1);
        m_out[at] = std::move(line);
        ++m_lines;
    }
    void Finish() {
        if (m_lines > 0) Close();
    }

private:
    void Close() {
        const CString& last = m_dates.Get(ParseMonth(m_current), true);
        m_year.ClearTexts();
        m_year.m_strOperator.Empty();
        m_year.SetDate(last);
        m_year.m_strSummary = m_yearLabel;
        if (m_lines > 1) {
            m_month.ClearTexts();
            m_month.SetDate(last);
            m_month.m_strSummary = m_monthLabel;
            m_out.Add(m_month);
        }
        m_year.Accumulate(m_month);
        if (m_closed > 0) m_out.Add(m_year);
        m_month.Clear();
        ++m_closed;
        m_lines = 0;
    }

    Rows& m_out;
    MonthDates& m_dates;
    CString m_current;
    Row m_year;
    Row m_month;
    const char* m_monthLabel;
    const char* m_yearLabel;
    int m_lines = 0;
    int m_closed = 0;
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
