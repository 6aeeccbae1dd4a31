#pragma once
// The ledger's session over the application's open year file, as the
// ledger's descriptor installs it: the logged-in operator of the session.

#include "app/QxWinApp.h"
#include "ledger/accounts/LedgerSessionPort.h"

namespace ledgertest {

class AppLedgerSession : public ILedgerSession {
public:
    explicit AppLedgerSession(CQxWinApp& app) : m_app(app) {}
    CString GetOperatorNo() override { return m_app.GetYearFileSession().GetOperatorNo(); }
    int GetYear() override { return 2024; }
    bool HasPreviousYearFile() override { return false; }

private:
    CQxWinApp& m_app;
};

}  // namespace ledgertest
