/*
 * Stores pay formats and carries a format's code through everything filed under it. The code is
 * kept as text in the FMT columns of items, employees and values, but as a plain number in the
 * layout tables, so renumbering converts it and updates the two groups separately. Deletion is
 * refused while items or employees use the format; otherwise it removes the format's layouts of
 * each payroll type as well.
 */
#include "payroll/GzFmtRecord.h"

#include "core/util/NumberFormat.h"
#include "docframe/template/FormTemplate.h"
#include "payroll/PayrollSql.h"
#include "payroll/RecordArchive.h"
#include "platform/dao/DaoDatabase.h"

using namespace vx::payroll;

namespace {

// The stored layouts of the thirteen payroll types move from one format number to another.
void MoveLayouts(CDaoDatabase* pDatabase, int from, int to) {
    // The type in each condition leaves layouts of other document kinds with the same form number
    // alone.
    CString sql;
    for (int type : kPayrollDocTypes) {
        for (const char* table : {"QxFormList", "QxFormFormula", "QxFormTopWord", "QxFormHeadNote"}) {
            sql.Format("Update %s Set nForm=%d Where nFlag=%d And nForm=%d", table, to, type, from);
            Run(pDatabase, sql);
        }
        // These two tables hold the form number as text without leading zeros, hence the quotes:
        // moving 3 to 5 turns '3' into '5', not '03' into '05'.
        sql.Format("Update FIELDWIDTH Set SFIELDMODE='%d' Where nFlag=%d And SFIELDMODE='%d'", to, type, from);
        Run(pDatabase, sql);
        sql.Format("Update QxFont Set SFIELDMODE='%d' Where nFlag=%d And SFIELDMODE='%d'", to, type, from);
        Run(pDatabase, sql);
    }
}

}  // namespace

bool CGzFmtRecord::Insert(CDaoDatabase* pDatabase) const {
    return GuardedKeyWrite(pDatabase, kFormatsRight, NothingShown,
                           "Insert Into GzFmt(KNO,NA) Values(" + Q(KNO) + "," + Q(NA) + ")",
                           "Select Count(*) From GzFmt Where KNO=" + Q(KNO), "格式号重复!", [] {});
}

bool CGzFmtRecord::Modify(CDaoDatabase* pDatabase, const CGzFmtRecord& shown) const {
    const CString& oldCode = shown.KNO;
    return GuardedKeyWrite(
        pDatabase, kFormatsRight, [&] { return shown.ShownRowRefusal(pDatabase, "保存"); },
        "Update GzFmt Set KNO=" + Q(KNO) + ",NA=" + Q(NA) + " Where KNO=" + Q(oldCode),
        "Select Count(*) From GzFmt Where KNO=" + Q(KNO), "格式号重复,修改失败!", [&] {
            // The CString around the first literal is needed, since two char pointers cannot be
            // added.
            for (const char* table : {"GzCol", "GzMen", "GzVal"})
                Run(pDatabase, CString("Update ") + table + " Set FMT=" + Q(KNO) + " Where FMT=" + Q(oldCode));
            // Codes can differ as text and still be one number, such as 3 and 03; the layouts then
            // already stand under the right form.
            const int to = TextToInt(KNO), from = TextToInt(oldCode);
            if (to != from) MoveLayouts(pDatabase, from, to);
        });
}

bool CGzFmtRecord::Delete(CDaoDatabase* pDatabase, const CGzFmtRecord& shown) {
    const CString& code = shown.KNO;
    return GuardedDelete(
        pDatabase, kFormatsRight, [&] { return shown.ShownRowRefusal(pDatabase); },
        "Delete From GzFmt Where KNO=" + Q(code),
        [&]() -> CString {
            // Items are checked before employees, so a format with both is refused with the first
            // message.
            if (Count(pDatabase, "Select Count(*) From GzCol Where FMT=" + Q(code)) > 0) return "此格式已定义工资项目!";
            if (Count(pDatabase, "Select Count(*) From GzMen Where FMT=" + Q(code)) > 0)
                return "此格式已被部门的工资表采用!";
            return CString();
        },
        [&] {
            const int form = TextToInt(code);
            for (int type : kPayrollDocTypes) {
                // A fresh template for each type, so nothing loaded or keyed for one type carries
                // over to the next.
                CFormTemplate layout;
                layout.SetKeys(pDatabase, type, form);
                layout.DeleteTemplate(form);
            }
        });
}

CString CGzFmtRecord::ShownRowRefusal(CDaoDatabase* pDatabase, const char* action) const {
    return vx::payroll::ShownRowRefusal(
        *this, "工资格式" + KNO, [&](CGzFmtRecord& stored) { return stored.Load(pDatabase, KNO); }, action);
}

bool CGzFmtRecord::Load(CDaoDatabase* pDatabase, const CString& code) {
    CGzFmtRecordArray found;
    // Uses the same trimming as LoadAll, so that a listed format and its stored row compare equal
    // while unchanged. Without a row this record is not touched.
    if (LoadCodesAndNames(pDatabase, "Select Trim(KNO),Trim(NA) From GzFmt Where KNO=" + Q(code), found, 1) == 0)
        return false;
    *this = found[0];
    return true;
}

int CGzFmtRecord::LoadAll(CDaoDatabase* pDatabase, CGzFmtRecordArray& records) {
    return LoadCodesAndNames(pDatabase, "Select Trim(KNO),Trim(NA) From GzFmt Order By KNO", records);
}

int CGzFmtRecord::ComboTexts(CDaoDatabase* pDatabase, CStringArray& texts) {
    // The loader appends, so the entries are built from a list of their own that starts empty.
    CGzFmtRecordArray records;
    const int n = LoadAll(pDatabase, records);
    CodeAndNameTexts(records, " ", texts);
    return n;
}

IMPLEMENT_SERIAL(CGzFmtRecordArray, CObject, 1)

void CGzFmtRecordArray::Serialize(CArchive& ar) {
    vx::payroll::SerializeRecords(*this, ar, 2, [](CArchive& ar, CGzFmtRecord& r) {
        using namespace vx::payroll;
        TextField(ar, r.KNO);
        TextField(ar, r.NA);
    });
}
