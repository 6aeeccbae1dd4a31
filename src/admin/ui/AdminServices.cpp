#include "admin/ui/AdminServices.h"

#include "admin/BusinessMonths.h"
#include "admin/login/OperatorPassword.h"
#include "admin/ui/backup/QxMDBBak.h"
#include "admin/ui/login/LogInDlg.h"

void CAdminServices::ResetBusinessMonths(CDaoDatabase* pDatabase, int nYear) {
    CBusinessMonths months;
    months.Reset(pDatabase, nYear);
}

BOOL CAdminServices::RunLogInDialog(CString& filePath, CString& operatorNo, CString& rootFolder,
                                    const CString& previousNo, const CString& previousName,
                                    const CString& previousPassword) {
    CLogInDlg dialog(operatorNo, filePath, rootFolder, nullptr);
    dialog.SetPreviousOperator(COperatorRecord(previousNo, previousName, previousPassword));
    if (dialog.DoModal() != IDOK) return FALSE;
    filePath = dialog.GetYearFile().GetFilePath();
    operatorNo = dialog.GetYearFile().GetOperatorNo();
    rootFolder = dialog.GetRootFolder();
    return TRUE;
}

void CAdminServices::ProtectOperatorPasswords(CDaoDatabase* pDatabase) { ::ProtectOperatorPasswords(pDatabase); }

std::unique_ptr<IBackupSet> CAdminServices::CreateBackupSet(CDaoDatabase* pDatabase) {
    return std::make_unique<CQxMDBBak>(pDatabase);
}
