/*
 * Builds account-book rows from the entry table named in m_strTable. The filter methods produce
 * SQL conditions, which each ledger query joins with its month range; one aggregate statement
 * gives the opening row, and an ordered statement gives the lines or months after it. A running
 * balance starts from the opening and is carried through the rows in reading order, so the order
 * of the second statement matters. The account list works the other way round: it collects the
 * codes that have records, then walks the account tree and keeps the accounts these codes support.
 */
#include "ledger/books/LedgerRow.h"

#include "core/db/QxDataArray.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerQueryParts.h"
#include "platform/dao/SqlText.h"

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

using vx::books::AndCondition;
using vx::books::DetailOrder;
using vx::books::EntryNumberColumn;
using vx::books::MonthDates;

const char kLabelOpeningSum[] = "期 初 余 额 汇 总";
const char kLabelMonthTotal[] = "  本 月 合 计";
const char kLabelYearTotal[] = "  本 年 累 计";
const char kLabelMonthRow[] = "本 月 合 计";
const char kLabelYearRow[] = "本 年 累 计";
const char kLabelLevelOpening[] = "期初余额汇总";

int ParseMonthNumber(const CString& month) { return vx::books::ParseMonth(month); }

void CLedgerRow::Clear() {
    ClearTexts();
    m_nDirection = 0;
    m_dDebit = m_dCredit = m_dBalance = 0;
}

void CLedgerRow::ClearTexts() {
    m_strYear.Empty();
    m_strMonth.Empty();
    m_strDay.Empty();
    m_strCer.Empty();
    m_strSummary.Empty();
    m_strOperator.Empty();
}

void CLedgerRow::Accumulate(const CLedgerRow& other) {
    m_dDebit += other.m_dDebit;
    m_dCredit += other.m_dCredit;
    // The balance is replaced, not added, because other already carries the running balance. A
    // total at 100 that takes in a line of debit 30 and balance 130 ends at 130, not 230.
    m_dBalance = other.m_dBalance;
    // The small band around zero absorbs the residue of double arithmetic: 0.1 + 0.2 - 0.3 leaves
    // about 0.00000000000000006, which counts as level and not as a debit balance.
    m_nDirection = m_dBalance > 0.00001 ? 1 : m_dBalance < -0.00001 ? -1 : 0;
}

void CLedgerRow::SetDate(const CString& date) {
    vx::books::SplitDate(date, m_strYear, m_strMonth, m_strDay);
}

CString CLedgerRow::BuildRecordStateFilter(int bInclude, int bOwnBook) const {
    CString condition;
    if (m_strTable == "PX") {
        // The two flags each add records to the book ("含本账户", "含对方账户"): together they
        // take every record. Joining their conditions with And would keep only the records
        // both sides have, and a book opened with both (查账 from the cashier's pages) would
        // show none of the records just entered, which are the own book's.
        if (bOwnBook && !bInclude) condition = " And (Cer='0' Or Cer='2' Or Cer='' Or Cer=NULL)";
        if (bInclude && !bOwnBook) condition = " And (Cer='2' Or Cer='1')";
    } else if (!bInclude) {
        condition = " And Mk='4'";
    }
    // Each condition is written with its leading " And ", five characters that are cut here;
    // AndCondition puts them back where a caller needs them.
    if (!condition.IsEmpty()) condition = condition.Mid(5);
    return condition;
}

CString CLedgerRow::BuildAccountFilter(const CString& list) const {
    // With a wildcard, trailing blanks of the stored code are removed first, so that "?" stands
    // for a character of the code and not for padding. One wildcard anywhere in the list switches
    // the column for all its codes.
    const CString column = list.FindOneOf("?*") >= 0 ? "RTrim(KNO)" : "KNO";
    // The codes between the ";" (an empty list is one empty code), each quoted.
    std::vector<CString> codes;
    int start = 0;
    // For "101;102" the first pass finds the separator at 3 and takes "101", the second starts at
    // 4, finds none and takes the rest. A trailing ";" therefore adds one empty code.
    for (int sep = list.Find(';'); ; sep = list.Find(';', start)) {
        codes.push_back(sep < 0 ? list.Mid(start) : list.Mid(start, sep - start));
        if (sep < 0) break;
        start = sep + 1;
    }
    CString own, subs;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            own += " Or ";
            subs += " Or ";
        }
        own += column + " Like " + SqlQuote(codes[i]);
        subs += "KNO Like " + SqlQuote(codes[i] + "-*");
    }
    // The brackets are required because callers append And conditions, which bind tighter than Or.
    // "101;102" becomes (KNO Like '101' Or KNO Like '102' Or KNO Like '101-*' Or KNO Like
    // '102-*').
    return "(" + own + " Or " + subs + ")";
}

int CLedgerRow::QueryThreeColumnLedger(int bInclude, int bOwnBook, CString list, CString m1, CString m2,
                                       CLedgerRowArray& out, CDaoDatabase* pDatabase) {
    const CString& table = m_strTable;
    const CString accounts = BuildAccountFilter(list);
    const CString state = AndCondition(BuildRecordStateFilter(bInclude, bOwnBook));
    MonthDates dates(pDatabase);

    // The opening: lines before m1 and every opening-balance row.
    CString sql = "Select Max(RTrim(Mry)),Max(OPNO),Sum(MY*iif(f>0 And Cer<>'' And Cer<>NULL,1,0)),"
                  "Sum(MY*iif(f<0 And Cer<>'' And Cer<>NULL,1,0)),\t\tSum(f*MY),Count(*) From " +
                  table + " Where " + accounts + " And (TT<" + SqlQuote(m1) + " Or Cer='' Or Cer=NULL)" + state;
    CLedgerRow year, month;
    double balance = 0;
    {
        QX_Dbset rs(1, 3, 2, pDatabase);
        rs.m_TextName[0] = "Expr1000";
        rs.m_TextName[1] = "Expr1001";
        rs.m_DoubleName[0] = "Expr1002";
        rs.m_DoubleName[1] = "Expr1003";
        rs.m_DoubleName[2] = "Expr1004";
        rs.m_LongName[0] = "Expr1005";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
        // An aggregate without grouping returns one row even when nothing matches, so the count
        // decides whether there is an opening. Without one, no opening row is added and the
        // balance starts at 0.
        if (!rs.IsEOF() && rs.m_Long[0] > 0) {
            CLedgerRow opening;
            // Only a single row in a book starting at "01" keeps its own summary and operator.
            // From a later month the summed label is used even if just one row was found.
            if (m1 == "01" && rs.m_Long[0] <= 1) {
                opening.m_strSummary = rs.m_Text[0];
                opening.m_strOperator = rs.m_Text[1];
            } else {
                opening.m_strSummary = kLabelOpeningSum;
            }
            opening.m_dDebit = rs.m_Double[0];
            opening.m_dCredit = rs.m_Double[1];
            opening.m_dBalance = rs.m_Double[2];
            opening.SetDate(dates.Get(ParseMonthNumber(m1), false));
            out.Add(opening);
            year = opening;
            month.m_dBalance = opening.m_dBalance;
            balance = opening.m_dBalance;
        }
        rs.Close();
    }

    // The lines of the months, in date and voucher order.
    sql = "select T,Trim(" + EntryNumberColumn(table) + "),MRY+'\t'+CER,0.5*(1+F)*MY,0.5*(1-F)*MY,TT,OPNO From " +
          table + " Where " + accounts + " And CER<>'' And TT>=" + SqlQuote(m1) + " And TT<=" + SqlQuote(m2) + state +
          DetailOrder(table);
    QX_Dbset rs(0, 2, 5, pDatabase);
    // Unnamed expressions are called Expr1000 plus their position in the select list. T takes
    // position 0, so the first expression is Expr1001; inserting or moving a column means
    // renumbering these names.
    rs.m_TextName[0] = "T";
    rs.m_TextName[1] = "Expr1001";
    rs.m_TextName[2] = "Expr1002";
    rs.m_TextName[3] = "TT";
    rs.m_TextName[4] = "OPNO";
    rs.m_DoubleName[0] = "Expr1003";
    rs.m_DoubleName[1] = "Expr1004";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
    vx::books::MonthWalk<CLedgerRow, CLedgerRowArray> walk(out, dates, m1, year, month, kLabelMonthTotal,
                                                          kLabelYearTotal);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CLedgerRow line;
        line.SetDate(rs.m_Text[0]);
        line.m_strCer = rs.m_Text[1];
        line.m_strSummary = rs.m_Text[2];
        line.m_strOperator = rs.m_Text[4];
        line.m_dDebit = rs.m_Double[0];
        line.m_dCredit = rs.m_Double[1];
        balance += line.m_dDebit - line.m_dCredit;
        line.m_dBalance = balance;
        // The month passed is TT, not the month inside the date T, and a change of it closes the
        // month; lines of one month must arrive together or it would get two totals. The line is
        // moved from, so the balance lives in its own variable.
        walk.Add(rs.m_Text[3], std::move(line));
    }
    rs.Close();
    // The last month has no following line to close it, so its totals are appended only here.
    walk.Finish();
    return static_cast<int>(out.GetSize());
}

int CLedgerRow::QueryLedgerByMonth(int bInclude, int bOwnBook, CString list, CString m1, CString m2,
                                   CLedgerRowArray& out, CDaoDatabase* pDatabase) {
    const CString& table = m_strTable;
    const CString accounts = BuildAccountFilter(list);
    const CString state = AndCondition(BuildRecordStateFilter(bInclude, bOwnBook));
    const CString month1 = SqlQuote(m1);
    // With F 1 the debit factor is 0.5*2 = 1 and the credit factor 0; with F -1 it is the reverse.
    // The iif makes rows with an empty CER weigh 0 in both turnovers, while the third sum still
    // counts them.
    const CString sums = "0.5*Sum((1+F)*MY*ABS(iif(CER='',0,1))),0.5*Sum((1-F)*MY*ABS(iif(CER='',0,1))),Sum(F*MY) From ";
    MonthDates dates(pDatabase);

    // The opening: lines before m1 and the opening-balance rows of months up to m1.
    CString sql = "Select Count(*)," + sums + table + " Where " + accounts + " And (TT<" + month1 + " Or (TT=" +
                  month1 + " And CER=''))" + state;
    CLedgerRow year;
    double balance = 0;
    {
        QX_Dbset rs(1, 3, 0, pDatabase);
        rs.m_LongName[0] = "Expr1000";
        rs.m_DoubleName[0] = "Expr1001";
        rs.m_DoubleName[1] = "Expr1002";
        rs.m_DoubleName[2] = "Expr1003";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
        if (!rs.IsEOF() && rs.m_Long[0] > 0) {
            CLedgerRow opening;
            opening.SetDate(dates.Get(ParseMonthNumber(m1), false));
            opening.m_strSummary = kLabelOpeningSum;
            opening.m_dDebit = rs.m_Double[0];
            opening.m_dCredit = rs.m_Double[1];
            opening.m_dBalance = rs.m_Double[2];
            out.Add(opening);
            // The year starts with the opening's turnovers, so it covers the months before m1 as
            // well: an opening debit of 300 and a first month of 50 give a year-to-date debit of
            // 350.
            year = opening;
            balance = opening.m_dBalance;
        }
        rs.Close();
    }

    sql = "Select TT," + sums + table + " Where " + accounts + " And (TT>" + month1 + " Or (TT=" + month1 +
          " And CER<>'')) And TT<=" + SqlQuote(m2) + state + " GROUP BY TT ORDER BY TT";
    QX_Dbset rs(0, 3, 1, pDatabase);
    rs.m_TextName[0] = "TT";
    rs.m_DoubleName[0] = "Expr1001";
    rs.m_DoubleName[1] = "Expr1002";
    rs.m_DoubleName[2] = "Expr1003";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
    int months = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const CString& last = dates.Get(ParseMonthNumber(rs.m_Text[0]), true);
        CLedgerRow row;
        row.SetDate(last);
        row.m_strSummary = kLabelMonthRow;
        row.m_dDebit = rs.m_Double[0];
        row.m_dCredit = rs.m_Double[1];
        // The signed sum is added instead of debit less credit, because an opening-balance row
        // dated in a later month is in this group. Such a row of 500 has no turnover but must
        // still raise the balance by 500.
        balance += rs.m_Double[2];
        row.m_dBalance = balance;
        out.Add(row);
        year.Accumulate(row);
        // The accumulator still carries the texts of the opening or of the previous month, so they
        // are replaced before each copy is appended.
        year.ClearTexts();
        year.SetDate(last);
        year.m_strSummary = kLabelYearRow;
        if (++months > 1) out.Add(year);
    }
    rs.Close();
    return static_cast<int>(out.GetSize());
}

int CLedgerRow::QueryAccountList(int bLedger, int bSummaryOnly, int bInclude, int bOwnBook, CStringArray& codes,
                                 CDaoDatabase* pDatabase) {
    const CLedgerRow query(bLedger ? "P0" : "PX");
    CString state = query.BuildRecordStateFilter(bInclude, bOwnBook);
    // Here the state condition comes first in the Where clause, so the And follows it instead of
    // leading.
    if (!state.IsEmpty()) state += " And ";
    // The codes that have records, sorted, so that "a sub-account of x has
    // records" is one search for the first code above "x-".
    std::vector<std::string> used;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        const CString sql = "Select distinct KNO From " + query.m_strTable + " Where " + state +
                            query.BuildAccountFilter(codes[i]);
        QX_Dbset rs(0, 0, 1, pDatabase);
        rs.m_TextName[0] = "KNO";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
        for (; !rs.IsEOF(); rs.MoveNext()) used.push_back(rs.m_Text[0].str());
        rs.Close();
    }
    std::sort(used.begin(), used.end());
    // Patterns may overlap, as "101" and "10*" do, and then return the same code twice. Sorting
    // has to come first, since unique drops only neighbouring equals and the searches below need
    // sorted input.
    used.erase(std::unique(used.begin(), used.end()), used.end());

    CZwSubt root(bLedger ? 1 : 0);
    CQxDataArray accounts;
    root.LoadSubtree(pDatabase, accounts);
    CStringArray patterns;
    // codes is both input and result, so the patterns are saved before it is emptied.
    patterns.Copy(codes);
    codes.RemoveAll();
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        CZwSubt account(bLedger ? 1 : 0);
        account.Assign(accounts[i]);
        const CString& code = account.KNO();
        bool kept = false;
        // A pattern keeps the accounts it matches itself, as the statement
        // selected them, and their sub-accounts (for a plain code: the code and its subtree).
        for (INT_PTR p = 0; p < patterns.GetSize() && !kept; ++p)
            kept = MatchPattern(code, patterns[p], '?', '*') || MatchPattern(code, patterns[p] + "-*", '?', '*');
        if (!kept) continue;
        const std::string below = code.str() + "-";
        // The first used code not below "101-" is a sub-account of 101 exactly when it begins with
        // "101-". With "101", "101-01" and "102" used, the search lands on "101-01"; for 102 it
        // reaches the end, so only its own records can keep it.
        auto next = std::lower_bound(used.begin(), used.end(), below);
        const bool subUsed = next != used.end() && next->compare(0, below.size(), below) == 0;
        const bool ownUsed = !bSummaryOnly && std::binary_search(used.begin(), used.end(), code.str());
        if (subUsed || ownUsed) codes.Add(code);
    }
    return static_cast<int>(codes.GetSize());
}
