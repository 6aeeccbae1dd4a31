#pragma once
// CGzDeptList: the payroll departments, one row each (code, name): kept up in
// the departments and employees dialog (control 1001) and, in choosing mode,
// chosen from by the dialogs that pick the departments of a payroll document.
//
//  1. New (fewer than 100 departments) repeats the department editor until
//     it is cancelled; modify edits the one selected department; delete
//     deletes each selected one that has no employees. One log entry
//     (module 6, operation 1) names what was added, changed or really deleted.
//  2. 44105 empties the pay values of the selected departments in the list's
//     month and format, after the user agrees, in one transaction that checks
//     right 0602 inside it; the employee rows stay.
//  3. In choosing mode open takes any number of selected rows; new, modify,
//     delete and 44105 are offered only to an operator holding right 0602,
//     as the records themselves demand, so that choosing departments for a
//     summary or the slips never changes them.
//  4. Open (double click, Enter) sends OK to the dialog. The list has no
//     clipboard commands.

#include "payroll/GzDwRecord.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;

class CGzDeptList : public CQxListCtrl {
public:
    // The most departments: codes 01 to 99.
    static constexpr int kMostDepartments = 100;

    // Reads the departments again and shows them.
    void Reload();
    void SelectCode(const CString& code);
    // The codes of the selected rows, in row order.
    int GetSelectedCodes(CStringArray& codes);

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    // 44105 (invariant 2).
    void OnClearValues();

    CDaoDatabase* m_pDatabase = nullptr;
    CGzDwRecordArray m_records;
    CString m_strMonth;
    CString m_strFormat;
    BOOL m_bChoosing = FALSE;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Whether the operator may change departments (invariant 3).
    bool MayChange();
};
