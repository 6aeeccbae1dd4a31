/*
 * Turns the choices of a log query into SQL conditions and answers whether a task is among the
 * matches. The choices stay as text and are read when needed, date parts by position and codes as
 * leading numbers. The matches are separate state: SetMatchingTasks must run before IsListed can
 * find a task.
 */
#include "docframe/log/LogTaskFilter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/util/DateHelpers.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/SqlText.h"

int CLogTaskFilter::LeadingNumber(const CString& text) {
    const char* s = text.GetString();
    while (*s == ' ' || *s == '\t') ++s;
    char* end = nullptr;
    const long value = std::strtol(s, &end, 10);
    if (end == s) return 0;
    // Where long is wider than int, the clamp keeps the cast in range.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// ---- the date ----

CString CLogTaskFilter::GetDay() const {
    CString day = m_strDate.Mid(6, 2);
    day.Remove(' ');
    return day;
}

// The parts are found by position, so a year must have four characters and a month two, or
// everything after them shifts.
void CLogTaskFilter::SetYear(const CString& year) { m_strDate = year + m_strDate.Mid(4); }

void CLogTaskFilter::SetMonth(const CString& month) { m_strDate = GetYear() + month + m_strDate.Mid(6, 2); }

void CLogTaskFilter::SetDay(const CString& day) { m_strDate = m_strDate.Left(6) + day; }

CString CLogTaskFilter::LastDayOfMonth() const {
    const int days = DaysInMonth(LeadingNumber(GetYear()), LeadingNumber(GetMonth()));
    return days > 0 ? FormatString("%02d", days) : CString();
}

BOOL CLogTaskFilter::DropDayAfter(const CString& lastDay) {
    const CString day = GetDay();
    // Two-digit texts compare like numbers: "31" is dropped against "30", "09" is kept. An empty
    // last day drops whatever day is set.
    if (day.IsEmpty() || day.Compare(lastDay) <= 0) return FALSE;
    m_strDate = m_strDate.Left(6) + "  ";
    return TRUE;
}

// ---- module and operation ----

BOOL CLogTaskFilter::DropOperationOfOtherModule() {
    // Operation 305 belongs to module 3, as 305 / 100 is 3.
    if (GetOperationCode() / 100 == GetModule()) return FALSE;
    m_strOperation.Empty();
    return TRUE;
}

// ---- conditions ----

CString CLogTaskFilter::TaskCondition() const {
    // A day that is missing and a day of two blanks both read as empty, so both select the whole
    // month.
    CString condition = GetDay().IsEmpty() ? "Left(sT1,6)=" + SqlQuote(m_strDate.Left(6))
                                           : "Left(sT1,8)=" + SqlQuote(m_strDate.Left(8));
    if (!m_strMachine.IsEmpty()) condition += " And sComputer=" + SqlQuote(m_strMachine);
    return condition;
}

CString CLogTaskFilter::EntryCondition() const {
    CString condition;
    if (!m_strOperator.IsEmpty()) condition += " And sOp=" + SqlQuote(m_strOperator);
    if (!m_strOperation.IsEmpty()) {
        condition += FormatString(" And nTaskID=%d", GetOperationCode());
    } else {
        // Module 3 gives the codes from 300 up to but not including 400. The wider type keeps a
        // large module number from overflowing when multiplied.
        const long long first = static_cast<long long>(GetModule()) * 100;
        condition += FormatString(" And nTaskID>=%lld And nTaskID<%lld", first, first + 100);
    }
    // Each part starts with the five characters " And ", so this cuts the leading one whichever
    // part came first.
    return condition.Mid(5);
}

// ---- matching tasks ----

void CLogTaskFilter::SetMatchingTasks(const CString& text) {
    m_strMatching = text;
    m_matching.clear();
    // The number list stays empty for "all"; IsListed answers from the text instead.
    if (text == "all") return;
    const char* s = text.GetString();
    while (*s) {
        char* end = nullptr;
        const long value = std::strtol(s, &end, 10);
        if (end == s) {
            // Stepping over a character that starts no number keeps the loop moving.
            ++s;
            continue;
        }
        m_matching.push_back(static_cast<LONG>(std::clamp<long>(value, INT_MIN, INT_MAX)));
        s = end;
    }
    std::sort(m_matching.begin(), m_matching.end());
    // unique removes only neighbouring repeats and so needs the sort before it: " 12  7  12 " ends
    // as 7, 12.
    m_matching.erase(std::unique(m_matching.begin(), m_matching.end()), m_matching.end());
}

BOOL CLogTaskFilter::IsListed(LONG nTask) const {
    if (m_strMatching == "all") return TRUE;
    return std::binary_search(m_matching.begin(), m_matching.end(), nTask) ? TRUE : FALSE;
}
