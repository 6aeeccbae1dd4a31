/*
 * Ties two combos and two lists together: month, format and department are copied into the
 * employee list, whose Reload reads the matching employees. The user's choices arrive through the
 * combo and list notifications; OnInitDialog and ShowEmployee set the combos themselves and must
 * therefore bring the lists' fields up to date too. The department list carries the same month and
 * format, because its clear command works on them.
 */
#include "payroll/ui/GzDeptEmployeeDlg.h"

#include "payroll/GzFmtRecord.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "res/PayrollResources.h"
#include "ui/ListOperations.h"

using namespace vx::payroll;

BEGIN_MESSAGE_MAP(CGzDeptEmployeeDlg, CQxDlg)
    ON_CBN_CLOSEUP(vxres::IDC_GZ_MONTH_COMBO, OnMonthChosen)
    ON_CBN_CLOSEUP(vxres::IDC_GZ_FORMAT_COMBO, OnFormatChosen)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_GZ_DEPT_LIST, OnDeptChanged)
END_MESSAGE_MAP()

CGzDeptEmployeeDlg::CGzDeptEmployeeDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_DEPT_EMPLOYEE), pParent), m_pDatabase(pDatabase) {
    m_bEnterMovesFocus = FALSE;
    // The lists read through these pointers, so they are set here, before OnInitDialog loads
    // anything. The employee list also reaches the department list and this dialog, both of which
    // live as long as it does.
    m_deptList.m_pDatabase = pDatabase;
    m_employeeList.m_pDatabase = pDatabase;
    m_employeeList.m_pDeptList = &m_deptList;
    m_employeeList.m_pDlg = this;
}

void CGzDeptEmployeeDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_MONTH_COMBO, m_monthCombo);
    DDX_Control(pDX, vxres::IDC_GZ_FORMAT_COMBO, m_formatCombo);
    DDX_Control(pDX, vxres::IDC_GZ_DEPT_LIST, m_deptList);
    DDX_Control(pDX, vxres::IDC_GZ_EMPLOYEE_LIST, m_employeeList);
}

bool CGzDeptEmployeeDlg::ChooseFormat(const CString& format) {
    for (int i = 0; i < m_formatCombo.GetCount(); ++i) {
        CString entry;
        m_formatCombo.GetLBText(i, entry);
        // The code is compared together with the space behind it, so that "1" finds "1 ..." but
        // not "10 ...".
        if (entry.Left(format.GetLength() + 1) == format + " ") {
            m_formatCombo.SetCurSel(i);
            return true;
        }
    }
    return false;
}

BOOL CGzDeptEmployeeDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_monthCombo.SetExtendedUI(TRUE);
    m_formatCombo.SetExtendedUI(TRUE);
    for (int month = 1; month <= 12; ++month) {
        CString entry;
        // The entries are "01" to "12", so the entry at position n is month n + 1. OnInitDialog
        // and OnMonthChosen both rely on that.
        entry.Format(month < 10 ? "0%d" : "%2d", month);
        m_monthCombo.AddString(entry);
    }
    PrepareList(m_deptList, {{"序号", 50}, {"名称", 150}});
    PrepareList(m_employeeList, {{"代码", 80}, {"姓名", 90}, {"银行账号", 120}});
    try {
        CStringArray formats;
        CGzFmtRecord::ComboTexts(m_pDatabase, formats);
        for (INT_PTR i = 0; i < formats.GetSize(); ++i) m_formatCombo.AddString(formats[i]);
        // Month (2), department (2) and format of the latest payroll.
        const CString latest = CGzMenRecord::LatestMonthKey(m_pDatabase);
        CString department;
        if (!latest.IsEmpty()) {
            // A key "03021" means month "03" at position 2, department "02" and format "1". A
            // format that is no longer in the combo gives way to the first entry.
            m_monthCombo.SetCurSel(atoi(latest.Left(2)) - 1);
            if (!ChooseFormat(latest.Mid(4))) m_formatCombo.SetCurSel(0);
            department = latest.Mid(2, 2);
        } else {
            m_monthCombo.SetCurSel(0);
            m_formatCombo.SetCurSel(0);
        }
        // Setting a combo's selection from code sends no close-up notification, so both handlers
        // are called by hand. This comes before the departments are selected, because that
        // selection reloads the employees with the month and format stored here.
        OnMonthChosen();
        OnFormatChosen();
        m_deptList.Reload();
        if (!department.IsEmpty() && m_deptList.GetItemCount() > 0) {
            m_deptList.SelectCode(department);
            // The department of the key may be missing from the list; then the first row is
            // selected instead.
            if (m_deptList.GetSelectedCount() == 0) SelectOnlyRow(&m_deptList, 0);
        } else {
            SelectOnlyRow(&m_deptList, 0);
        }
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    return TRUE;
}

void CGzDeptEmployeeDlg::ReloadEmployees() {
    try {
        m_employeeList.Reload();
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
}

void CGzDeptEmployeeDlg::OnMonthChosen() {
    CString month = "01";
    const int chosen = m_monthCombo.GetCurSel();
    if (chosen >= 0) month.Format("%02d", chosen + 1);
    // A combo also closes without a new choice; the unchanged month then costs no reading.
    if (month == m_employeeList.m_strMonth) return;
    m_employeeList.m_strMonth = month;
    m_deptList.m_strMonth = month;
    if (!m_employeeList.m_strFormat.IsEmpty() && !m_employeeList.m_strDept.IsEmpty()) ReloadEmployees();
}

void CGzDeptEmployeeDlg::OnFormatChosen() {
    // The first character of the entry is the format code; with nothing chosen it is empty and no
    // employees are read.
    const CString format = ChosenText(m_formatCombo).Left(1);
    if (format == m_employeeList.m_strFormat) return;
    m_employeeList.m_strFormat = format;
    m_deptList.m_strFormat = format;
    if (!format.IsEmpty() && !m_employeeList.m_strMonth.IsEmpty() && !m_employeeList.m_strDept.IsEmpty())
        ReloadEmployees();
}

void CGzDeptEmployeeDlg::OnDeptChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Only a change of the selected state counts. A row that merely gains the focus goes from
    // state 0 to LVIS_FOCUSED, the selected bit is the same in both, and the notification is
    // ignored.
    if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
    CString department;
    if (m_deptList.GetSelectedCount() == 1) {
        const int row = GetFirstSelectedItem(&m_deptList);
        // CGzDeptList::Reload empties m_records before it removes the rows, so a notification that
        // arrives meanwhile finds no record. The range check then leaves the department empty.
        if (row >= 0 && row < m_deptList.m_records.GetSize()) department = m_deptList.m_records[row].KNO;
    }
    m_employeeList.m_strDept = department;
    ReloadEmployees();
}

void CGzDeptEmployeeDlg::ShowEmployee(const CGzMenRecord& previous, const CGzMenRecord& employee) {
    if (employee.Fmt != previous.Fmt) ChooseFormat(employee.Fmt);
    // ChooseFormat only moves the combo and sends no notification, so the format is handed to both
    // lists here, before any reload uses it.
    m_employeeList.m_strFormat = employee.Fmt;
    m_deptList.m_strFormat = employee.Fmt;
    if (employee.DW != previous.DW || employee.DW != m_employeeList.m_strDept) {
        m_deptList.SelectCode(employee.DW);
        // The selection change has shown the department's employees; make sure of it.
        if (m_employeeList.m_strDept != employee.DW) {
            m_employeeList.m_strDept = employee.DW;
            ReloadEmployees();
        }
    }
    // When the department stayed the same, this is the reload that brings in the new or changed
    // employee. It has to come before SelectCode, which can only select a row already in the list.
    ReloadEmployees();
    m_employeeList.SelectCode(employee.KNO);
}

BOOL CGzDeptEmployeeDlg::CanCloseOK() {
    // The focus tells which list OK is meant for, also when CGzDeptList::OnOpen sent it. With the
    // focus elsewhere nothing happens.
    CWnd* focus = CWnd::GetFocus();
    const int id = focus ? focus->GetDlgCtrlID() : 0;
    if (id == static_cast<int>(vxres::IDC_GZ_DEPT_LIST)) m_deptList.OnModify();
    else if (id == static_cast<int>(vxres::IDC_GZ_EMPLOYEE_LIST)) m_employeeList.OnModify();
    return FALSE;
}
