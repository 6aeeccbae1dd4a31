/*
 * Turns the remembered texts of a ledger search into SQL and into a heading for the result.
 * FromTexts fills the members, Check validates them and runs the count, and BuildSearchSql derives
 * the listing from that same count statement, so both select the same lines. Check strips blanks
 * from the stored summary, so statements built before and after it can differ. Amounts stay as
 * typed and are parsed on each use; IsAmountRange and SingleAmount settle their meaning for both
 * the SQL and Describe.
 */
#include "ledger/books/LedgerSearchConditions.h"

#include <cmath>

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerRow.h"
#include "platform/dao/SqlText.h"

namespace {

// An amount no larger than this in absolute value counts as not given, so a typed 0 acts like an
// empty field in the statements.
constexpr double kAmountTolerance = 0.00001;

// "x" and its sub-accounts: (KNO='x' Or KNO Like 'x-*'), without the brackets.
CString AccountCondition(const CString& code) {
    // The dash before the star keeps neighbours out: 1002 matches 1002 and 1002-01 but not 10021.
    // Joined to other tests this needs brackets, because And binds tighter than Or.
    return "KNO=" + SqlQuote(code) + " Or KNO Like " + SqlQuote(SqlLikeLiteral(code) + "-*");
}

}  // namespace

CString CLedgerSearchConditions::EntryTable() const { return m_nLedger == 1 ? "P0" : "PX"; }
CString CLedgerSearchConditions::AccountTable() const { return m_nLedger == 1 ? "Subt" : "XM"; }
CString CLedgerSearchConditions::NumberColumn() const { return m_nLedger == 1 ? "CER" : "DZ"; }

void CLedgerSearchConditions::DefaultTexts(CStringArray& texts, int nYear) {
    texts.RemoveAll();
    for (int i = 0; i < kTextCount; ++i) texts.Add(CString());
    texts[kYearText].Format("%d", nYear);
    texts[kFirstMonthText] = "01";
    texts[kLastMonthText] = "12";
    texts[kOrderText] = "0";
    texts[kDirectionText] = "3";
}

void CLedgerSearchConditions::FromTexts(const CStringArray& texts) {
    CStringArray all;
    DefaultTexts(all, 0);
    // DefaultTexts has put "0" here; a year that was not handed in must stay empty, since Describe
    // prints the text as it is.
    all[kYearText].Empty();
    // A text that is present replaces its default even when empty, so an empty month stays empty
    // and Check refuses it. Texts past the ninth are ignored.
    for (INT_PTR i = 0; i < texts.GetSize() && i < kTextCount; ++i) all[i] = texts[i];
    m_strSummary = all[kSummaryText];
    m_strAccount = all[kAccountText];
    m_strFirstAmount = all[kFirstAmountText];
    m_strSecondAmount = all[kSecondAmountText];
    m_strYear = all[kYearText];
    m_strFirstMonth = all[kFirstMonthText];
    m_strLastMonth = all[kLastMonthText];
    m_bByAccount = all[kOrderText] == "0" ? 0 : 1;
    m_nDirection = all[kDirectionText] == "1" ? kDebit : all[kDirectionText] == "2" ? kCredit : kBothSides;
}

void CLedgerSearchConditions::ToTexts(CStringArray& texts) const {
    while (texts.GetSize() < kTextCount) texts.Add(CString());
    texts[kSummaryText] = m_strSummary;
    texts[kAccountText] = m_strAccount;
    texts[kFirstAmountText] = m_strFirstAmount;
    texts[kSecondAmountText] = m_strSecondAmount;
    texts[kFirstMonthText] = m_strFirstMonth;
    texts[kLastMonthText] = m_strLastMonth;
    texts[kOrderText] = m_bByAccount ? "1" : "0";
    texts[kDirectionText] = m_nDirection == kDebit ? "1" : m_nDirection == kCredit ? "2" : "3";
}

bool CLedgerSearchConditions::HasCondition() const {
    return !m_strSummary.IsEmpty() || !m_strAccount.IsEmpty() || !m_strFirstAmount.IsEmpty() ||
           !m_strSecondAmount.IsEmpty();
}

double CLedgerSearchConditions::FirstAmount() const { return TextToDouble(m_strFirstAmount); }
double CLedgerSearchConditions::SecondAmount() const { return TextToDouble(m_strSecondAmount); }

bool CLedgerSearchConditions::IsAmountRange() const {
    const double first = FirstAmount(), second = SecondAmount();
    return std::fabs(first) > kAmountTolerance && std::fabs(second) > kAmountTolerance &&
           std::fabs(first - second) > kAmountTolerance;
}

double CLedgerSearchConditions::SingleAmount() const {
    const double first = FirstAmount();
    // The second amount is returned untested, so callers compare the result with the tolerance
    // again. Amounts 100 and 100 are no range and give 100.
    return std::fabs(first) > kAmountTolerance ? first : SecondAmount();
}

CString CLedgerSearchConditions::Check(CDaoDatabase* pDatabase, Field& field) {
    field = kNoField;
    if (!m_strAccount.IsEmpty()) {
        const CString sql = "Select Count(*) From " + AccountTable() + " Where " + AccountCondition(m_strAccount);
        if (QueryLong(pDatabase, sql) < 1) {
            field = kAccountField;
            return "给定的科代码不存在，请重输!";
        }
    }
    if (!m_strFirstAmount.IsEmpty() && !IsNumberText(m_strFirstAmount, -1, -1)) {
        field = kFirstAmountField;
        return "非法的金额，请重输!";
    }
    if (!m_strSecondAmount.IsEmpty() && !IsNumberText(m_strSecondAmount, -1, -1)) {
        field = kSecondAmountField;
        return "非法的金额，请重输!";
    }
    const double first = FirstAmount(), second = SecondAmount();
    // Applies only when both amounts count: 500 and 100 are refused, while 100 and 100 pass and
    // are searched as one amount.
    if (std::fabs(first) > kAmountTolerance && std::fabs(second) > kAmountTolerance &&
        first - second > kAmountTolerance) {
        field = kSecondAmountField;
        return "后一个金额应不小于前一个金额";
    }
    const int m1 = ParseMonthNumber(m_strFirstMonth), m2 = ParseMonthNumber(m_strLastMonth);
    if (m1 < 1 || m1 > 12) {
        field = kFirstMonthField;
        return "起始月份不合理，请重输!";
    }
    if (m2 < 1 || m2 > 12 || m2 < m1) {
        field = kLastMonthField;
        return "终止月份不合理，请重输!";
    }
    // Must precede the count, so that BuildCountSql and a later BuildSearchSql look for the same
    // text. A summary of blanks alone becomes empty and drops its condition.
    m_strSummary = RemoveChars(m_strSummary, " ");
    if (QueryLong(pDatabase, BuildCountSql()) == 0) {
        field = kSummaryField;
        return "没有满足条件的记录";
    }
    return CString();
}

CString CLedgerSearchConditions::BuildCountSql() const {
    CString sql;
    // BuildSearchSql cuts off the first 15 characters, "Select Count(*)", by position; a change to
    // this opening must be matched there.
    sql.Format("Select Count(*) From %s Where Val(TT)>=%d And Val(TT)<=%d And MK='4'", EntryTable().GetString(),
               ParseMonthNumber(m_strFirstMonth), ParseMonthNumber(m_strLastMonth));
    if (m_nDirection == kDebit)
        sql += " And F=1";
    else if (m_nDirection == kCredit)
        sql += " And F=-1";
    if (!m_strSummary.IsEmpty()) sql += " And Instr(1,MRY," + SqlQuote(m_strSummary) + ",0)>0";
    if (!m_strAccount.IsEmpty()) sql += " And (" + AccountCondition(m_strAccount) + ")";
    CString amounts;
    if (IsAmountRange()) {
        // The bounds are widened a little so that a stored double just off a bound still matches:
        // 100 and 250 give MY-100.00>=-0.000001 And MY-250.00<=0.000001.
        amounts.Format(" And MY-%s>=-0.000001 And MY-%s<=0.000001", FixedText(FirstAmount(), 2).GetString(),
                       FixedText(SecondAmount(), 2).GetString());
    } else {
        const double amount = SingleAmount();
        if (std::fabs(amount) > kAmountTolerance) amounts.Format(" And abs(MY-%s)<0.00001", FixedText(amount, 2).GetString());
    }
    return sql + amounts;
}

CString CLedgerSearchConditions::BuildSearchSql() const {
    const CString number = NumberColumn();
    CString order;
    if (m_bByAccount)
        order.Format("KNO,TT,%s", number.GetString());
    else
        order.Format("TT,%s", number.GetString());
    CString sql;
    // The count statement enters as an argument, not as part of the format, so a percent sign in
    // the summary survives. The engine names the expressions by position, Expr1002 to Expr1005,
    // and CLedgerSearchRow::Query binds to those names, so the column order must stay.
    sql.Format("Select F,MY,Rtrim(T),Rtrim(%s),Rtrim(KNO),Rtrim(MRY) %s Order By %s", number.GetString(),
               BuildCountSql().Mid(15).GetString(), order.GetString());
    return sql;
}

CString CLedgerSearchConditions::Describe(CDaoDatabase* pDatabase) const {
    CString text;
    if (!m_strAccount.IsEmpty()) {
        CZwSubt account(m_nLedger == 1 ? 1 : 0);
        account.KNO() = m_strAccount;
        // When the account does not load, the label is still written, with no name after it.
        if (account.Load(pDatabase, 0, false) < 1) account.NA().Empty();
        text = "账户：" + account.NA();
    }
    const int m1 = ParseMonthNumber(m_strFirstMonth), m2 = ParseMonthNumber(m_strLastMonth);
    CString part;
    if (m1 == m2)
        part.Format("  %s 年 %d 月", m_strYear.GetString(), m1);
    else
        part.Format("  %s 年 %d 月 至 %d 月", m_strYear.GetString(), m1, m2);
    text += part;
    part.Empty();
    if (IsAmountRange()) {
        part.Format(" 金额在[%s ～ %s]内", FixedText(FirstAmount(), 2).GetString(), FixedText(SecondAmount(), 2).GetString());
    } else {
        const double amount = SingleAmount();
        if (std::fabs(amount) > kAmountTolerance) part.Format(" 限制金额 = %s", FixedText(amount, 2).GetString());
    }
    text += part;
    if (m_nDirection == kDebit)
        text += "(借方)";
    else if (m_nDirection == kCredit)
        text += "(贷方)";
    if (!m_strSummary.IsEmpty()) text += " 摘要包含“" + m_strSummary + "”";
    return text;
}
