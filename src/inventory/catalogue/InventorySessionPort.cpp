/*
 * Answers the data layer's questions from one installed session pointer, with fallback values
 * while it is null. The pointer is not owned: a session must be withdrawn before it is destroyed.
 */
#include "inventory/catalogue/InventorySessionPort.h"

#include <utility>

#include "core/db/OperatorRights.h"
#include "inventory/catalogue/ChParameters.h"

namespace vx::inventory {

namespace {
IInventorySession* g_session = nullptr;
}

IInventorySession* SetInventorySession(IInventorySession* session) { return std::exchange(g_session, session); }
IInventorySession* GetInventorySession() { return g_session; }
int SessionYear() { return g_session ? g_session->GetYear() : 0; }
CString SessionOperatorNo() { return g_session ? g_session->GetOperatorNo() : CString(); }
bool SessionHasPreviousYearFile() { return g_session && g_session->HasPreviousYearFile(); }

CString RightRefusal(const char* code, const CString& message, CDaoDatabase* pDatabase) {
    return OperatorHoldsRight(SessionOperatorNo(), code, pDatabase) ? CString() : message;
}

// The session is remembered here, so EndWait reaches the one that got BeginWait even if another is
// installed meanwhile.
CWaitScope::CWaitScope() : m_session(g_session) {
    if (m_session) m_session->BeginWait();
}

CWaitScope::~CWaitScope() {
    if (m_session) m_session->EndWait();
}

}  // namespace vx::inventory

int GetChParam(int index) {
    if (IInventorySession* session = vx::inventory::GetInventorySession())
        return session->GetParameters().Get(index);
    // Built on the first call without a session, then kept for later calls.
    static const CChParameters defaults;
    return defaults.Get(index);
}

bool HasLedgerModule() {
    IInventorySession* session = vx::inventory::GetInventorySession();
    return session && session->HasLedgerModule();
}
