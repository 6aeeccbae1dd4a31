/*
 * Turns the thirteen stored rows into answers about business months. The static queries share no
 * state and read the table on each call: GetMonthDateText formats what GetMonthDate finds, while
 * GetMonthOfDate goes the other way and counts rows. The counting needs the stored dates in
 * ascending order. Load copies the rows into the array, which the static queries do not consult.
 */
#include "admin/BusinessMonths.h"

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

const char* const kMonthNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};

int ClampMonth(int nMonthNo) { return nMonthNo < 1 ? 1 : (nMonthNo > 12 ? 12 : nMonthNo); }

// Reads "YYYYMMDD" into the three numbers; false (and zeros) for anything else.
bool ReadDate(const CString& text, int& nYear, int& nMonth, int& nDay) {
    nYear = nMonth = nDay = 0;
    if (text.GetLength() != 8) return false;
    for (int i = 0; i < 8; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    nYear = TextToInt(text.Left(4));
    nMonth = TextToInt(text.Mid(4, 2));
    nDay = TextToInt(text.Mid(6, 2));
    return true;
}

}  // namespace

int SelectLong(const CString& sql, CDaoDatabase* pDatabase) { return QueryLong(pDatabase, sql); }

void CBusinessMonths::Load(CDaoDatabase* pDatabase) {
    RemoveAll();
    QX_Dbset rs(1, 0, 2, pDatabase);
    rs.m_LongName[0] = "CSN";
    // The two RTrim columns have no alias, so they are bound by the names the engine generates
    // from their position. Reordering the Select list or adding an alias means changing these
    // names too.
    rs.m_TextName[0] = "Expr1001";
    rs.m_TextName[1] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select CSN,RTrim(CsNa),RTrim(CsVal) From SysCsTab Where CS=4 Order By CSN");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CBusinessMonth month;
        month.m_nNumber = rs.m_Long[0];
        month.m_strLabel = rs.m_Text[0];
        month.m_strDate = rs.m_Text[1];
        Add(month);
    }
}

void CBusinessMonths::GetMonthDate(int& nYear, int& nMonth, int& nDay, CDaoDatabase* pDatabase, int nMonthNo,
                                   int bEnd) {
    const int month = ClampMonth(nMonthNo);
    // The last day is derived from the following row. Clamping comes first, so month 15 becomes 12
    // and the row never exceeds 13.
    const int row = bEnd ? month + 1 : month;
    const CString text =
        QueryText(pDatabase, FormatString("Select RTrim(CsVal) From SysCsTab Where CS=4 And Csn=%d", row));
    if (!ReadDate(text, nYear, nMonth, nDay)) return;
    // Row 13 already holds the last day itself, so month 12 is not stepped back.
    if (!bEnd || month == 12) return;
    // The day before the start of the next month.
    if (nDay > 1) {
        --nDay;
        return;
    }
    // The next month starts on a 1st: with row 3 at 20240301, month 2 ends on 20240229. A start of
    // 20240101 falls back to 20231231.
    --nMonth;
    if (nMonth < 1) {
        --nYear;
        nMonth = 12;
        nDay = 31;
        return;
    }
    nDay = DaysInMonth(nYear, nMonth);
}

CString CBusinessMonths::GetMonthDateText(CDaoDatabase* pDatabase, int nMonthNo, int bEnd) {
    int year = 0, month = 0, day = 0;
    GetMonthDate(year, month, day, pDatabase, nMonthNo, bEnd);
    if (year == 0 && month == 0 && day == 0) return CString();
    CString text = FormatString("%4d%2d%2d", year, month, day);
    // The widths pad with blanks, which become zeros: 2024, 3, 5 gives "2024 3 5" and then
    // "20240305".
    text.Replace(" ", "0");
    return text;
}

int CBusinessMonths::GetMonthOfDate(const CString& date, CDaoDatabase* pDatabase) {
    // The number of rows dated on or before the date is the month: with starts 20240101 and
    // 20240201, 20240115 counts one row.
    const int n = SelectLong("Select Count(*) From SysCsTab Where CS=4 And Trim(CsVal)<=" + SqlQuote(date), pDatabase);
    if (n < 13) return n;
    // All thirteen rows are also counted on the year end itself, which still belongs to month 12:
    // with row 13 at 20241231, that day gives 12 and 20250101 gives 13.
    if (SelectLong("Select Count(*) From SysCsTab Where CS=4 And Trim(CsVal)=" + SqlQuote(date), pDatabase) == 1)
        return 12;
    return 13;
}

void CBusinessMonths::Reset(CDaoDatabase* pDatabase, int nYear) {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute("Delete From SysCsTab Where CS=4", dbFailOnError);
    for (int n = 1; n <= 12; ++n) {
        CString label = FormatString("%s月起始日", kMonthNumerals[n - 1]);
        // Year 2024 and month 3 make 202403, and the appended day gives "20240301".
        CString date = FormatString("%d01", nYear * 100 + n);
        pDatabase->Execute(FormatString("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,%d,%s,%s)", n,
                                        SqlQuote(label).GetString(), SqlQuote(date).GetString()),
                           dbFailOnError);
    }
    pDatabase->Execute(FormatString("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,13,'十二月结束日',%s)",
                                    SqlQuote(FormatString("%d1231", nYear)).GetString()),
                       dbFailOnError);
    transaction.Commit();
}
