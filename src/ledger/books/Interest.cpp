/*
 * Calculates interest as amount times days times a daily rate, and posts chosen interests as
 * records. CalcInterest lists the accounts, sums their weighted amounts in one scan and appends
 * result rows; PostInterest takes codes and interest texts and writes them to PX in one
 * transaction. The two condition classes check what was typed and name the box at fault, and their
 * date texts are meaningful once those checks have passed. Dates travel as eight-digit texts, so
 * comparing them as text compares them in time.
 */
#include "ledger/books/Interest.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/OperatorRights.h"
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

// The width of PX.MRY, where the summary goes.
constexpr int kSummaryBytes = 40;

// The value stays as it was when the text does not begin with a number, so callers set it to 0
// first.
bool ReadInt(const CString& text, int& value) { return std::sscanf(text.GetString(), "%d", &value) == 1; }

// Year, month and day texts as "%ld" of year * 10000 + month * 100 + day.
CString DateNumber(const CString& year, const CString& month, const CString& day) {
    // A part that cannot be read counts as 0. For 2024, 3 and 5 the sum is 20240000 + 300 + 5 =
    // 20240305.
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
    // Each part has its own message and box, which lets one check serve the start, the end and the
    // posting date.
    const char* yearMessage;
    const char* monthMessage;
    const char* dayMessage;
    int yearBox, monthBox, dayBox;
};

// Tests year, month and day in that order, since the last day of a month depends on the other two.
// Message and box are written on failure and left alone when the date passes.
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

// Kind 1 is the rate for 30 days, kind 2 for 12 such months and any other kind the daily rate
// itself: 0.2 a day gives 6 and 72.
double InterestRateOfKind(double dailyRate, int kind) {
    if (kind == 1) return dailyRate * 30;
    if (kind == 2) return dailyRate * 30 * 12;
    return dailyRate;
}

// The inverse of InterestRateOfKind with the same 360-day year: 72 of kind 2 is 0.2 a day again.
double DailyInterestRate(double rate, int kind) {
    if (kind == 1) return rate / 30;
    if (kind == 2) return rate / (30 * 12);
    return rate;
}

// Rows are appended to result without clearing it, and the count returned is its whole size, so a
// caller wanting just this calculation passes an empty array. The rate is per thousand and per
// day; a rate of another kind goes through DailyInterestRate first.
int CalcInterest(const CString& code, const CString& start, const CString& end, double dailyRate, int direction,
                 int method, int level, int include, int ownBook, int removeZero, CInterestRowArray& result,
                 CDaoDatabase* pDatabase, const CString& table, IInterestProgress* progress) {
    CZwSubt root(table == "P0" ? 1 : 0);
    root.KNO() = code;
    CQxDataArray accounts;
    // Level 1 takes the whole subtree below the code, any other level its direct children.
    if (level == 1)
        root.ListSubtree(pDatabase, accounts);
    else
        root.LoadList(pDatabase, accounts, kQxWhereChildren);

    std::vector<CString> codes, names;
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        CZwSubt account(root.GetMode());
        account.Assign(accounts[i]);
        // Codes are trimmed here and by RTrim in the query, because the lookup below needs exactly
        // equal texts.
        codes.push_back(account.KNO().TrimRight());
        names.push_back(account.NA());
    }
    // An account without sub-accounts lists itself (invariant 3).
    if (codes.empty() && !code.IsEmpty() && root.Load(pDatabase, kQxWhereRecord, false) > 0) {
        codes.push_back(CString(code).TrimRight());
        names.push_back(root.NA());
    }
    const int count = static_cast<int>(codes.size());
    std::unordered_map<std::string, int> listed;  // code -> place in the list
    for (int i = 0; i < count; ++i) listed.emplace(codes[static_cast<size_t>(i)].str(), i);

    // One scan of the rows below the code (every row for an empty code)
    // gives every listed account its product (invariant 1): an opening row
    // and a line before the start weigh the whole period, a line in the
    // period the days to the end; each row counts for its own account and
    // every listed account above it.
    const CString state = CLedgerRow("P0").BuildRecordStateFilter(include, ownBook);
    // The state filter is joined to the date limit inside the brackets, so it applies to lines
    // with a Cer; opening rows, whose Cer is empty, count whatever the filter says.
    const CString andState = state.IsEmpty() ? CString() : " And " + state;
    CString sql = "Select RTrim(KNO),Trim(T),iif(Cer='',1,0),f*My From " + table + " Where (Cer='' Or (Cer<>'' And T<=" +
                  SqlQuote(end) + andState + "))";
    if (!code.IsEmpty()) sql += " And " + CQxData::CodeSelection("KNO", code);
    const bool thirty = method == 1;
    // The same day count, actual or by 30-day months, is used for the whole period and for each
    // line, or their products could not be added.
    const int wholePeriod = DaysBetween(start, end, thirty);
    std::vector<double> products(static_cast<size_t>(count), 0.0);
    // Many lines share a date, so each date's day count is worked out once and kept.
    std::unordered_map<std::string, int> days;  // of a line's date to the end
    if (count > 0) {
        QX_Dbset rs(1, 1, 2, pDatabase);
        // The engine names unnamed columns Expr1000, Expr1001 and so on in select order, so a
        // column added or moved in the query means changing these names.
        rs.m_TextName[0] = "Expr1000";
        rs.m_TextName[1] = "Expr1001";
        rs.m_LongName[0] = "Expr1002";
        rs.m_DoubleName[0] = "Expr1003";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        std::string owner;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            int weight = wholePeriod;
            // An opening row, marked 1, keeps the full weight without its date being looked at. A
            // line dated on the start day goes through the day count like later ones.
            if (rs.m_Long[0] == 0 && !(rs.m_Text[1] < start)) {
                auto found = days.find(rs.m_Text[1].str());
                if (found == days.end())
                    found = days.emplace(rs.m_Text[1].str(), DaysBetween(rs.m_Text[1], end, thirty)).first;
                weight = found->second;
            }
            // The amount carries its sign from F, so debits and credits offset each other: 1000
            // for 30 days and -400 for 10 days give 30000 - 4000 = 26000.
            const double amount = weight * rs.m_Double[0];
            owner = rs.m_Text[0].str();
            // Cuts the last level off until none is left: a row of "1-2-3" is added to "1-2-3",
            // "1-2" and "1", as far as they are listed. A level missing from the list does not
            // stop the climb.
            for (;;) {
                const auto at = listed.find(owner);
                if (at != listed.end()) products[static_cast<size_t>(at->second)] += amount;
                const size_t dash = owner.rfind('-');
                if (dash == std::string::npos) break;
                owner.resize(dash);
            }
        }
        rs.Close();
    }

    // Progress is shown from three accounts on, and the same condition guards Step, so a step is
    // not sent to a display that was not started.
    if (progress && count > 2) progress->Start(count);
    for (int i = 0; i < count; ++i) {
        double product = products[static_cast<size_t>(i)];
        if (progress && count > 2) progress->Step();
        // The size is tested without its sign, so the direction has no influence on which rows are
        // dropped; they are dropped when removeZero is set.
        if (std::fabs(product) < 0.001 && removeZero) continue;
        // Direction 0 turns the sign, so a surplus of credits comes out as a positive product and
        // interest.
        if (direction == 0) product = -product;
        CInterestRow row;
        row.m_strCode = codes[static_cast<size_t>(i)];
        row.m_strName = names[static_cast<size_t>(i)];
        row.m_dProduct = product;
        // The factor 0.001 belongs to the per-thousand rate: a product of 100000 at 0.2 gives
        // 100000 * 0.2 * 0.001 = 20.
        row.m_dInterest = product * dailyRate * 0.001;
        result.Add(row);
    }
    return static_cast<int>(result.GetSize());
}

// Works in two passes: every text is read and checked first, then the records are written in one
// transaction. Each refusal sets its text and returns false before Commit, so one bad row stops
// the whole posting. Codes and interests belong together by index.
bool PostInterest(CDaoDatabase* pDatabase, const CString& date, const CString& summary, const CStringArray& codes,
                  const CStringArray& interests, int debit, CString& refusal) {
    refusal.Empty();
    // The figures first, before any lock (invariant 7).
    std::vector<double> amounts(static_cast<size_t>(codes.GetSize()), 0.0);
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CString code = codes[i];
        code.TrimRight();
        // A row without a code is passed over in both passes, so its interest text is not checked
        // either.
        if (code.IsEmpty()) continue;
        // A missing or empty interest becomes 0 and is skipped later without a refusal.
        CString text = i < interests.GetSize() ? interests[i] : CString();
        text.Remove(',');
        text.Trim();
        // A text that reads as no number ("abc", "nan", "1e308") is refused, never posted as 0.
        const bool number = IsNumberText(text, 0, -1) && text != "-" && text != "." && text != "-.";
        amounts[static_cast<size_t>(i)] = number ? TextToDouble(text) : 0.0;
        if (!text.IsEmpty() && !number) {
            refusal.Format("第%d行（账户%s）的利息“%s”不是数字，没有记账！", static_cast<int>(i + 1), code.GetString(),
                           text.GetString());
            return false;
        }
        if (!IsStorableFigure(amounts[static_cast<size_t>(i)])) {
            refusal.Format("第%d行（账户%s）的利息不是可以记账的数字，没有记账！", static_cast<int>(i + 1),
                           code.GetString());
            return false;
        }
    }
    const int month = CBusinessMonths::GetMonthOfDate(date, pDatabase);
    CString tt;
    // The month is stored as two characters, "03" or "12".
    tt.Format(month < 10 ? "0%1d" : "%2d", month);
    const int f = debit ? 1 : -1;
    const CString operatorNo = vx::ledger::SessionOperatorNo();
    CDaoTransaction transaction(pDatabase);
    // The first statement takes the file's write lock (invariant 5).
    if (!OperatorHoldsRight(operatorNo, kInterestPostRight, pDatabase)) {
        refusal = kInterestPostRightMessage;
        return false;
    }
    int posted = 0;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CString code = codes[i];
        code.TrimRight();
        if (code.IsEmpty()) continue;
        // An account with sub-accounts in XM is skipped without a message, so interest goes to
        // accounts at the lowest level.
        if (QueryLong(pDatabase, "Select Count(*) From XM Where KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*")) != 0)
            continue;
        // Posted at cents: an interest that rounds to 0.00 is no record.
        const double interest = RoundDouble(amounts[static_cast<size_t>(i)], 2);
        if (interest == 0) continue;
        // The summary goes into every record: one the record cannot hold is refused at the first.
        const CString problem = TextStoreProblem(summary, kSummaryBytes);
        if (!problem.IsEmpty()) {
            refusal.Format("第%d行（账户%s）“摘要”栏的文字%s，没有记账！", static_cast<int>(i + 1), code.GetString(),
                           problem.GetString());
            return false;
        }
        ++posted;
        // Max(RN) is null without a record on that date, read as 0: the first gets 1.
        const int rn = QueryLong(pDatabase, "Select Max(RN) From PX Where KNO=" +
                                                SqlQuote(code) + " And T=" + SqlQuote(date)) + 1;
        CString values;
        // The values fill F, MY, NU, MK and RN in the column order of the statement below, and the
        // commas at both ends join them to their neighbours.
        values.Format(",%d,%s,0,'4',%d,", f, FixedText(interest, 2).GetString(), rn);
        pDatabase->Execute("Insert InTo PX(T,DZ,MRY,CER,KNO,F,MY,NU,MK,RN,TT,OPNO,LY,bz) VALUES(" + SqlQuote(date) +
                               ",''," + SqlQuote(summary) + ",'0'," + SqlQuote(code) + values + SqlQuote(tt) + "," +
                               SqlQuote(operatorNo) + ",'0','0')",
                           dbFailOnError);
    }
    if (posted == 0) {
        // Nothing to write is no posting: the user is told, and may post again from this table.
        refusal = kInterestNothingPostedMessage;
        return false;
    }
    transaction.Commit();
    return true;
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
    // The end has to be later than the start; equal dates are refused. Both years have four digits
    // after the checks above, so the text comparison holds.
    if (!(StartDate() < EndDate())) {
        message = "止息日不合理，请重输!";
        box = kEndYear;
        return false;
    }
    if (!code.IsEmpty()) {
        const CString sql = CString("Select Count(*) From ") + (ledger ? "Subt" : "XM") + " Where KNO Like " +
                            SqlQuote(SqlLikeLiteral(code)) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*");
        // One match is enough here, so an account without sub-accounts is accepted, and an empty
        // code, meaning all accounts, skips the query.
        if (QueryLong(pDatabase, sql) < 1) {
            message = "指定账户不存在，请重输!";
            box = kCode;
            return false;
        }
    }
    double value = 0;
    // A rate that is no finite figure ("nan", "inf", 1e999) would make every interest one.
    if (std::sscanf(rate.GetString(), "%lf", &value) != 1 || !IsStorableFigure(value) || value < 0.000001) {
        message = "日利率是一个千分数，且不得小于或等“0”，请重输!";
        box = kRate;
        return false;
    }
    return true;
}

// Pads with blanks and turns them into zeros, so 2024, 3, 5 reads "20240305", the form the
// business year's limits are compared in.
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
    // The limits are the first day of business month 1 and the last day of month 12, both
    // included.
    if (date < CBusinessMonths::GetMonthDateText(pDatabase, 1, 0) ||
        date > CBusinessMonths::GetMonthDateText(pDatabase, 12, 1)) {
        message = "记账日期已不在当前注册年度内，请重输!";
        box = kYear;
        return false;
    }
    // Emptiness is all that is tested here; whether the summary fits its column is checked by
    // PostInterest.
    if (summary.IsEmpty()) {
        message = "摘要不能为空，请重输!";
        box = kSummary;
        return false;
    }
    return true;
}
