#pragma once
// CGzAnnualEmployeeList: the employees of one department to open the annual
// sheet for (dialog 951, control 1029), one row each by name, every code
// once as of its latest month. It only chooses: new, modify, delete and the
// clipboard commands are neither offered nor run, and open does nothing.

#include "payroll/GzMenRecord.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;

class CGzAnnualEmployeeList : public CQxListCtrl {
public:
    // Reads the department's employees (none for the empty code) and shows them.
    void Reload(const CString& department);

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;

    CDaoDatabase* m_pDatabase = nullptr;
    CGzMenRecordArray m_records;
};
