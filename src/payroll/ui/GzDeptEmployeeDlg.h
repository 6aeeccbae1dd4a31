#pragma once
// CGzDeptEmployeeDlg: the payroll departments and the employees of each month
// (template 905, "工资部门员工表"): the department list (1001), the employee
// list (1002) of the chosen month (1003) and format (1004) and the selected
// department. Every change goes through the payroll records and is written
// to the operation log under module 6, operation 1.
//
//  1. It opens on the latest payroll: the latest month with employees, its
//     lowest department and that department's lowest format; without any
//     employee on month "01", the first format and department row 0.
//  2. The employee list follows the choices: a month or format chosen
//     (combo closed) reloads it when month, format and department are set;
//     exactly one selected department shows its employees, any other
//     selection none.
//  3. OK (Enter) never closes the dialog: it modifies the selected entry of
//     the list that has the focus. Cancel or the close box ends it.

#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzEmployeeList.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CGzDeptEmployeeDlg : public CQxDlg {
public:
    explicit CGzDeptEmployeeDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    // The month and the format chosen (combos closed; invariant 2).
    void OnMonthChosen();
    void OnFormatChosen();
    // Shows an employee after it was added or changed: its format chosen, its
    // department selected, its row selected.
    void ShowEmployee(const CGzMenRecord& previous, const CGzMenRecord& employee);

    CComboBox m_monthCombo;
    CComboBox m_formatCombo;
    CGzDeptList m_deptList;
    CGzEmployeeList m_employeeList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnDeptChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ReloadEmployees();
    // Selects the format entry of the code; false when there is none.
    bool ChooseFormat(const CString& format);

    CDaoDatabase* m_pDatabase;
};
