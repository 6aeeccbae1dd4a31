#include "ledger/accounts/LedgerStatements.h"

#include "platform/dao/DaoDatabase.h"

namespace {
long g_count = 0;
}

namespace vx::ledger {

void Run(CDaoDatabase* pDatabase, const CString& sql) {
    ++g_count;
    pDatabase->Execute(sql, dbFailOnError);
}

long StatementCount() { return g_count; }

}  // namespace vx::ledger
