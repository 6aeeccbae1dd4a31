/*
 * Lets the user enter or change one employee and stores the record itself before the dialog
 * closes. The constructor keeps a copy of the given record, OnInitDialog shows it, and CanCloseOK
 * builds a new record from the controls and inserts it or modifies the old one. GetRecord
 * therefore has the stored employee only after the dialog ended with OK. Database errors are
 * reported inside the dialog and do not reach the caller from these methods.
 */
#include "payroll/ui/GzEmployeeEditDlg.h"

#include "core/util/NumberFormat.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"

// The comma expression installs the payroll dialog resources before the base class receives the
// template number, which must be known by then. The record is copied, so a caller may change its
// own while the dialog is open.
CGzEmployeeEditDlg::CGzEmployeeEditDlg(CDaoDatabase* pDatabase, BOOL bNew, int nCodeLength,
                                       const CGzMenRecord& record, CWnd* pParent)
    : CQxEditDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_EMPLOYEE_EDIT), pParent),
      m_pDatabase(pDatabase),
      m_bNew(bNew),
      m_nCodeLength(nCodeLength),
      m_before(record) {}

void CGzEmployeeEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_EMPLOYEE_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_GZ_EMPLOYEE_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_GZ_EMPLOYEE_BANK, m_bankEdit);
    DDX_Control(pDX, vxres::IDC_GZ_EMPLOYEE_DEPT, m_deptCombo);
    DDX_Control(pDX, vxres::IDC_GZ_EMPLOYEE_FORMAT, m_formatCombo);
}

// Compares the first width bytes of each entry with the whole code, so the code must have its full
// width: "01" finds an entry starting with "01", "1" does not. The old selection is cleared first,
// so an empty or unknown code leaves nothing selected.
void CGzEmployeeEditDlg::SelectByCode(CComboBox& combo, const CString& code, int width) {
    combo.SetCurSel(-1);
    if (code.IsEmpty()) return;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString entry;
        combo.GetLBText(i, entry);
        if (entry.Left(width) == code) {
            combo.SetCurSel(i);
            return;
        }
    }
}

BOOL CGzEmployeeEditDlg::OnInitDialog() {
    // Runs first because the lines below use the control members, which DoDataExchange binds to
    // the window.
    CQxEditDlg::OnInitDialog();
    CString code = m_before.KNO;
    try {
        CStringArray texts;
        CGzDwRecord::ComboTexts(m_pDatabase, texts);
        for (INT_PTR i = 0; i < texts.GetSize(); ++i) m_deptCombo.AddString(texts[i]);
        texts.RemoveAll();
        CGzFmtRecord::ComboTexts(m_pDatabase, texts);
        for (INT_PTR i = 0; i < texts.GetSize(); ++i) m_formatCombo.AddString(texts[i]);
        // Replaces the code of the copied record, so in new mode department and format come from
        // that record but the code does not. If the database fails before this, the error is
        // reported and the dialog opens with the record's own code.
        if (m_bNew) code = CGzMenRecord::NextCode(m_pDatabase, m_nCodeLength);
    } catch (const CDaoException& e) {
        vx::payroll::ReportDatabaseError(e.GetDescription());
    }
    SetWindowText(m_bNew ? "新增员工" : "修改员工");
    m_codeEdit.SetInputFormat("STRING DIGIT", m_nCodeLength, -1);
    m_codeEdit.LimitText(static_cast<UINT>(m_nCodeLength));
    m_nameEdit.SetInputFormat("MDBSTRING", 20, -1);
    m_nameEdit.LimitText(20);
    m_bankEdit.SetInputFormat("MDBSTRING", 30, -1);
    m_bankEdit.LimitText(30);
    m_codeEdit.SetWindowText(code);
    m_nameEdit.SetWindowText(m_before.NA);
    m_bankEdit.SetWindowText(m_before.BANK);
    // Selection works on the entries added above, so it must follow the filling of both combos.
    SelectByCode(m_deptCombo, m_before.DW, 2);
    SelectByCode(m_formatCombo, m_before.Fmt, 1);
    return TRUE;
}

// Always returns FALSE, so CanCloseOK can show the message, move the focus and keep the dialog
// open in one statement.
BOOL CGzEmployeeEditDlg::Refuse(const char* text, UINT nField) {
    AfxMessageBox(text, MB_ICONERROR);
    GotoDlgCtrl(GetDlgItem(static_cast<int>(nField)));
    return FALSE;
}

BOOL CGzEmployeeEditDlg::CanCloseOK() {
    CString code = m_codeEdit.GetWindowText();
    code.Trim();
    const int number = TextToInt(code);
    if (code.IsEmpty() || number < 1) return Refuse("代码不能为空或小于1!", vxres::IDC_GZ_EMPLOYEE_CODE);
    CGzMenRecord record;
    record.NA = m_nameEdit.GetWindowText();
    record.NA.TrimRight();
    if (record.NA.IsEmpty()) return Refuse("姓名不能为空!", vxres::IDC_GZ_EMPLOYEE_NAME);
    // Pads the number to the code length, so "7" becomes "0007" at length 4. This happens after
    // the name check: a missing name leaves the code as typed, a missing format or department
    // already shows it padded.
    FormatZeroPadded(number, code, m_nCodeLength, false);
    m_codeEdit.SetWindowText(code);
    const CString format = vx::payroll::ChosenText(m_formatCombo);
    if (format.IsEmpty()) return Refuse("未选择工资表格式!", vxres::IDC_GZ_EMPLOYEE_FORMAT);
    const CString department = vx::payroll::ChosenText(m_deptCombo);
    if (department.IsEmpty()) return Refuse("未选择部门!", vxres::IDC_GZ_EMPLOYEE_DEPT);
    record.KNO = code;
    record.BANK = m_bankEdit.GetWindowText();
    // The combo entries begin with their codes, two bytes for the department and one for the
    // format, the same widths SelectByCode uses in OnInitDialog.
    record.DW = department.Left(2);
    record.Fmt = format.Left(1);
    // The month has no control here and is carried over from the record the dialog was opened
    // with.
    record.TT = m_before.TT;
    // Starts as false so that an exception takes the same way out as a refused store: focus on the
    // code, dialog still open.
    bool stored = false;
    try {
        stored = m_bNew ? record.Insert(m_pDatabase) : record.Modify(m_pDatabase, m_before);
    } catch (const CDaoException& e) {
        vx::payroll::ReportDatabaseError(e.GetDescription());
    }
    if (!stored) {
        GotoDlgCtrl(GetDlgItem(static_cast<int>(vxres::IDC_GZ_EMPLOYEE_CODE)));
        return FALSE;
    }
    m_result = record;
    return TRUE;
}
