/*
 * Turns the typed date parts into eight-digit texts and tests them, the business year and the
 * parent account one after another, stopping at the first refusal. Both dates go through one
 * helper, which picks the message and field by whether it is checking the start. The database is
 * reached after the typed dates pass, and the resulting dates are stored at the very end.
 */
#include "ledger/books/BalanceConditions.h"

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/SqlText.h"

namespace {

struct DateParts {
    const CString& year;
    const CString& month;
    const CString& day;
};

// The refusal of one date (empty when it passes) and its field; the date as
// eight digits.
CString CheckDate(const DateParts& parts, bool start, CString& date, CBalanceConditions::Field& field) {
    const int year = TextToInt(parts.year);
    const int month = TextToInt(parts.month);
    const int day = TextToInt(parts.day);
    if (year < 1990 || year > 9999) {
        field = start ? CBalanceConditions::kStartYear : CBalanceConditions::kEndYear;
        return start ? "起始年度不合理，请重输！" : "终止年度不合理，请重输！";
    }
    if (month < 1 || month > 12) {
        field = start ? CBalanceConditions::kStartMonth : CBalanceConditions::kEndMonth;
        return start ? "起始月份不合理，请重输！" : "终止月份不合理，请重输！";
    }
    // The month has to be in range by now, because the length of the month depends on it: day 29
    // of month 2 passes for 2024 and is refused for 2023.
    if (day < 1 || day > DaysInMonth(year, month)) {
        field = start ? CBalanceConditions::kStartDay : CBalanceConditions::kEndDay;
        return start ? "起始日不合理，请重输！" : "终止日不合理，请重输！";
    }
    // The widths pad with blanks, which then become zeros: 2024, 3, 5 gives "2024 3 5" and then
    // "20240305". With fixed width, comparing the texts compares the dates.
    date.Format("%4d%2d%2d", year, month, day);
    date = ReplaceAll(date, " ", "0");
    return CString();
}

}  // namespace

CString CBalanceConditions::Check(CDaoDatabase* pDatabase, Field& field) {
    field = kNoField;
    CString start, end;
    CString refusal;
    if (!m_bBalanceTable) {
        refusal = CheckDate({m_strStartYear, m_strStartMonth, m_strStartDay}, true, start, field);
        if (!refusal.IsEmpty()) return refusal;
    }
    refusal = CheckDate({m_strEndYear, m_strEndMonth, m_strEndDay}, false, end, field);
    if (!refusal.IsEmpty()) return refusal;
    // The start parts of a balance table were not read, so start is still empty here and would
    // fail the year test below.
    if (m_bBalanceTable) start = end;

    const CString first = CBusinessMonths::GetMonthDateText(pDatabase, 1, 0);
    const CString last = CBusinessMonths::GetMonthDateText(pDatabase, 12, 1);
    // Each date is tested against both ends of the year, so two dates inside the year but in the
    // wrong order pass here and get their own message below.
    if (!(start >= first && end <= last && start <= last && end >= first)) {
        // The start fields of a balance table are disabled: its one date is the end.
        field = m_bBalanceTable ? kEndYear : kStartYear;
        return "输入时间已不在当前会计年度内，请重输！";
    }
    if (start > end) {
        field = kStartYear;
        return "起始时间大于终止时间，请重输！";
    }
    if (!m_strAccount.IsEmpty()) {
        const CString sql = CString("Select Count(*) From ") + (m_bLedger ? "Subt" : "XM") +
                            " Where KNO=" + SqlQuote(m_strAccount) + " Or KNO Like " + SqlQuote(m_strAccount + "-*");
        // The count includes the account itself, so 1 means it has no sub-accounts and 0 that it
        // is missing.
        if (QueryLong(pDatabase, sql) <= 1) {
            field = kAccount;
            return "科目“" + m_strAccount + "”不存在或没有子科目，请重输！";
        }
    }
    // A refused check returns before this point and leaves the dates of an earlier passed check in
    // place.
    m_strStart = start;
    m_strEnd = end;
    return CString();
}
