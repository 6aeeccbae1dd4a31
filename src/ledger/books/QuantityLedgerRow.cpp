/*
 * Builds the rows of one account's quantity and amount ledger with two statements. An aggregate
 * first gives the opening row, whose balances seed the running figures; then the account's lines
 * are read in ledger order and each takes its balance from the one before. The lines go through
 * MonthWalk, which is given the output array, the dates and the year and month rows, so the
 * opening has to be settled before the walk is built.
 */
#include "ledger/books/QuantityLedgerRow.h"

#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/books/LedgerQueryParts.h"
#include "ledger/books/LedgerRow.h"
#include "platform/dao/SqlText.h"

using vx::books::AndCondition;
using vx::books::DetailOrder;
using vx::books::EntryNumberColumn;
using vx::books::MonthDates;

void CQuantityLedgerRow::Clear() {
    ClearTexts();
    m_strOperator.Empty();
    m_dDebitQuantity = m_dDebit = m_dCredit = m_dCreditQuantity = m_dBalance = m_dBalanceQuantity = 0;
}

void CQuantityLedgerRow::ClearTexts() {
    m_strYear.Empty();
    m_strMonth.Empty();
    m_strDay.Empty();
    m_strCer.Empty();
    m_strSummary.Empty();
}

// A balance already contains what came before it, so it is replaced where the turnovers are
// summed. Rows must therefore arrive in ledger order: after balances of 80 and then 50 the result
// holds 50.
void CQuantityLedgerRow::Accumulate(const CQuantityLedgerRow& other) {
    m_dDebitQuantity += other.m_dDebitQuantity;
    m_dDebit += other.m_dDebit;
    m_dCredit += other.m_dCredit;
    m_dCreditQuantity += other.m_dCreditQuantity;
    m_dBalance = other.m_dBalance;
    m_dBalanceQuantity = other.m_dBalanceQuantity;
}

void CQuantityLedgerRow::SetDate(const CString& date) {
    vx::books::SplitDate(date, m_strYear, m_strMonth, m_strDay);
}

int CLedgerRow::QueryQuantityLedger(int bInclude, int bOwnBook, CString code, CString m1, CString m2,
                                    CQuantityLedgerRowArray& out, CDaoDatabase* pDatabase, CString table) {
    const CLedgerRow query(table);
    const CString state = AndCondition(query.BuildRecordStateFilter(bInclude, bOwnBook));
    const CString account = SqlQuote(code);
    MonthDates dates(pDatabase);

    // The opening: lines before m1 and every opening-balance row of the account itself.
    const CString debit = "f>0 And Cer<>'' And Cer<>NULL";
    const CString credit = "f<0 And Cer<>'' And Cer<>NULL";
    // TT is compared as text here, so m1 needs its leading zero: '03' sorts before '10', but '3'
    // after it. The sums of F*NU and F*MY run over every selected row, so 100 with F 1 and 30 with
    // F -1 open at 70.
    CString sql = "Select Max(RTrim(Mry)),Max(RTrim(OPNO)),Sum(NU*iif(" + debit + ",1,0)),Sum(MY*iif(" + debit +
                  ",1,0)),\t\tSum(NU*iif(" + credit + ",1,0)),Sum(MY*iif(" + credit +
                  ",1,0)),Sum(f*NU),Sum(f*MY),Count(*) \t\t From " + table + " Where KNO=" + account + " And (TT<" +
                  SqlQuote(m1) + " Or Cer='' Or Cer=NULL)" + state;
    CQuantityLedgerRow year, month;
    {
        QX_Dbset rs(1, 6, 2, pDatabase);
        // The engine names unaliased expressions Expr1000 upwards by their place in the select
        // list, so moving a column means renumbering these bindings; the second query depends on
        // the same rule.
        rs.m_TextName[0] = "Expr1000";
        rs.m_TextName[1] = "Expr1001";
        for (int i = 0; i < 6; ++i) rs.m_DoubleName[i].Format("Expr%d", 1002 + i);
        rs.m_LongName[0] = "Expr1008";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
        // An aggregate without Group By returns one row even when nothing matches, so the count,
        // not the end of the set, tells whether there is an opening.
        if (!rs.IsEOF() && rs.m_Long[0] > 0) {
            CQuantityLedgerRow opening;
            // Max gives a row's own text for certain only when there is a single row, so just that
            // case, in month 01, keeps the summary.
            opening.m_strSummary = m1 == "01" && rs.m_Long[0] <= 1 ? rs.m_Text[0] : CString(kLabelOpeningSum);
            opening.m_strOperator = rs.m_Text[1];
            opening.m_dDebitQuantity = rs.m_Double[0];
            opening.m_dDebit = rs.m_Double[1];
            opening.m_dCreditQuantity = rs.m_Double[2];
            opening.m_dCredit = rs.m_Double[3];
            opening.m_dBalanceQuantity = rs.m_Double[4];
            opening.m_dBalance = rs.m_Double[5];
            opening.SetDate(dates.Get(ParseMonthNumber(m1), false));
            out.Add(opening);
            // The year row starts from the whole opening, the month row from its balances alone,
            // so earlier turnovers stay out of the first month.
            year = opening;
            month.m_dBalance = opening.m_dBalance;
            month.m_dBalanceQuantity = opening.m_dBalanceQuantity;
        }
        rs.Close();
    }

    // The lines, opening-balance rows left out as in the three-column ledger
    // (an empty or NULL CER, however the engine stores the empty CHAR(4)).
    sql = "select RTrim(T),RTrim(" + EntryNumberColumn(table) +
          "),MRY+'\t'+CER,Rtrim(TT),Rtrim(OPNO),0.5*(1+F)*NU,0.5*(1+F)*MY,0.5*(1-F)*NU,0.5*(1-F)*MY From " + table +
          " Where KNO=" + account + " And Cer<>''";
    CString months;
    months.Format(" And Val(TT)>=%d And Val(TT)<=%d", TextToInt(m1), TextToInt(m2));
    sql += months + state + DetailOrder(table);
    QX_Dbset rs(0, 4, 5, pDatabase);
    for (int i = 0; i < 5; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    for (int i = 0; i < 4; ++i) rs.m_DoubleName[i].Format("Expr%d", 1005 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql, dbForwardOnly);
    double balance = month.m_dBalance, quantity = month.m_dBalanceQuantity;
    vx::books::MonthWalk<CQuantityLedgerRow, CQuantityLedgerRowArray> walk(out, dates, m1, year, month,
                                                                          kLabelMonthTotal, kLabelYearTotal);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CQuantityLedgerRow line;
        line.SetDate(rs.m_Text[0]);
        line.m_strCer = rs.m_Text[1];
        line.m_strSummary = rs.m_Text[2];
        line.m_strOperator = rs.m_Text[4];
        // With F 1, 0.5*(1+F) is 1 and 0.5*(1-F) is 0, so an MY of 100 arrives as debit 100 and
        // credit 0; F -1 reverses the two.
        line.m_dDebitQuantity = rs.m_Double[0];
        line.m_dDebit = rs.m_Double[1];
        line.m_dCreditQuantity = rs.m_Double[2];
        line.m_dCredit = rs.m_Double[3];
        quantity += line.m_dDebitQuantity - line.m_dCreditQuantity;
        balance += line.m_dDebit - line.m_dCredit;
        line.m_dBalanceQuantity = quantity;
        line.m_dBalance = balance;
        // The line is moved from here, so its figures must be complete before this call.
        walk.Add(rs.m_Text[3], std::move(line));
    }
    rs.Close();
    walk.Finish();
    // Rows that were in the array before the call are counted too, since it is not emptied here.
    return static_cast<int>(out.GetSize());
}
