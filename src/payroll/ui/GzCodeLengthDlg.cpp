/*
 * Offers the code lengths 1 to 6 in a combo whose index is the length minus one, and on OK hands
 * the choice to the employee records, whose answer decides whether the dialog closes.
 */
#include "payroll/ui/GzCodeLengthDlg.h"

#include "payroll/GzMenRecord.h"
#include "payroll/PayrollTables.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"

namespace {

constexpr int kLongestCode = 6;

}  // namespace

// The comma expression installs the resources before the base class constructor receives the
// template number.
CGzCodeLengthDlg::CGzCodeLengthDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_CODE_LENGTH), pParent), m_pDatabase(pDatabase) {}

void CGzCodeLengthDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_CODE_LENGTH, m_lengthCombo);
}

BOOL CGzCodeLengthDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_lengthCombo.SetExtendedUI(TRUE);
    for (int length = 1; length <= kLongestCode; ++length) {
        CString entry;
        entry.Format("%d", length);
        m_lengthCombo.AddString(entry);
    }
    const int current = CPayrollTables::GetEmployeeCodeLength(m_pDatabase);
    // Length 4 selects index 3. A stored length above 6 has no entry, so nothing is selected and
    // OK asks for a choice.
    m_lengthCombo.SetCurSel(current >= 1 && current <= kLongestCode ? current - 1 : -1);
    return TRUE;
}

BOOL CGzCodeLengthDlg::CanCloseOK() {
    const int selected = m_lengthCombo.GetCurSel();
    if (selected < 0) {
        AfxMessageBox("请选择代码长度!", MB_ICONERROR);
        return FALSE;
    }
    return CGzMenRecord::SetEmployeeCodeLength(m_pDatabase, selected + 1) ? TRUE : FALSE;
}
