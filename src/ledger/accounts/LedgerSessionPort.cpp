#include "ledger/accounts/LedgerSessionPort.h"

namespace {
ILedgerSession* g_session = nullptr;
}

namespace vx::ledger {

ILedgerSession* SetLedgerSession(ILedgerSession* session) {
    ILedgerSession* previous = g_session;
    g_session = session;
    return previous;
}

CString SessionOperatorNo() { return g_session ? g_session->GetOperatorNo() : CString(); }
int SessionYear() { return g_session ? g_session->GetYear() : 0; }
bool SessionHasPreviousYearFile() { return g_session && g_session->HasPreviousYearFile(); }

}  // namespace vx::ledger
