/*
 * Runs the administration dialogs and small services on behalf of the application, without keeping
 * any state between calls. A dialog lives for one call: it is built from the arguments, run
 * modally and then dropped. Where a dialog yields values, they are copied to the caller's
 * variables only after it ended with IDOK.
 */
#include "admin/ui/AdminServices.h"

#include "admin/BusinessMonths.h"
#include "admin/ui/AppBackupSet.h"
#include "admin/login/OperatorPassword.h"
#include "admin/ui/BackupDlg.h"
#include "admin/ui/BusinessMonthDlg.h"
#include "admin/ui/DataCheckDlg.h"
#include "admin/ui/OperatorsDlg.h"
#include "admin/ui/SpecialPrintDlg.h"
#include "admin/ui/SqlMaintainDlg.h"
#include "admin/ui/VariableTableDlg.h"
#include "admin/ui/YearEndDlg.h"
#include "admin/ui/YearFilesDlg.h"
#include "admin/ui/YearInfoDlg.h"
#include "admin/ui/login/LogInDlg.h"
#include "admin/ui/login/PasswordDlg.h"

void CAdminServices::ResetBusinessMonths(CDaoDatabase* pDatabase, int nYear) {
    CBusinessMonths months;
    months.Reset(pDatabase, nYear);
}

BOOL CAdminServices::RunLogInDialog(CString& filePath, CString& operatorNo, CString& rootFolder,
                                    const CString& previousNo, const CString& previousName,
                                    const CString& previousPassword) {
    CLogInDlg dialog(operatorNo, filePath, rootFolder, nullptr);
    dialog.SetPreviousOperator(COperatorRecord(previousNo, previousName, previousPassword));
    // The three reference parameters are both input and output. On any other ending they are not
    // assigned here, so FALSE comes without a new file, operator or root folder.
    if (dialog.DoModal() != IDOK) return FALSE;
    filePath = dialog.GetYearFile().GetFilePath();
    operatorNo = dialog.GetYearFile().GetOperatorNo();
    rootFolder = dialog.GetRootFolder();
    return TRUE;
}

// The leading :: selects the free function. Without it the method would call itself without end.
void CAdminServices::ProtectOperatorPasswords(CDaoDatabase* pDatabase) { ::ProtectOperatorPasswords(pDatabase); }

std::unique_ptr<IBackupSet> CAdminServices::CreateBackupSet(CDaoDatabase* pDatabase) {
    return std::make_unique<CAppBackupSet>(pDatabase);
}

void CAdminServices::RunOperatorsDialog(CDaoDatabase* pDatabase) { COperatorsDlg(pDatabase).DoModal(); }

void CAdminServices::RunPasswordDialog(CDaoDatabase* pDatabase, const CString& operatorNo) {
    CPasswordDlg(pDatabase, operatorNo).DoModal();
}

void CAdminServices::RunYearFilesDialog() { CYearFilesDlg().DoModal(); }

void CAdminServices::RunYearInfoDialog(CYearFileSession* pYearFile) { CYearInfoDlg(pYearFile).DoModal(); }

void CAdminServices::RunYearEndDialog(CYearFileSession* pYearFile) { CYearEndDlg(pYearFile).DoModal(); }

void CAdminServices::RunBusinessMonthDialog(CDaoDatabase* pDatabase, int nYear) {
    CBusinessMonthDlg(pDatabase, nYear).DoModal();
}

// CBackupDlg lets OK close it only after a restore has replaced the year file. TRUE therefore
// means that the user has to log in again; a finished backup gives FALSE.
BOOL CAdminServices::RunBackupDialog(int nMode) { return CBackupDlg(nMode).DoModal() == IDOK; }

void CAdminServices::RunDataCheckDialog() { CDataCheckDlg().DoModal(); }

void CAdminServices::RunSpecialPrintDialog(CDaoDatabase* pDatabase) { CSpecialPrintDlg(pDatabase).DoModal(); }

void CAdminServices::RunSqlMaintainDialog(CDaoDatabase* pDatabase) { CSqlMaintainDlg(pDatabase).DoModal(); }

BOOL CAdminServices::RunVariableTableDialog(CFormulaVarTable& table, CWnd* pParent) {
    CVariableTableDlg dlg(table, pParent);
    if (dlg.DoModal() != IDOK) return FALSE;
    // The edited table is taken over only after OK.
    table = dlg.GetTable();
    return TRUE;
}
