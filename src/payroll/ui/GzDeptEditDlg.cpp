/*
 * Fills and checks the two fields of the department editor, while the base template supplies the
 * database, the new flag and the earlier record. OnInitDialog proposes or shows the values;
 * CanCloseOK builds a fresh record from the fields and lets Store decide whether the dialog may
 * close.
 */
#include "payroll/ui/GzDeptEditDlg.h"

#include "core/util/NumberFormat.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"

// The comma expression installs the dialog resources before the template number is passed to the
// base class.
CGzDeptEditDlg::CGzDeptEditDlg(CDaoDatabase* pDatabase, BOOL bNew, const CGzDwRecord& record, CWnd* pParent)
    : CGzRecordEditDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_DEPT_EDIT), pDatabase, bNew, record, pParent) {}

void CGzDeptEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_DEPT_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_GZ_DEPT_NAME, m_nameEdit);
}

BOOL CGzDeptEditDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    CString code = m_before.KNO;
    if (m_bNew) {
        SetWindowText("新增部门");
        try {
            // When this read fails the error is reported and the dialog still opens, with the code
            // of the record passed in.
            code = CGzDwRecord::NextCode(m_pDatabase);
        } catch (const CDaoException& e) {
            vx::payroll::ReportDatabaseError(e.GetDescription());
        }
    } else {
        SetWindowText("修改部门");
    }
    m_codeEdit.SetInputFormat("STRING DIGIT", 2, -1);
    m_codeEdit.LimitText(2);
    m_nameEdit.SetInputFormat("MDBSTRING", 40, -1);
    m_nameEdit.LimitText(40);
    m_codeEdit.SetWindowText(code);
    m_nameEdit.SetWindowText(m_before.NA);
    return TRUE;
}

BOOL CGzDeptEditDlg::CanCloseOK() {
    CString code = m_codeEdit.GetWindowText();
    code.Trim();
    const int number = TextToInt(code);
    if (number < 1 || number > 99) return Refuse("代码必须是 01～99之一!", vxres::IDC_GZ_DEPT_CODE);
    CGzDwRecord record;
    record.NA = m_nameEdit.GetWindowText();
    record.NA.TrimRight();
    if (record.NA.IsEmpty()) return Refuse("名称不能为空!", vxres::IDC_GZ_DEPT_NAME);
    // The number is written back in two digits, so a typed "7" is stored and shown as "07".
    FormatZeroPadded(number, code, 2, false);
    m_codeEdit.SetWindowText(code);
    record.KNO = code;
    return Store(record, vxres::IDC_GZ_DEPT_CODE);
}
