/*
 * Stores departments and keeps the copies of a department's code, held in the DW column of GzMen
 * and GzVal, in step with it. Only renumbering has follow-up writes; insertion and deletion touch
 * GzDw alone, deletion because employees block it first. Single reads and lists share one loader
 * and the same trimming, so a listed department can be compared with its stored row.
 */
#include "payroll/GzDwRecord.h"

#include "core/util/NumberFormat.h"
#include "payroll/PayrollSql.h"
#include "payroll/RecordArchive.h"
#include "platform/dao/DaoDatabase.h"

using namespace vx::payroll;

bool CGzDwRecord::Insert(CDaoDatabase* pDatabase) const {
    return GuardedKeyWrite(pDatabase, kStaffRight, NothingShown,
                           "Insert Into GzDw(KNO,NA) Values(" + Q(KNO) + "," + Q(NA) + ")",
                           "Select Count(*) From GzDw Where KNO=" + Q(KNO), "部门号重复!", [] {});
}

bool CGzDwRecord::Modify(CDaoDatabase* pDatabase, const CGzDwRecord& shown) const {
    const CString& oldCode = shown.KNO;
    return GuardedKeyWrite(pDatabase, kStaffRight, [&] { return shown.ShownRowRefusal(pDatabase, "保存"); },
                           "Update GzDw Set KNO=" + Q(KNO) + ",NA=" + Q(NA) + " Where KNO=" + Q(oldCode),
                           "Select Count(*) From GzDw Where KNO=" + Q(KNO), "部门号重复,修改失败!", [&] {
                               // Both updates match the old code alone, with no month or format,
                               // so renumbering 01 to 05 carries the rows of every period along.
                               Run(pDatabase, "Update GzMen Set DW=" + Q(KNO) + " Where DW=" + Q(oldCode));
                               Run(pDatabase, "Update GzVal Set DW=" + Q(KNO) + " Where DW=" + Q(oldCode));
                           });
}

bool CGzDwRecord::Delete(CDaoDatabase* pDatabase, const CGzDwRecord& shown) {
    const CString& code = shown.KNO;
    return GuardedDelete(
        pDatabase, kStaffRight, [&] { return shown.ShownRowRefusal(pDatabase); },
        "Delete From GzDw Where KNO=" + Q(code),
        [&]() -> CString {
            // A text refuses the deletion and an empty one lets it go on. The lambda names its
            // return type because a literal and a CString give no common deduced type.
            if (Count(pDatabase, "Select Count(*) From GzMen Where DW=" + Q(code)) >= 1) return "此部门已有员工表!";
            return CString();
        },
        [] {});
}

CString CGzDwRecord::ShownRowRefusal(CDaoDatabase* pDatabase, const char* action) const {
    return vx::payroll::ShownRowRefusal(
        *this, "部门" + KNO, [&](CGzDwRecord& stored) { return stored.Load(pDatabase, KNO); }, action);
}

bool CGzDwRecord::Load(CDaoDatabase* pDatabase, const CString& code) {
    CGzDwRecordArray found;
    // Trimmed on the right only, as in LoadList; a different trim here could make an unchanged
    // department look changed. When nothing is found, this record keeps its contents.
    if (LoadCodesAndNames(pDatabase, "Select RTrim(KNO),RTrim(NA) From GzDw Where KNO=" + Q(code), found, 1) == 0)
        return false;
    *this = found[0];
    return true;
}

int CGzDwRecord::LoadList(CDaoDatabase* pDatabase, CGzDwRecordArray& records, const CString& format,
                          const CString& month) {
    CString where;
    // The month counts only together with a format. In, unlike a join, gives a department once
    // however many employees match.
    if (!format.IsEmpty())
        where = "Where KNO In (Select DW From GzMen Where TT=" + Q(month) + " And Fmt=" + Q(format) + ")";
    return LoadCodesAndNames(pDatabase, "Select RTrim(KNO),RTrim(NA) From GzDw " + where + " Order By KNO", records);
}

int CGzDwRecord::ComboTexts(CDaoDatabase* pDatabase, CStringArray& texts) {
    CGzDwRecordArray records;
    const int n = LoadList(pDatabase, records);
    CodeAndNameTexts(records, "", texts);
    return n;
}

CString CGzDwRecord::NextCode(CDaoDatabase* pDatabase) {
    CString code;
    // Max over an empty table is Null, so iif supplies 0 and the first code is 01. Gaps are not
    // filled: 01 and 03 give 04.
    FormatZeroPadded(Count(pDatabase, "Select iif(Count(*)>0,Max(Val(KNO)),0) From GzDw") + 1, code, 2, false);
    return code;
}

void CGzDwRecord::DeleteMonthValues(CDaoDatabase* pDatabase, const CString& month, const CString& department,
                                    const CString& format) {
    Run(pDatabase, "Delete From GzVal Where TT=" + Q(month) + " And DW=" + Q(department) + " And Fmt=" + Q(format));
}

IMPLEMENT_SERIAL(CGzDwRecordArray, CObject, 1)

void CGzDwRecordArray::Serialize(CArchive& ar) {
    vx::payroll::SerializeRecords(*this, ar, 2, [](CArchive& ar, CGzDwRecord& r) {
        using namespace vx::payroll;
        TextField(ar, r.KNO);
        TextField(ar, r.NA);
    });
}
