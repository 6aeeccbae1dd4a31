/*
 * Judges a new calendar date in memory and, as a separate step, writes it to the year file. Check
 * runs its format, year, day and neighbour tests in that order, and the later ones rely on the
 * earlier. Apply does none of this testing, so a caller needs kAccepted from Check first. The
 * CBusinessMonths object given to Check is only read and still holds the old date after Apply.
 */
#include "admin/BusinessMonthChange.h"

#include "admin/AdminHostPort.h"
#include "admin/BusinessMonths.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

constexpr LONG kYearEndRow = 13;

// The date of the calendar row numbered nRow; nullptr when the calendar lacks it.
const CString* DateOfRow(const CBusinessMonths& months, LONG nRow) {
    // Searches by row number, not by position, so a gap in the calendar cannot shift the
    // neighbours. The pointer leads into the array itself and lasts only while the array is
    // unchanged.
    for (INT_PTR i = 0; i < months.GetSize(); ++i)
        if (months[i].m_nNumber == nRow) return &months[i].m_strDate;
    return nullptr;
}

bool IsEightDigits(const CString& text) {
    if (text.GetLength() != 8) return false;
    for (int i = 0; i < 8; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

CBusinessMonthChange::Result CBusinessMonthChange::Check(const CBusinessMonths& months, int nIndex,
                                                         const CString& date, int nYear, CString& message) {
    message.Empty();
    if (nIndex < 0 || nIndex >= months.GetSize()) return kIgnored;
    // The format is tested before equality, so typing a damaged stored value such as "2024" again
    // is refused, not ignored. The slices and text comparisons below need exactly eight digits.
    if (!IsEightDigits(date)) {
        message = "设置无效,时期应为8位数字!";
        return kRefused;
    }
    const CBusinessMonth& row = months[nIndex];
    if (date == row.m_strDate) return kIgnored;

    const int year = TextToInt(date.Left(4));
    const int month = TextToInt(date.Mid(4, 2));
    const int day = TextToInt(date.Mid(6, 2));
    const LONG number = row.m_nNumber;
    const bool yearValid = number == 1             ? (year == nYear - 1 || year == nYear)
                           : number == kYearEndRow ? (year == nYear || year == nYear + 1)
                                                   : year == nYear;
    if (!yearValid) {
        message = "所设置的年份无效!";
        return kRefused;
    }
    // A month outside the year is refused with the length of the longest month.
    const int length = month >= 1 && month <= 12 ? DaysInMonth(year, month) : 31;
    if (month < 1 || month > 12 || day < 1 || day > length) {
        message = FormatString("设置无效\n%d年%d月份的有效时期范围是1日～%d日", year, month, length);
        return kRefused;
    }

    if (number == kYearEndRow) {
        const CString* start12 = DateOfRow(months, 12);
        if (start12 && date.Compare(*start12) <= 0) {
            message = "设置无效\n12月结束日已小于或等于12月份起始日!";
            return kRefused;
        }
        return kAccepted;
    }
    // For row 12 this finds row 13, the year end, hence the separate message.
    const CString* next = DateOfRow(months, number + 1);
    if (next && date.Compare(*next) >= 0) {
        message = number == 12 ? "设置无效\n12月份起始日已大于或等于所设置的年终日!"
                               : "设置无效\n本月份起始日已大于或等于所设置的下月起始!";
        return kRefused;
    }
    // A start before the previous month's would leave that month running backwards.
    const CString* previous = DateOfRow(months, number - 1);
    // Row 1 looks for row 0, finds none and so has no lower bound here; only the year test limits
    // it.
    if (previous && date.Compare(*previous) <= 0) {
        message = "设置无效\n本月份起始日已小于或等于上月份起始日!";
        return kRefused;
    }
    return kAccepted;
}

// nRow is the number stored in CsN, not the zero-based index Check takes: in a full calendar index
// 0 is row 1.
BOOL CBusinessMonthChange::Apply(IAdminHost* pHost, CDaoDatabase* pDatabase, int nRow, const CString& newDate,
                                 const CString& oldDate) {
    if (!pHost->CheckPeriodChange(nRow, newDate, oldDate)) return FALSE;
    CDaoTransaction transaction(pDatabase);
    pHost->ApplyPeriodChange(nRow, newDate, oldDate);
    pDatabase->Execute(FormatString("Update SysCsTab Set CsVal=%s Where CS=4 And Csn=%d",
                                    SqlQuote(newDate).GetString(), nRow),
                       dbFailOnError);
    // An exception thrown before this point leaves the function with the transaction uncommitted.
    transaction.Commit();
    return TRUE;
}
