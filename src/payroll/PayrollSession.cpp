/*
 * Keeps one process-wide session pointer, which it does not own, and answers a rights question by
 * asking that session for the operator at the moment of the call.
 */
#include "payroll/PayrollSession.h"

#include <utility>

#include "core/db/OperatorRights.h"

namespace vx::payroll {

namespace {
IPayrollSession* g_session = nullptr;
}

IPayrollSession* SetPayrollSession(IPayrollSession* session) { return std::exchange(g_session, session); }

CString SessionOperatorNo() { return g_session ? g_session->GetOperatorNo() : CString(); }

CString CheckPayrollRight(CDaoDatabase* pDatabase, const char* right) {
    if (OperatorHoldsRight(SessionOperatorNo(), right, pDatabase)) return CString();
    return "您无此项操作权限！";
}

}  // namespace vx::payroll
