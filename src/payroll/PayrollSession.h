#pragma once
// What the payroll's records need of the open year file's session, which the
// application holds above this library: the logged-in operator. The payroll
// descriptor installs a session over the application; tests install their
// own. Without one no operator is logged in.
//
// The set-up writes check the operator's payroll right in the year file
// inside their own transaction (CheckPayrollRight): formats and items "0601",
// departments and employees "0602", the employee code length "0603". A
// month copy checks the right its caller names (the copy command's "0607",
// the pay sheet's "0604" when it fills an empty month);
// the year-end copy writes as the carry-forward decides.

#include "platform/base/String.h"

class CDaoDatabase;

class IPayrollSession {
public:
    virtual ~IPayrollSession() = default;
    // The logged-in operator's number; empty before a log-in.
    virtual CString GetOperatorNo() = 0;
};

namespace vx::payroll {

// The payroll's rights items.
constexpr const char* kFormatsRight = "0601";
constexpr const char* kStaffRight = "0602";
constexpr const char* kCodeLengthRight = "0603";
constexpr const char* kEditSheetRight = "0604";
constexpr const char* kCopyMonthRight = "0607";

// Installs the session (null: none); returns the previous one. The caller keeps ownership.
IPayrollSession* SetPayrollSession(IPayrollSession* session);
CString SessionOperatorNo();
// The empty text when the logged-in operator holds the right, read now; else the refusal.
CString CheckPayrollRight(CDaoDatabase* pDatabase, const char* right);

}  // namespace vx::payroll
