#include "admin/ShownSettingRow.h"

#include "core/db/ListRowRefusal.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoTransaction.h"

BOOL DeleteShownSettingRow(CDaoDatabase* pDatabase, const CSysCsTabRecord& shown, const CString& label,
                           CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    CDaoTransaction transaction(pDatabase);
    CSysCsTabRecord table(pDatabase);
    CSysCsTabRecord stored;
    const bool found = table.Select(shown.Cs, shown.CsN, stored) == 1;
    if (!found || stored.CsNa != shown.CsNa || stored.CsVal != shown.CsVal) {
        if (pRefusal) *pRefusal = ListRowRefusal(label, found ? EListRowChange::kChanged : EListRowChange::kDeleted);
        return FALSE;
    }
    table.Delete(shown.Cs, shown.CsN);
    transaction.Commit();
    return TRUE;
}
