/*
 * Forwards the data layer's questions to one process-wide session pointer, with a neutral answer
 * when none is installed.
 */
#include "ledger/accounts/LedgerSessionPort.h"

#include <utility>

namespace vx::ledger {

namespace {
// Not owned: whoever installed the session must replace it through SetLedgerSession before
// destroying it, or later calls reach a dead object.
ILedgerSession* g_session = nullptr;
}

ILedgerSession* SetLedgerSession(ILedgerSession* session) { return std::exchange(g_session, session); }
CString SessionOperatorNo() { return g_session ? g_session->GetOperatorNo() : CString(); }
int SessionYear() { return g_session ? g_session->GetYear() : 0; }
bool SessionHasPreviousYearFile() { return g_session && g_session->HasPreviousYearFile(); }
void SessionVoucherImported(const CString& sourceMonth, const CString& sourceNumber, const CString& date,
                            const CString& month, const CString& number, int sameFile, CDaoDatabase* pDatabase) {
    if (g_session) g_session->OnVoucherImported(sourceMonth, sourceNumber, date, month, number, sameFile, pDatabase);
}

}  // namespace vx::ledger
