/*
 * Answers the two payroll formula functions by summing GzVal.My in a year file the formula may
 * choose. Call picks the column that the first argument filters, and Sum does the rest: it fills
 * in defaults, selects the database, turns the arguments into conditions and runs one query. A
 * failure leaves its code in the evaluator and comes back as -1.
 */
#include "payroll/PayrollFunctions.h"

#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "formula/CaculateChild.h"
#include "platform/dao/DaoException.h"

namespace {

bool Fail(CCaculateChild& calc, int code) {
    calc.SetErrorCode(code);
    return false;
}

bool Sum(CCaculateChild& calc, const char* codeColumn, const CString& args, CString& result, int& type) {
    if (!calc.CheckArgumentRange(args, 2, 4)) return false;
    CString codes = CCaculate::GetArgument(args, 0);
    CString items = CCaculate::GetArgument(args, 1);
    CString months = CCaculate::GetArgument(args, 2);
    CString file = CCaculate::GetArgument(args, 3);
    if (CCaculate::IsBlankText(months.str())) months = "#y";
    if (CCaculate::IsBlankText(file.str())) file = "#z";
    CString path;
    if (!calc.EvaluateNested(file, path, nullptr, false, false)) return false;
    if (!calc.SelectLedgerDatabase(path)) return false;
    CDaoDatabase* db = calc.GetSelectedDatabase();
    if (!db || !db->IsOpen()) return Fail(calc, CCaculateChild::kErrorOpenDatabase);
    // Each builder rewrites its text in place: codes, items and months hold arguments before these
    // calls and SQL conditions after them, ready to be joined with AND.
    if (!calc.BuildCodeCondition(codes, codeColumn, "")) return false;
    if (!calc.BuildRangeCondition(items, 0, "COL", "")) return false;
    if (!calc.BuildRangeCondition(months, 0, "TT", "")) return false;
    double sum = 0;
    try {
        QX_Dbset rs(0, 1, 0, db);
        rs.m_DoubleName[0] = "EXpr1000";
        // SUM over no rows is Null, so the iif answers 0 when nothing matches.
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                "SELECT iif(COUNT(*)>0,SUM(My),0) FROM GzVal WHERE " + codes + " AND " + items + " AND " + months);
        if (!rs.IsEOF()) sum = rs.m_Double[0];
        rs.Close();
    } catch (CDaoException&) {
        return Fail(calc, CCaculateChild::kErrorSqlStatement);
    }
    type = kValueNumber;
    result = FormatNumber(sum, 0, 0, 6, false);
    result.Remove(',');
    return true;
}

}  // namespace

int CPayrollFunctions::Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result,
                            int& type) {
    const char* column = nullptr;
    if (name == "gzb")
        column = "DW";
    else if (name == "gzz")
        column = "KNo";
    else
        return 0;
    // 0 is kept for names that are not handled here, so a failed sum has to answer -1.
    return Sum(calc, column, args, result, type) ? 1 : -1;
}
