#pragma once
// CGzOpenAnnualDlg: the department and the employees whose annual sheets open
// (template 951, "打开个人年度工资表"). The caller presets the department code
// and reads the department and the chosen employees after OK.
//
//  1. The department combo lists "(code)name"; a file without departments
//     says "未定义部门！" and the dialog ends at once, cancelled. It opens on
//     the preset department, else the first.
//  2. The employee list shows every employee who worked in the department in
//     any month, once, by name.
//  3. OK needs a chosen employee ("未选择员工！", focus on the list); the
//     employees are then the selected rows, in list order.

#include "payroll/GzDwRecord.h"
#include "payroll/ui/GzAnnualEmployeeList.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CGzOpenAnnualDlg : public CQxDlg {
public:
    explicit CGzOpenAnnualDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    // The department chosen (combo closed).
    void OnDeptChosen();

    CComboBox m_deptCombo;
    CGzAnnualEmployeeList m_employeeList;

    // Preset: the department code; after OK the department and the chosen employees.
    CString m_strPresetCode;
    CGzDwRecord m_department;
    CGzMenRecordArray m_employees;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    // Takes the department of the chosen entry and shows its employees when it is another.
    void TakeDepartment(bool force);

    CDaoDatabase* m_pDatabase;
};
