#pragma once
// What the application needs of system administration, filled by the
// administration library (which stands above the application layer) and handed
// to the application by the product at start-up. Without it a new year file
// gets no business months, the log-in has no dialog (it ends as cancelled),
// stored operator passwords are left as they are and no backup set is written.

#include <memory>

#include "app/BackupSetPort.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;
class CFormulaVarTable;
class CWnd;
class CYearFileSession;

class IAdminServices {
public:
    virtual ~IAdminServices() = default;
    // Rebuilds the business months of the year file as the calendar months of the year.
    virtual void ResetBusinessMonths(CDaoDatabase* pDatabase, int nYear) = 0;
    // Runs the log-in dialog on the offered file, operator and root folder,
    // given the operator who worked before (number, name, stored password
    // text). TRUE when it ended with OK: the three texts then hold the chosen
    // file, operator and root folder. Cancelled, they keep their values.
    virtual BOOL RunLogInDialog(CString& filePath, CString& operatorNo, CString& rootFolder,
                                const CString& previousNo, const CString& previousName,
                                const CString& previousPassword) = 0;
    // Turns every stored operator password of the year file that is not yet a
    // salted hash (a clear text, bare or marked) into its hash, all or none.
    virtual void ProtectOperatorPasswords(CDaoDatabase* pDatabase) = 0;
    // A backup set of the database for the scheduled backup.
    virtual std::unique_ptr<IBackupSet> CreateBackupSet(CDaoDatabase* pDatabase) = 0;

    // The dialogs of the system commands, each run modally without a parent.
    // Operators and their rights of the year file.
    virtual void RunOperatorsDialog(CDaoDatabase* pDatabase) = 0;
    // The operator's own password.
    virtual void RunPasswordDialog(CDaoDatabase* pDatabase, const CString& operatorNo) = 0;
    // A new year data file.
    virtual void RunYearFilesDialog() = 0;
    // The describing texts of the open year file.
    virtual void RunYearInfoDialog(CYearFileSession* pYearFile) = 0;
    // The year-end carry-forward of the open year file.
    virtual void RunYearEndDialog(CYearFileSession* pYearFile) = 0;
    // The business months of the year file.
    virtual void RunBusinessMonthDialog(CDaoDatabase* pDatabase, int nYear) = 0;
    // Backup (mode 0) or restore (mode 1); TRUE when it ended with OK.
    virtual BOOL RunBackupDialog(int nMode) = 0;
    // The data relation check.
    virtual void RunDataCheckDialog() = 0;
    // The special print settings of the year file.
    virtual void RunSpecialPrintDialog(CDaoDatabase* pDatabase) = 0;
    // SQL maintenance of the year file.
    virtual void RunSqlMaintainDialog(CDaoDatabase* pDatabase) = 0;
    // The formula variables of one table (a report's own, for instance) in
    // the variable table dialog over the parent; TRUE after OK, the table
    // then holding what was edited. Nothing is saved here.
    virtual BOOL RunVariableTableDialog(CFormulaVarTable& table, CWnd* pParent) = 0;
};
