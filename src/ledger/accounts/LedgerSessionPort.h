#pragma once
// What the ledger's data layer needs of the open year file, which the
// application session (above this library) holds: the logged-in operator, the
// accounting year and whether the previous year's file lies beside the open
// one. The ledger's descriptor installs a session over the application; tests
// install their own. Without one the operator is empty, the year 0 and no
// previous year's file exists.

#include "platform/base/String.h"

class ILedgerSession {
public:
    virtual ~ILedgerSession() = default;
    // The logged-in operator's number (three characters); empty before a log-in.
    virtual CString GetOperatorNo() = 0;
    // The accounting year of the open year file.
    virtual int GetYear() = 0;
    // Whether the data file of the previous year exists beside the open one.
    virtual bool HasPreviousYearFile() = 0;
};

namespace vx::ledger {

// Installs the session (null: none); returns the previous one. The caller keeps ownership.
ILedgerSession* SetLedgerSession(ILedgerSession* session);
CString SessionOperatorNo();
int SessionYear();
bool SessionHasPreviousYearFile();

}  // namespace vx::ledger
