#pragma once
// What the inventory's data layer needs of the running program, which the
// application (above this library) holds: the module parameters kept by the
// inventory's descriptor, whether the general ledger is registered, the
// accounting year of the open year file, the logged-in operator, whether the
// previous year's file exists and the wait dialog of long work. The descriptor installs a session over the
// application; tests install their own.
//
//  1. Without a session the parameters are the defaults, the ledger is
//     absent, the year is 0, the operator empty, no previous year's file
//     exists and no wait dialog shows.
//  2. GetChParam answers 0 for any index outside 0..14: the business
//     document asks for indexes beyond the array and must never read past it.

#include "platform/base/String.h"

class CChParameters;

class IInventorySession {
public:
    virtual ~IInventorySession() = default;
    // The descriptor's parameter array (never null).
    virtual CChParameters& GetParameters() = 0;
    // Whether a descriptor of module 1 (the general ledger) is registered.
    virtual bool HasLedgerModule() = 0;
    // The accounting year of the open year file.
    virtual int GetYear() = 0;
    // The logged-in operator's number; empty before a log-in.
    virtual CString GetOperatorNo() = 0;
    // Whether the previous year's data file lies beside the open one; the default says no.
    virtual bool HasPreviousYearFile() { return false; }
    // Shows and hides the wait dialog around long work; the default shows none.
    virtual void BeginWait() {}
    virtual void EndWait() {}
};

namespace vx::inventory {

// Installs the session (null: none); returns the previous one. The caller keeps ownership.
IInventorySession* SetInventorySession(IInventorySession* session);
IInventorySession* GetInventorySession();
int SessionYear();
CString SessionOperatorNo();
bool SessionHasPreviousYearFile();

// Shows the session's wait dialog for the life of the object.
class CWaitScope {
public:
    CWaitScope();
    ~CWaitScope();
    CWaitScope(const CWaitScope&) = delete;
    CWaitScope& operator=(const CWaitScope&) = delete;

private:
    IInventorySession* m_session;
};

}  // namespace vx::inventory

// The module parameter of the index (invariant 2).
int GetChParam(int index);
// Whether the general ledger is registered (invariant 1: false without a session).
bool HasLedgerModule();
