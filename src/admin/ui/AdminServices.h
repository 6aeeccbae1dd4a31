#pragma once
// CAdminServices: system administration's answers to what the application asks
// of it (app/AdminPort.h): business months, the log-in dialog, the protection
// of stored operator passwords and backup sets. The product application owns
// one and hands it to the application at start-up.

#include "app/AdminPort.h"

class CAdminServices : public IAdminServices {
public:
    void ResetBusinessMonths(CDaoDatabase* pDatabase, int nYear) override;
    BOOL RunLogInDialog(CString& filePath, CString& operatorNo, CString& rootFolder, const CString& previousNo,
                        const CString& previousName, const CString& previousPassword) override;
    void ProtectOperatorPasswords(CDaoDatabase* pDatabase) override;
    std::unique_ptr<IBackupSet> CreateBackupSet(CDaoDatabase* pDatabase) override;
    void RunOperatorsDialog(CDaoDatabase* pDatabase) override;
    void RunPasswordDialog(CDaoDatabase* pDatabase, const CString& operatorNo) override;
    void RunYearFilesDialog() override;
    void RunYearInfoDialog(CYearFileSession* pYearFile) override;
    void RunYearEndDialog(CYearFileSession* pYearFile) override;
    void RunBusinessMonthDialog(CDaoDatabase* pDatabase, int nYear) override;
    BOOL RunBackupDialog(int nMode) override;
    void RunDataCheckDialog() override;
    void RunSpecialPrintDialog(CDaoDatabase* pDatabase) override;
    void RunSqlMaintainDialog(CDaoDatabase* pDatabase) override;
    BOOL RunVariableTableDialog(CFormulaVarTable& table, CWnd* pParent) override;
};
