/*
 * Finds the month to close, checks its vouchers and records the closing in SysTab. Close does the
 * whole job in one transaction: the operator's right first, then the month's turn, then
 * CheckMonth, then the update. CheckMonth picks numbering per class or one numbering for the whole
 * month by what FindBrokenClass returns. A refusal travels back as text, and an empty string means
 * that nothing stands in the way.
 */
#include "ledger/vouchers/MonthEndClosing.h"

#include <cmath>

#include "core/db/DbQueries.h"
#include "core/db/OperatorRights.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "core/db/QxDbset.h"
#include "ledger/accounts/LedgerStatements.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// Opens with Where, so callers add further tests by appending text that begins with And.
CString MonthCondition(const CString& month) { return " Where TT=" + SqlQuote(month); }

// The class prefix compared exactly (case too) with the first `length` characters of CER.
CString PrefixCondition(const CString& month, int length, const CString& prefix) {
    CString left;
    left.Format(" And strcomp(Left(CER,%d),", length);
    return MonthCondition(month) + left + SqlQuote(prefix) + ",0)=0";
}

// The class whose numbers do not run 1..n, empty when all do; nothing when there are no classes.
bool FindBrokenClass(const CString& month, CDaoDatabase* pDatabase, CString& broken) {
    if (QueryLong(pDatabase, "Select Count(*) From CerCls") <= 0) return false;
    // One length serves all classes, taken from the first row returned, so splitting CER relies on
    // class codes being equally long.
    const int length = QueryLong(pDatabase, "Select Len(Trim(CNO)) From CerCls");
    CString left;
    left.Format("Left(CER,%d)", length);
    CString highest;
    // The +1 stays in the SQL text: with length 2, Mid starts at character 3 and a CER of AB0004
    // gives 4.
    highest.Format("Select Max(Val(Mid(CER,%d+1))) From CerDir", length);
    CString previous;
    bool first = true;
    vx::ledger::ForEachRow(
        pDatabase, "Select " + left + " From CerDir" + MonthCondition(month) + " Order By " + left, 1, {},
        [&](const QX_Dbset& rs) {
            const CString prefix = rs.m_Text[0];
            // Rows come ordered by prefix, so remembering the last one is enough to skip its
            // repeats. Once a broken class is found, the remaining rows are only passed over.
            if (!broken.IsEmpty() || (!first && prefix == previous)) return;
            first = false;
            previous = prefix;
            const CString condition = PrefixCondition(month, length, prefix);
            // Numbers 1, 2, 4 give a count of 3 against a highest of 4, so the class is broken.
            if (QueryLong(pDatabase, "Select Count(*) From CerDir" + condition) !=
                QueryLong(pDatabase, highest + condition))
                broken = prefix;
        });
    return true;
}

}  // namespace

CString CMonthEndClosing::GetMonthToClose(CDaoDatabase* pDatabase) {
    CString month;
    // MM 4 gives a blank and 5, then "05"; MM 12 gives "13", which Close refuses.
    month.Format("%2d", QueryLong(pDatabase, "Select Max(MM)+1 From SysTab"));
    month.Replace(" ", "0");
    return month;
}

int CMonthEndClosing::CountVouchers(const CString& month, CDaoDatabase* pDatabase) {
    return QueryLong(pDatabase, "Select Count(*) From CerDir" + MonthCondition(month));
}

CString CMonthEndClosing::CheckMonth(const CString& month, CDaoDatabase* pDatabase) {
    if (QueryLong(pDatabase, "Select Count(*) From CerDir" + MonthCondition(month) + " And MK<>'4'") > 0)
        return "本月尚有未复核的凭证，不能结账!";
    CString broken;
    if (FindBrokenClass(month, pDatabase, broken)) {
        if (!broken.IsEmpty()) return "本月“" + broken + "”类凭证号不连续，不能结账!";
    } else if (CountVouchers(month, pDatabase) !=
               QueryLong(pDatabase, "Select Max(Val(CER)) From CerDir" + MonthCondition(month))) {
        return "本月凭证号不连续，不能结账!";
    }
    double difference = 0;
    // F carries the sign of the line's side, so debits and credits cancel out in a balanced month.
    // Expr1000 is the name Jet gives the unnamed sum.
    vx::ledger::ForEachRow(pDatabase, "Select Sum(F*MY) From P0" + MonthCondition(month), 0, {"Expr1000"},
                           [&](const QX_Dbset& rs) { difference = rs.m_Double[0]; });
    if (std::fabs(difference) > 0.00001) return "本月账务未平衡，不能结账!";
    return CString();
}

int CMonthEndClosing::Close(const CString& month, CString& message, CDaoDatabase* pDatabase) {
    message.Empty();
    CDaoTransaction transaction(pDatabase);
    // The first statement takes the write lock: what is read from here on stays so until the commit.
    if (!OperatorHoldsRight(vx::ledger::SessionOperatorNo(), kClosingRight, pDatabase)) {
        message = "您无结账权，不能结账!";
        return 0;
    }
    // An empty SysTab yields -1 instead of a Null maximum, and the closed < 0 test below refuses
    // it.
    const int closed = QueryLong(pDatabase, "Select iif(Count(*)>0,Max(MM),-1) From SysTab");
    if (closed >= 12) {
        message = "本年度12月份已月结！";
        return 0;
    }
    CString expected;
    // The comparison is made as text, so the leading zero matters: after closed 4 only "05"
    // passes.
    expected.Format("%02d", closed + 1);
    if (closed < 0 || expected != month) {
        // Closed meanwhile on another workstation (or a month out of turn).
        message = "本月已经结账，不能重复结账!";
        return 0;
    }
    // A month without vouchers is closed without the other checks (invariant 1).
    if (CountVouchers(month, pDatabase) > 0) message = CheckMonth(month, pDatabase);
    if (!message.IsEmpty()) return 0;
    CString update;
    update.Format("Update SysTab Set MM=%d", closed + 1);
    // Without dbFailOnError a failed update could go unnoticed and Close would still return 1.
    pDatabase->Execute(update, dbFailOnError);
    transaction.Commit();
    return 1;
}
