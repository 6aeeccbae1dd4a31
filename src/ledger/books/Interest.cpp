#include "ledger/books/Interest.h"

#include <cmath>
#include <cstdio>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDataArray.h"
#include "core/db/QxDbset.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerRow.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

bool ReadInt(const CString& text, int& value) { return std::sscanf(text.GetString(), "%d", &value) == 1; }

// Year, month and day texts as "%ld" of year * 10000 + month * 100 + day.
CString DateNumber(const CString& year, const CString& month, const CString& day) {
    int y = 0, m = 0, d = 0;
    ReadInt(year, y);
    ReadInt(month, m);
    ReadInt(day, d);
    CString text;
    text.Format("%ld", static_cast<long>(y) * 10000L + m * 100L + d);
    return text;
}

// The checks of a year from 1990, a month and a day of that month.
struct DateCheck {
    const char* yearMessage;
    const char* monthMessage;
    const char* dayMessage;
    int yearBox, monthBox, dayBox;
};

bool CheckDate(const CString& year, const CString& month, const CString& day, const DateCheck& c, CString& message,
               int& box) {
    int y = 0, m = 0, d = 0;
    const char* failed = nullptr;
    if (!ReadInt(year, y) || y < 1990 || y > 9999) {
        failed = c.yearMessage;
        box = c.yearBox;
    } else if (!ReadInt(month, m) || m < 1 || m > 12) {
        failed = c.monthMessage;
        box = c.monthBox;
    } else if (!ReadInt(day, d) || d < 1 || d > DaysInMonth(y, m)) {
        failed = c.dayMessage;
        box = c.dayBox;
    }
    if (failed) message = failed;
    return failed == nullptr;
}

}  // namespace

double InterestRateOfKind(double dailyRate, int kind) {
    if (kind == 1) return dailyRate * 30;
    if (kind == 2) return dailyRate * 30 * 12;
    return dailyRate;
}

double DailyInterestRate(double rate, int kind) {
    if (kind == 1) return rate / 30;
    if (kind == 2) return rate / (30 * 12);
    return rate;
}

int CalcInterest(const CString& code, const CString& start, const CString& end, double dailyRate, int direction,
                 int method, int level, int include, int ownBook, int removeZero, CInterestRowArray& result,
                 CDaoDatabase* pDatabase, const CString& table, IInterestProgress* progress) {
    CZwSubt root(table == "P0" ? 1 : 0);
    root.KNO() = code;
    CQxDataArray accounts;
    if (level == 1)
        root.ListSubtree(pDatabase, accounts);
    else
        root.LoadList(pDatabase, accounts, kQxWhereChildren);

    // The selection by record state is the ledger's in both tables: posted
    // rows unless every state is asked for.
    const CString state = CLedgerRow("P0").BuildRecordStateFilter(include, ownBook);
    const CString andState = state.IsEmpty() ? CString() : " And " + state;
    const CString lines = "Select Trim(T),f*My From " + table + " Where Cer<>'' And T>=" + SqlQuote(start) +
                          " And T<=" + SqlQuote(end) + andState;
    const CString before =
        "Select iif(Count(*)>0,sum(f*My),0) From " + table + " Where Cer<>'' And T<" + SqlQuote(start) + andState;
    const CString opening = "Select iif(Count(*)>0,sum(f*My),0) From " + table + " Where Cer=''";
    const bool thirty = method == 1;
    const int wholePeriod = DaysBetween(start, end, thirty);

    const int count = static_cast<int>(accounts.GetSize());
    if (progress && count > 2) progress->Start(count);
    for (int i = 0; i < count; ++i) {
        CZwSubt account(root.GetMode());
        account.Assign(accounts[i]);
        const CString kno = account.KNO().TrimRight();
        const CString selection = " And " + CQxData::CodeSelection("KNO", kno);
        double product = 0;
        QX_Dbset rs(0, 1, 1, pDatabase);
        rs.m_TextName[0] = "Expr1000";
        rs.m_DoubleName[0] = "Expr1001";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, lines + selection);
        for (; !rs.IsEOF(); rs.MoveNext()) product += DaysBetween(rs.m_Text[0], end, thirty) * rs.m_Double[0];
        rs.Close();
        product += wholePeriod * QueryDouble(pDatabase, before + selection);
        product += wholePeriod * QueryDouble(pDatabase, opening + selection);
        if (progress && count > 2) progress->Step();
        if (std::fabs(product) < 0.001 && removeZero) continue;
        if (direction == 0) product = -product;
        CInterestRow row;
        row.m_strCode = kno;
        row.m_strName = account.NA();
        row.m_dProduct = product;
        row.m_dInterest = product * dailyRate * 0.001;
        result.Add(row);
    }
    return static_cast<int>(result.GetSize());
}

void PostInterest(CDaoDatabase* pDatabase, const CString& date, const CString& summary, const CStringArray& codes,
                  const CStringArray& interests, int debit) {
    const int month = CBusinessMonths::GetMonthOfDate(date, pDatabase);
    CString tt;
    tt.Format(month < 10 ? "0%1d" : "%2d", month);
    const int f = debit ? 1 : -1;
    const CString operatorNo = vx::ledger::SessionOperatorNo();
    CDaoTransaction transaction(pDatabase);
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CString code = codes[i];
        code.TrimRight();
        if (code.IsEmpty()) continue;
        if (QueryLong(pDatabase, "Select Count(*) From XM Where KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*")) != 0)
            continue;
        CString text = i < interests.GetSize() ? interests[i] : CString();
        text.Remove(',');
        const double interest = TextToDouble(text);
        if (std::fabs(interest) < 0.0001) continue;
        // Max(RN) is null without a record on that date, read as 0: the first gets 1.
        const int rn = QueryLong(pDatabase, "Select Max(RN) From PX Where KNO=" +
                                                SqlQuote(code) + " And T=" + SqlQuote(date)) + 1;
        CString values;
        values.Format(",%d,%.2lf,0,'4',%d,", f, interest, rn);
        pDatabase->Execute("Insert InTo PX(T,DZ,MRY,CER,KNO,F,MY,NU,MK,RN,TT,OPNO,LY,bz) VALUES(" + SqlQuote(date) +
                           ",''," + SqlQuote(summary) + ",'0'," + SqlQuote(code) + values + SqlQuote(tt) + "," +
                           SqlQuote(operatorNo) + ",'0','0')");
    }
    transaction.Commit();
}

CString CInterestConditions::StartDate() const { return DateNumber(startYear, startMonth, startDay); }

CString CInterestConditions::EndDate() const { return DateNumber(endYear, endMonth, endDay); }

bool CInterestConditions::Check(CDaoDatabase* pDatabase, int ledger, CString& message, int& box) const {
    if (!CheckDate(startYear, startMonth, startDay,
                   {"起息日的年度不合理，请重输!", "起息日的月份不合理，请重输!", "起息日的日不合理，请重输!",
                    kStartYear, kStartMonth, kStartDay},
                   message, box))
        return false;
    if (!CheckDate(endYear, endMonth, endDay,
                   {"止息日的年度不合理，请重输!", "止息日的月份不合理，请重输!", "止息日的日不合理，请重输!",
                    kEndYear, kEndMonth, kEndDay},
                   message, box))
        return false;
    if (!(StartDate() < EndDate())) {
        message = "止息日不合理，请重输!";
        box = kEndYear;
        return false;
    }
    if (!code.IsEmpty()) {
        const CString sql = CString("Select Count(*) From ") + (ledger ? "Subt" : "XM") + " Where KNO Like " +
                            SqlQuote(SqlLikeLiteral(code)) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*");
        if (QueryLong(pDatabase, sql) < 1) {
            message = "指定账户不存在，请重输!";
            box = kCode;
            return false;
        }
    }
    double value = 0;
    if (std::sscanf(rate.GetString(), "%lf", &value) != 1 || value < 0.000001) {
        message = "日利率是一个千分数，且不得小于或等“0”，请重输!";
        box = kRate;
        return false;
    }
    return true;
}

CString CInterestPostConditions::Date() const {
    int y = 0, m = 0, d = 0;
    ReadInt(year, y);
    ReadInt(month, m);
    ReadInt(day, d);
    CString text;
    text.Format("%4d%2d%2d", y, m, d);
    text.Replace(' ', '0');
    return text;
}

bool CInterestPostConditions::Check(CDaoDatabase* pDatabase, CString& message, int& box) const {
    if (!CheckDate(year, month, day,
                   {"记账日期的年度不合理，请重输!", "记账日期的月份不合理，请重输!", "记账日期的日不合理，请重输!",
                    kYear, kMonth, kDay},
                   message, box))
        return false;
    const CString date = Date();
    if (date < CBusinessMonths::GetMonthDateText(pDatabase, 1, 0) ||
        date > CBusinessMonths::GetMonthDateText(pDatabase, 12, 1)) {
        message = "记账日期已不在当前注册年度内，请重输!";
        box = kYear;
        return false;
    }
    if (summary.IsEmpty()) {
        message = "摘要不能为空，请重输!";
        box = kSummary;
        return false;
    }
    return true;
}
