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

class CDaoDatabase;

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

// The refusal of an inventory store whose operator lacks the right (a code
// such as "0701"), read in the year file now; empty when he holds it. Every
// store that changes the year file asks this first inside its write
// transaction, so a right taken away on another workstation is seen; the
// windows test the session's rights only to enable their commands.
CString RightRefusal(const char* code, const CString& message, CDaoDatabase* pDatabase);

// The refusals of the inventory's stores without their right. The set-up
// rights have no message of their own in the windows (their commands are
// only disabled); these name the right as the rights list does.
inline constexpr const char kWarehouseRight[] = "0701";
inline constexpr const char kWarehouseRightMessage[] = "你无权限操作“仓库设置”！";
inline constexpr const char kCatalogueRight[] = "0702";
inline constexpr const char kCatalogueRightMessage[] = "你无权限操作“存货目录设置”！";
inline constexpr const char kOpeningRight[] = "0705";
inline constexpr const char kOpeningRightMessage[] = "你无权限操作“存货年初余额”！";
inline constexpr const char kFormatRight[] = "0706";
inline constexpr const char kFormatRightMessage[] = "你无权限操作“数据格式”！";
inline constexpr const char kMethodRight[] = "0708";
inline constexpr const char kMethodRightMessage[] = "你无修改会计核算方法的权限！";
// The document browser's refusal of a delete without the kind's operate right (0724..0729).
inline constexpr const char kDocumentRightMessage[] = "你无单据操作权！";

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
