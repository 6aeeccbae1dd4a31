/*
 * Compares a settings row that was shown earlier with the one stored now, and refuses the write
 * when they differ. SettingRowChanged does the comparison for both callers:
 * RefuseChangedSettingRow relies on a transaction its caller has opened, DeleteShownSettingRow
 * opens its own.
 */
#include "admin/ShownSettingRow.h"

#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoTransaction.h"

bool SettingRowChanged(CDaoDatabase* pDatabase, const CSysCsTabRecord& shown, EListRowChange& change) {
    CSysCsTabRecord stored;
    const bool found = CSysCsTabRecord(pDatabase).Select(shown.Cs, shown.CsN, stored) == 1;
    // Filled in before the comparison, so it is meaningful only when the function returns true.
    change = found ? EListRowChange::kChanged : EListRowChange::kDeleted;
    return !found || stored.CsNa != shown.CsNa || stored.CsVal != shown.CsVal;
}

bool RefuseChangedSettingRow(CDaoDatabase* pDatabase, const CSysCsTabRecord* pShown, LONG cs, const CString& label,
                             CString* pRefusal) {
    if (!pShown) return false;
    CSysCsTabRecord shown = *pShown;
    // The lookup uses the given group, not the one in the caller's row, which is left untouched by
    // working on a copy.
    shown.Cs = cs;
    EListRowChange change;
    if (!SettingRowChanged(pDatabase, shown, change)) return false;
    if (pRefusal) *pRefusal = ListRowRefusal(label, change, "保存");
    return true;
}

BOOL DeleteShownSettingRow(CDaoDatabase* pDatabase, const CSysCsTabRecord& shown, const CString& label,
                           CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    CDaoTransaction transaction(pDatabase);
    EListRowChange change;
    if (SettingRowChanged(pDatabase, shown, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal(label, change);
        return FALSE;
    }
    CSysCsTabRecord(pDatabase).Delete(shown.Cs, shown.CsN);
    transaction.Commit();
    return TRUE;
}
