/*
 * Forwards table group and business-month requests to the running application, and folder scans to
 * the shared year file scan.
 */
#include "admin/ui/AppAdminHost.h"

#include "admin/ui/YearFileScan.h"
#include "app/QxDataType.h"
#include "app/QxWinApp.h"

void CAppAdminHost::GetTableGroups(CLongArray& codes, CStringArray& names, CStringArray& tables) {
    if (CQxWinApp* app = GetTheApp()) app->GetTableGroups(codes, names, tables);
}

BOOL CAppAdminHost::CopyTableGroup(LONG nCode, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                   CCopyStatusSink* pStatus) {
    CQxWinApp* app = GetTheApp();
    // The code packs three numbers: 3105 means module 3, shared flag 1 and group 5, while 3005 is
    // group 5 of module 3 itself. FALSE means that no module was found for the code.
    CQxDataType* module = app ? app->FindDataType(static_cast<int>(nCode / 1000)) : nullptr;
    if (!module) return FALSE;
    // 1 for a group shared between modules (100 and up), 0 for the module's own.
    module->CopyTableGroup(static_cast<int>((nCode / 100) % 10), static_cast<int>(nCode % 100), pSource, pTarget,
                           pStatus);
    return TRUE;
}

BOOL CAppAdminHost::CheckPeriodChange(int nRow, const CString& newDate, const CString& oldDate) {
    CQxWinApp* app = GetTheApp();
    return app ? app->CheckPeriodChange(nRow, newDate, oldDate) : TRUE;
}

void CAppAdminHost::ApplyPeriodChange(int nRow, const CString& newDate, const CString& oldDate) {
    if (CQxWinApp* app = GetTheApp()) app->ApplyPeriodChange(nRow, newDate, oldDate);
}

// The :: is needed because this method's name hides the free function of the same name.
void CAppAdminHost::FindYearFiles(const CString& folder, std::map<CString, CString>& files) {
    ::FindYearFiles(folder, YearDataExtension(), files);
}
