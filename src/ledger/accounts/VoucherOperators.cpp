/*
 * Fills the operator column of entry lines in place. Both fills first look up the lowest operator
 * and change nothing when there is none. P0 takes two passes, the opening rows and then the lines
 * of each CerDir voucher; PX takes one statement.
 */
#include "ledger/accounts/VoucherOperators.h"

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "ledger/accounts/LedgerStatements.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

CString LowestOperator(CDaoDatabase* pDatabase) {
    // Min over no rows is null; the count turns that case into ''.
    return QueryText(pDatabase, "Select iif(Count(*)>0,Min(OPNO),'') From OPR Where OPNO<>'101'");
}

}  // namespace

void FillLedgerOperators(CDaoDatabase* pDatabase) {
    const CString op = LowestOperator(pDatabase);
    if (op.IsEmpty()) return;
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute("Update P0 Set Opno=" + SqlQuote(op) + " Where CER='' And (Opno='' Or Opno=NULL)",
                       dbFailOnError);
    vx::ledger::ForEachRow(pDatabase, "Select Rtrim(TT),Rtrim(CER),Rtrim(OPP) From CerDir", 3, {},
                           [&](const QX_Dbset& rs) {
                               pDatabase->Execute("Update P0 Set Opno=" + SqlQuote(rs.m_Text[2]) + " Where TT=" +
                                                      SqlQuote(rs.m_Text[0]) + " And CER=" + SqlQuote(rs.m_Text[1]),
                                                  dbFailOnError);
                           });
    transaction.Commit();
}

void FillCashierOperators(CDaoDatabase* pDatabase) {
    const CString op = LowestOperator(pDatabase);
    if (op.IsEmpty()) return;
    // A single statement lands whole or not at all, so no transaction is opened here.
    pDatabase->Execute("Update PX Set Opno=" + SqlQuote(op) + " Where (Opno='' Or Opno=NULL)", dbFailOnError);
}
