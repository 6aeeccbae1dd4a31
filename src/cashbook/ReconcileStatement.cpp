/*
 * Works out a reconciliation for one cashier account over a period and lays it out as two-sided
 * lines. CReconcileConditions turns the typed texts into dates and a balance and checks them,
 * partly against the database. CReconcileStatement::Compute takes a code, two date texts and the
 * other party's balance, reads the book balance and the unmatched rows, and builds the lines from
 * them. The two classes do not call each other and Compute tests none of its arguments, so running
 * Check first is up to the caller.
 */
#include "cashbook/ReconcileStatement.h"

#include <cstdio>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"

namespace {

struct Detail {
    CString date, summary;
    double amount = 0;
};

// The count and the sum of a statement "Select Count(*),Sum(..) ...".
double CountedSum(CDaoDatabase* pDatabase, const CString& sql, int* count = nullptr) {
    QX_Dbset rs(1, 1, 0, pDatabase);
    rs.m_LongName[0] = "Expr1000";
    rs.m_DoubleName[0] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    int n = 0;
    double sum = 0;
    if (!rs.IsEOF()) {
        n = static_cast<int>(rs.m_Long[0]);
        // Sum over no rows is Null, so it is read only when the count is above zero.
        if (n > 0) sum = rs.m_Double[0];
    }
    rs.Close();
    if (count) *count = n;
    return sum;
}

// One half of a step line (invariant 2): the detail, the deduction line or nothing.
struct Half {
    // Refers to the caller's list, which must outlive the half and hold the receipts before the
    // payments, since next only moves forward.
    const std::vector<Detail>& details;
    int receipts;
    double deduct;
    size_t next = 0;

    // The first test secures the deduction line even for an empty list, the second lets the
    // payments follow. With 2 receipts and 1 payment, steps 0 and 1 give the receipts, step 2 the
    // deduction line, step 3 the payment, and step 4 is no longer pending.
    bool Pending(int step) const { return step <= receipts || next < details.size(); }
    void Fill(int step, CString& date, CString& summary, double& amount) {
        // This step leaves next alone, so the first payment moves down one line and is not lost. A
        // half that has run out writes nothing, and its cells stay empty.
        if (step == receipts) {
            summary = "减：未达支出";
            amount = deduct;
        } else if (next < details.size()) {
            date = details[next].date;
            summary = details[next].summary;
            amount = details[next].amount;
            ++next;
        }
    }
};

// Takes the leading number and ignores what follows it, so "3x" reads as 3. On failure value keeps
// what it held, which is why callers start from 0.
bool ReadNumber(const CString& text, int& value) { return std::sscanf(text.GetString(), "%d", &value) == 1; }

// Fixed widths make the text sort as a date: 2005, 3 and 8 give "2005 3 8", then "20050308". A box
// that holds no number counts as 0.
CString DateText(const CString& year, const CString& month, const CString& day) {
    int y = 0, m = 0, d = 0;
    ReadNumber(year, y);
    ReadNumber(month, m);
    ReadNumber(day, d);
    CString text;
    text.Format("%4d%2d%2d", y, m, d);
    text.Replace(' ', '0');
    return text;
}

}  // namespace

CString CReconcileStatement::FormatAmount(double value) {
    CString text = FormatNumber(value, 0, 0, 2, false);
    text.Remove(',');
    return text;
}

// A text under eight characters comes back unchanged; anything past the eighth is dropped.
CString CReconcileStatement::FormatDate(const CString& date) {
    if (date.GetLength() < 8) return date;
    return date.Left(4) + "." + date.Mid(4, 2) + "." + date.Mid(6, 2);
}

void CReconcileStatement::Compute(CDaoDatabase* pDatabase, const CString& code, const CString& start,
                                  const CString& end, double otherBalance) {
    // KNO as stored, so that every statement walks the (KNO, T) index.
    const CString account = "KNO=" + SqlQuote(code);
    m_strName = QueryText(pDatabase, "Select RTrim(NA) From XM Where Trim(KNO)=" + SqlQuote(code));
    // No start date applies here: the balance runs from the account's first row, and blank marks
    // pass the <>'1' test.
    m_dBookBalance = CountedSum(pDatabase, "Select Count(*),Sum(F*MY) From PX Where " + account +
                                               " And T<=" + SqlQuote(end) + " And Trim(CER)<>'1'");
    const CString range = account + " And T>=" + SqlQuote(start) + " \t\tAnd T<=" + SqlQuote(end);
    // One ordered scan gives both lists and the four sums: receipts (F 1)
    // and payments (F -1) of the marks "1" (the other party's only) and "0"
    // (the book's only).
    std::vector<Detail> bookList, otherList;
    double sums[2][2] = {};  // [mark "1", mark "0"][receipts, payments]
    int receipts[2] = {};
    {
        QX_Dbset rs(1, 1, 3, pDatabase);
        rs.m_LongName[0] = "F";
        rs.m_DoubleName[0] = "MY";
        rs.m_TextName[0] = "T";
        rs.m_TextName[1] = "Expr1001";
        rs.m_TextName[2] = "Expr1004";
        // Sorting on -1*F puts receipts (-1) ahead of payments (1), each by date. Half counts on
        // this when it places the deduction line after the receipts.
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select T,Rtrim(MRY),F,MY,Trim(CER) From PX Where " + range +
                                              " And RN>0 And Trim(CER) In ('0','1') Order By -1*F,T");
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // The sides cross over: a row that only the other party recorded (mark "1") is what
            // the book lacks, so it goes to the book's list and sums.
            const int side = rs.m_Text[2] == "1" ? 0 : 1;
            (side == 0 ? bookList : otherList)
                .push_back({CReconcileStatement::FormatDate(rs.m_Text[0]), rs.m_Text[1], rs.m_Double[0]});
            if (rs.m_Long[0] == 1) {
                sums[side][0] += rs.m_Double[0];
                ++receipts[side];
            } else if (rs.m_Long[0] == -1) {
                sums[side][1] += rs.m_Double[0];
            }
        }
        rs.Close();
    }
    m_dBookAdd = sums[0][0];
    m_nBookReceipts = receipts[0];
    m_dBookDeduct = sums[0][1];
    m_dOtherAdd = sums[1][0];
    m_nOtherReceipts = receipts[1];
    m_dOtherDeduct = sums[1][1];

    // The sums are overwritten by each call, but the lines would pile up if Compute ran again on
    // the same object.
    m_lines.clear();
    auto line = [&](const char* left, double leftAmount, const char* right, double rightAmount) {
        CXmReconcileRow row;
        row.leftSummary = left;
        row.leftAmount = leftAmount;
        row.rightSummary = right;
        row.rightAmount = rightAmount;
        m_lines.push_back(row);
    };
    line("调节前本账户余额", m_dBookBalance, "调节前对方账户余额", otherBalance);
    line("加：未达收入", m_dBookAdd, "加：未达收入", m_dOtherAdd);
    Half book{bookList, m_nBookReceipts, m_dBookDeduct};
    Half other{otherList, m_nOtherReceipts, m_dOtherDeduct};
    // One step counter drives both halves, each with its own place in its list. With no receipts
    // on the left and two on the right, the left deduction line stands beside the right's first
    // receipt.
    for (int step = 0; book.Pending(step) || other.Pending(step); ++step) {
        CXmReconcileRow row;
        book.Fill(step, row.leftDate, row.leftSummary, row.leftAmount);
        other.Fill(step, row.rightDate, row.rightSummary, row.rightAmount);
        m_lines.push_back(row);
    }
    // For example, a book balance of 1000 with 200 to add and 50 to deduct becomes 1150, and 1100
    // with 100 and 50 on the other side also becomes 1150. The two results are only shown, not
    // compared.
    line("调节后本账户余额", m_dBookBalance + m_dBookAdd - m_dBookDeduct, "调节后对方账户余额",
         otherBalance + m_dOtherAdd - m_dOtherDeduct);
}

CString CReconcileConditions::StartDate() const { return DateText(startYear, startMonth, startDay); }

CString CReconcileConditions::EndDate() const { return DateText(endYear, endMonth, endDay); }

double CReconcileConditions::Balance() const {
    double value = 0;
    return std::sscanf(balance.GetString(), "%lf", &value) == 1 ? value : 0;
}

// The range checks of the boxes come before the database lookups, and later checks build on
// earlier ones. message and box are written only on failure.
bool CReconcileConditions::Check(CDaoDatabase* pDatabase, CString& message, int& box) const {
    auto fail = [&](const char* text, int id) {
        message = text;
        box = id;
        return false;
    };
    int sy = 0, sm = 0, sd = 0, ey = 0, em = 0, ed = 0;
    if (!ReadNumber(startYear, sy) || sy < 1990 || sy > 9999) return fail("起始时间的年度不合理，请重输!", kStartYear);
    if (!ReadNumber(startMonth, sm) || sm < 1 || sm > 12) return fail("起始时间的月份不合理，请重输!", kStartMonth);
    // DaysInMonth is given a year and month that have already passed: for February 2005, day 29 is
    // refused.
    if (!ReadNumber(startDay, sd) || sd < 1 || sd > DaysInMonth(sy, sm))
        return fail("起始时间的日不合理，请重输!", kStartDay);
    if (!ReadNumber(endYear, ey) || ey < 1990 || ey > 9999) return fail("终止时间的年度不合理，请重输!", kEndYear);
    if (!ReadNumber(endMonth, em) || em < 1 || em > 12) return fail("终止时间的月份不合理，请重输!", kEndMonth);
    if (!ReadNumber(endDay, ed) || ed < 1 || ed > DaysInMonth(ey, em))
        return fail("终止时间的日不合理，请重输!", kEndDay);
    // The boxes have passed their ranges, so StartDate is eight digits and comparing as text
    // follows the calendar.
    if (StartDate() < CBusinessMonths::GetMonthDateText(pDatabase, 1, 0))
        return fail("起始时间小于本年度的年初日，请重输!", kStartYear);
    if (EndDate() > CBusinessMonths::GetMonthDateText(pDatabase, 12, 1))
        return fail("终止时间大于本年度的年末日，请重输!", kEndYear);
    if (code.IsEmpty()) return fail("指定账户不能为空，请重输!", kCode);
    // Counts the account together with its sub-accounts, and exactly one must turn up. If 1002 and
    // 1002-01 both exist, 1002 counts 2 and is refused, while 1002-01 counts 1 and passes.
    if (QueryLong(pDatabase, "Select Count(*) From XM Where Trim(KNO) Like " + SqlQuote(SqlLikeLiteral(code)) +
                                 " Or Trim(KNO) Like " + SqlQuote(SqlLikeLiteral(code) + "-*")) != 1)
        return fail("指定账户不存在或非明细账户，请重输!", kCode);
    // Uses the same exact KNO match as Compute, without sub-accounts.
    if (QueryLong(pDatabase, "Select Count(*) From PX Where KNO=" + SqlQuote(code)) <= 0)
        return fail("指定账户本年度无任何数据，请重新指定其他账户！", kCode);
    return true;
}
