/*
 * Lets the user pick a department and then some of its employees. OnInitDialog fills the combo,
 * chooses an entry and calls TakeDepartment, which loads the department's record and its
 * employees; OnDeptChosen takes the same path whenever the combo closes. CanCloseOK copies the
 * selected records into m_employees, where the caller finds them beside m_department.
 */
#include "payroll/ui/GzOpenAnnualDlg.h"

#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"

using namespace vx::payroll;

BEGIN_MESSAGE_MAP(CGzOpenAnnualDlg, CQxDlg)
    ON_CBN_CLOSEUP(vxres::IDC_GZ_ANNUAL_DEPT, OnDeptChosen)
END_MESSAGE_MAP()

CGzOpenAnnualDlg::CGzOpenAnnualDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_OPEN_ANNUAL), pParent), m_pDatabase(pDatabase) {
    m_employeeList.m_pDatabase = pDatabase;
}

void CGzOpenAnnualDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_ANNUAL_DEPT, m_deptCombo);
    DDX_Control(pDX, vxres::IDC_GZ_ANNUAL_EMPLOYEES, m_employeeList);
}

BOOL CGzOpenAnnualDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_deptCombo.SetExtendedUI(TRUE);
    PrepareList(m_employeeList, {{"姓名", 80}});
    CGzDwRecordArray departments;
    try {
        CGzDwRecord::LoadList(m_pDatabase, departments);
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    // A failed load that leaves the array empty ends here too, after its own error message.
    if (departments.GetSize() == 0) {
        AfxMessageBox("未定义部门！", MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    for (INT_PTR i = 0; i < departments.GetSize(); ++i)
        m_deptCombo.AddString("(" + departments[i].KNO + ")" + departments[i].NA);
    int chosen = 0;
    // The entries are read back from the combo instead of using positions in departments, because
    // a sorting combo may place them in another order.
    for (int i = 0; i < m_deptCombo.GetCount(); ++i) {
        CString entry;
        m_deptCombo.GetLBText(i, entry);
        // The two characters after the opening bracket are the code: an entry that starts with
        // (03) gives 03. Without a match chosen stays 0, the first entry.
        if (!m_strPresetCode.IsEmpty() && entry.Mid(1, 2) == m_strPresetCode) chosen = i;
    }
    m_deptCombo.SetCurSel(chosen);
    // Forced, so the employees are read at the start whatever m_department already holds.
    TakeDepartment(true);
    return TRUE;
}

void CGzOpenAnnualDlg::OnDeptChosen() { TakeDepartment(false); }

void CGzOpenAnnualDlg::TakeDepartment(bool force) {
    const CString code = ChosenText(m_deptCombo).Mid(1, 2);
    CGzDwRecord department;
    try {
        // A code that is no longer found gives a cleared record, so no half-filled department is
        // used further on.
        if (!code.IsEmpty() && !department.Load(m_pDatabase, code)) department.Clear();
        // Closing the combo on the same department stops here, which keeps the rows the user has
        // already selected.
        if (!force && department == m_department) return;
        m_department = department;
        m_employeeList.Reload(m_department.KNO);
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
}

BOOL CGzOpenAnnualDlg::CanCloseOK() {
    CUIntArray rows;
    m_employeeList.GetSelectedIndexes(rows);
    if (rows.GetSize() == 0) {
        AfxMessageBox("未选择员工！", MB_ICONERROR);
        GotoDlgCtrl(&m_employeeList);
        return FALSE;
    }
    // Emptied first, so the result holds only the present selection.
    m_employees.RemoveAll();
    // A row without a record behind it is left out instead of reading past the end of m_records.
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        if (static_cast<int>(rows[i]) < m_employeeList.m_records.GetSize())
            m_employees.Add(m_employeeList.m_records[rows[i]]);
    return TRUE;
}
