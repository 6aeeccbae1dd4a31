/*
 * Describes the payroll's rights and its table group, and carries that group into another year
 * file. The carry-forward copies definitions first, then the employees of the latest month, then
 * their values, and commits once at the end.
 */
#include "payroll/PayrollModule.h"

#include "core/db/DbFiles.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"

void CPayrollModule::GetRightItems(CStringArray& codes, CStringArray& names) {
    static const char* const kItems[][2] = {
        {"01", "工资表格式和工资项目"}, {"02", "部门与员工"}, {"03", "员工代码长度"},
        {"04", "工资表编辑"},           {"05", "工资表查询"}, {"06", "工资表汇总"},
        {"07", "复制往月工资信息"},     {"08", "工资发放单"}, {"09", "个人年度工资表"},
    };
    for (const auto& item : kItems) {
        codes.Add(item[0]);
        names.Add(item[1]);
    }
}

void CPayrollModule::GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) {
    numbers.Add(0);
    titles.Add("工资信息");
    tables.Add("GzFmt");
}

void CPayrollModule::CopyTableGroup(int nKind, int nGroup, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                    CCopyStatusSink* pStatus) {
    // Only a combined number of 0 passes: kind 0 with group 0. Kind 1 with group 0 gives 100 and
    // is ignored.
    if (nKind * 100 + nGroup != 0) return;
    CDaoTransaction transaction(pTarget);
    CopyTableRows(pSource, pTarget, "GzFmt", pStatus, 1, "KNO");
    // The number before the column names is how many of them form the key; an item needs both its
    // format and its number.
    CopyTableRows(pSource, pTarget, "GzCol", pStatus, 2, "FMT", "KNO");
    CopyTableRows(pSource, pTarget, "GzDw", pStatus, 1, "KNO");
    const CString key = CGzMenRecord::LatestMonthKey(pSource);
    if (!key.IsEmpty()) {
        // The month is the first two characters of the key.
        const CString month = key.Left(2);
        int copied = 0;
        // A refused employee ends the carry-forward, which rolls back and names him.
        const CString failure = CGzMenRecord::CopyEmployees(month, "01", pSource, pTarget, copied);
        // Throwing skips the commit below, so the definitions copied above are not kept either.
        if (!failure.IsEmpty()) throw CDaoException(0, failure);
        CopyMonthData(month, "01", pSource, pTarget);
    }
    transaction.Commit();
}
