/*
 * Carries the latest exchange rates and the summed account balances of one year's database into
 * another. Both routines work alike: a grouped query on the source is read row by row, each row is
 * checked against the target's own tables, and an accepted one is written as a delete followed by
 * an insert. The transaction on the target opens only once the source query is open and is
 * committed after the last row, so an exception on the way leaves nothing committed.
 */
#include "ledger/accounts/CarryForward.h"

#include <cmath>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

void Report(CCopyStatusSink* pStatus, const CString& text) {
    if (!pStatus) return;
    pStatus->SetText(text);
    pStatus->SendParentTimer();
}

}  // namespace

void CarryForwardRates(CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus) {
    QX_Dbset latest(0, 0, 2, pSource);
    latest.m_TextName[0] = "Expr1000";
    latest.m_TextName[1] = "Expr1001";
    latest.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rtrim(WNo),Rtrim(Max(T)) From Wbr Group By WNo");
    CDaoTransaction transaction(pTarget);
    for (; !latest.IsEOF(); latest.MoveNext()) {
        const CString code = latest.m_Text[0];
        const CString date = latest.m_Text[1];
        Report(pStatus, "结转外币汇率：" + code);
        // The target's own currency list decides: a code it lacks is skipped, although its
        // progress text has already been shown.
        if (QueryLong(pTarget, "Select Count(*) From Wbt Where WNo=" + SqlQuote(code)) <= 0) continue;
        const CString key = " Where WNo=" + SqlQuote(code) + " And T=" + SqlQuote(date);
        // The grouped query yields only code and date, so the amounts of that date need a second
        // query.
        QX_Dbset rate(0, 2, 0, pSource);
        rate.m_DoubleName[0] = "My1";
        rate.m_DoubleName[1] = "My2";
        rate.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select My1,My2 From Wbr" + key);
        if (!rate.IsEOF()) {
            // Deleting first lets the routine run again without leaving two rates for one currency
            // and date.
            pTarget->Execute("Delete From Wbr" + key, dbFailOnError);
            CString amounts;
            amounts.Format(",%s,%s)", FixedText(rate.m_Double[0], 6).GetString(), FixedText(rate.m_Double[1], 6).GetString());
            pTarget->Execute("Insert Into Wbr(WNO,T,MY1,MY2) Values(" + SqlQuote(code) + "," + SqlQuote(date) + amounts,
                             dbFailOnError);
        }
        rate.Close();
    }
    latest.Close();
    transaction.Commit();
}

void CarryForwardBalances(int nLedger, CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus) {
    const CString lines = nLedger ? "P0" : "PX";
    const CString accounts = nLedger ? "Subt" : "XM";
    // The first non-empty date wins: the target's value, then the source's, then 1 January of the
    // session year, such as 20240101.
    CString date = CSysCsTabRecord(pTarget).GetValue(4, 1);
    if (date.IsEmpty()) date = CSysCsTabRecord(pSource).GetValue(4, 1);
    if (date.IsEmpty()) date.Format("%d0101", vx::ledger::SessionYear());
    date = RemoveChars(date, " \t\r\n");

    QX_Dbset sums(0, 2, 1, pSource);
    sums.m_TextName[0] = "Expr1000";
    sums.m_DoubleName[0] = "Expr1001";
    sums.m_DoubleName[1] = "Expr1002";
    // The factor f signs each row: 100 with f = 1 and 30 with f = -1 sum to 70.
    sums.Open(AFX_DAO_USE_DEFAULT_TYPE,
              "Select Rtrim(KNo),Sum(f*My),Sum(f*Nu) From " + lines + " Where mk='4' Group By KNo");
    CDaoTransaction transaction(pTarget);
    for (; !sums.IsEOF(); sums.MoveNext()) {
        const CString code = sums.m_Text[0];
        const double amount = sums.m_Double[0];
        const double quantity = sums.m_Double[1];
        Report(pStatus, "结转分类账余额：" + code);
        const CString quoted = SqlQuote(code);
        if (QueryLong(pTarget, "Select Count(*) From " + accounts + " Where KNo=" + quoted) != 1) continue;
        // A sub-account such as 1001-01 makes 1001 a parent, which must not get an opening row of
        // its own.
        if (QueryLong(pTarget, "Select Count(*) From " + accounts + " Where KNo Like " +
                                   SqlQuote(SqlLikeLiteral(code) + "-*")) >= 1)
            continue;
        // This runs before the zero test, so an account whose balance has become zero still loses
        // its earlier opening row.
        pTarget->Execute("Delete From " + lines + " Where (Cer='' Or Cer=NULL) And KNo=" + quoted, dbFailOnError);
        // Sums of doubles seldom cancel exactly, so anything below 1e-6 counts as zero.
        bool insert = std::fabs(amount) >= 1e-6;
        if (!insert && std::fabs(quantity) >= 1e-6)
            insert = QueryLong(pTarget, "Select Count(*) From " + accounts + " Where KNo=" + quoted + " And FZ<>'0'") > 0;
        if (!insert) continue;
        CString values;
        // F is fixed at 1, so a credit balance of 70 is stored as -70.00.
        values.Format(",'',1,%s,%s,'4','0','0')", FixedText(amount, 2).GetString(), FixedText(quantity, 6).GetString());
        pTarget->Execute("Insert Into " + lines + "(TT,T,CER,RN,DZ,MRY,KNO,OPNO,F,MY,NU,MK,LY,bz) Values('01'," +
                             SqlQuote(date) + ",'',0,'','上年结转'," + quoted + values,
                         dbFailOnError);
    }
    sums.Close();
    transaction.Commit();
}
