/*
 * Runs and counts ledger statements, and guards reopening against an open transaction.
 */
#include "ledger/accounts/LedgerStatements.h"

#include "core/db/DbFiles.h"
#include "platform/dao/DaoDatabase.h"

namespace {
long g_count = 0;
}

namespace vx::ledger {

void Run(CDaoDatabase* pDatabase, const CString& sql) {
    // Counted before executing, so a statement that fails is included.
    ++g_count;
    pDatabase->Execute(sql, dbFailOnError);
}

long StatementCount() { return g_count; }

bool ReopenOutsideTransaction(CDaoDatabase* pDatabase) {
    if (pDatabase->m_pWorkspace->IsInTransaction()) return false;
    return ReopenDatabase(pDatabase);
}

}  // namespace vx::ledger
