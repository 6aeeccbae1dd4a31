#pragma once
// CAppBackupSet: the backup set of a database as the application sees it —
// a CQxMDBBak whose header describes the running application and its open
// year file, and whose restore creates the tables of a year file through the
// application (every system table and every module's). The scheduled backup
// gets it through IAdminServices::CreateBackupSet; the backup dialog uses
// Facts() for its own sets.

#include "admin/backup/QxMDBBak.h"
#include "app/BackupSetPort.h"

class CAppBackupSet : public IBackupSet {
public:
    explicit CAppBackupSet(CDaoDatabase* pDatabase);

    // The product code, year, entity and operator of the running application
    // and its open year file, and its creation of year tables.
    static CBackupSetFacts Facts();

    CString GetEntityName() const override { return m_set.GetEntityName(); }
    BOOL Backup(const CString& path) override { return m_set.Backup(path); }
    BOOL Restore(const CString& path, int nMode) override { return m_set.Restore(path, nMode); }
    CQxMDBBak& GetSet() { return m_set; }

private:
    CQxMDBBak m_set;
};
