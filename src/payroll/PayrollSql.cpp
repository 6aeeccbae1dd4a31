/*
 * Wraps statement execution so that an engine error either travels on as CDaoException (Run) or
 * comes back as text that a guarded write can show as its refusal (TryWrite).
 */
#include "payroll/PayrollSql.h"

#include "core/db/AfterTransaction.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"

namespace vx::payroll {

CString Q(const CString& text) { return SqlQuote(text); }

void Run(CDaoDatabase* pDatabase, const CString& sql) { pDatabase->Execute(sql, dbFailOnError); }

CString TryWrite(CDaoDatabase* pDatabase, const CString& sql) {
    try {
        pDatabase->Execute(sql, dbFailOnError);
    } catch (CDaoException& e) {
        CString message = e.GetDescription();
        // Empty text means success to the callers, so an error without a description is returned
        // as its code.
        if (message.IsEmpty()) message.Format("%ld", e.GetErrorCode());
        return message;
    }
    return CString();
}

long Count(CDaoDatabase* pDatabase, const CString& sql) { return QueryLong(pDatabase, sql); }

// The leading And lets the result follow an existing Where condition; with both codes empty it
// adds nothing.
CString DepartmentAndFormat(const CString& department, const CString& format) {
    CString where;
    if (!department.IsEmpty()) where += " And DW=" + Q(department);
    if (!format.IsEmpty()) where += " And Fmt=" + Q(format);
    return where;
}

void ShowRefusal(CDaoDatabase* pDatabase, const CString& message) {
    ShowAfterTransaction(pDatabase, message, vx::kMbOk | vx::kMbIconError);
}

}  // namespace vx::payroll
