/*
 * Collects a month, a format and departments for the payroll summary and hands them back only when
 * all three are chosen. The constructor's comma expression installs the payroll dialog resources
 * before the base class gets the template id. While the dialog is open, the month and format
 * handlers pass each new choice to the department list, whose own commands work on them.
 * CanCloseOK then reads the controls afresh and fills the result members.
 */
#include "payroll/ui/GzSumDlg.h"

#include "payroll/GzFmtRecord.h"
#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/PayrollResources.h"
#include "ui/ListOperations.h"

using namespace vx::payroll;

BEGIN_MESSAGE_MAP(CGzSumDlg, CQxDlg)
    ON_CBN_CLOSEUP(vxres::IDC_GZ_SUM_FORMAT, OnFormatChosen)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_GZ_SUM_MONTHS, OnMonthChanged)
END_MESSAGE_MAP()

CGzSumDlg::CGzSumDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_SUM), pParent), m_pDatabase(pDatabase) {
    m_bEnterMovesFocus = FALSE;
    m_monthList.m_pDatabase = pDatabase;
    m_deptList.m_pDatabase = pDatabase;
    m_deptList.m_bChoosing = TRUE;
}

void CGzSumDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_SUM_MONTHS, m_monthList);
    DDX_Control(pDX, vxres::IDC_GZ_SUM_FORMAT, m_formatCombo);
    DDX_Control(pDX, vxres::IDC_GZ_SUM_DEPTS, m_deptList);
}

BOOL CGzSumDlg::OnInitDialog() {
    // Goes first: the controls must be attached to their members before the lists and the combo
    // are used.
    CQxDlg::OnInitDialog();
    m_formatCombo.SetExtendedUI(TRUE);
    PrepareList(m_monthList, {{"月份", 60}});
    PrepareList(m_deptList, {{"序号", 50}, {"名称", 200}});
    try {
        CStringArray formats;
        CGzFmtRecord::ComboTexts(m_pDatabase, formats);
        for (INT_PTR i = 0; i < formats.GetSize(); ++i) {
            m_formatCombo.AddString(formats[i]);
            // The preset is compared with the start of each entry, as a format is known by its
            // entry's first character.
            if (!m_strFormat.IsEmpty() && formats[i].Left(m_strFormat.GetLength()) == m_strFormat)
                m_formatCombo.SetCurSel(static_cast<int>(i));
        }
        // Each list is filled before its preset is selected, because the selection looks for the
        // texts in existing rows.
        m_monthList.Reload();
        CStringArray month;
        month.Add(m_strMonth);
        SelectOnlyCodes(&m_monthList, month);
        m_deptList.Reload();
        SelectOnlyCodes(&m_deptList, m_departments);
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    // Gives the department list its month and format before the user has changed either; from then
    // on the two handlers keep them current.
    m_deptList.m_strMonth = m_strMonth;
    OnFormatChosen();
    return TRUE;
}

void CGzSumDlg::OnFormatChosen() { m_deptList.m_strFormat = ChosenText(m_formatCombo).Left(1); }

// Empty for several selected months as well as for none, so callers need only one test.
CString CGzSumDlg::SelectedMonth() {
    if (m_monthList.GetSelectedCount() != 1) return CString();
    const int row = GetFirstSelectedItem(&m_monthList);
    return row >= 0 ? m_monthList.GetItemText(row, 0) : CString();
}

void CGzSumDlg::OnMonthChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Passes only changes of the selected bit. A row that goes from selected (2) to selected and
    // focused (3) gives 3 ^ 2 = 1, which lacks that bit, so a mere focus move is ignored.
    if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
    m_deptList.m_strMonth = SelectedMonth();
}

BOOL CGzSumDlg::CanCloseOK() {
    const CString month = SelectedMonth();
    if (month.IsEmpty()) {
        AfxMessageBox("请选择要汇总数据的月份！", MB_OK);
        GotoDlgCtrl(&m_monthList);
        return FALSE;
    }
    const CString format = ChosenText(m_formatCombo).Left(1);
    if (format.IsEmpty()) {
        AfxMessageBox("请选择要汇总数据的表格式！", MB_OK);
        GotoDlgCtrl(&m_formatCombo);
        return FALSE;
    }
    CStringArray departments;
    m_deptList.GetSelectedCodes(departments);
    if (departments.GetSize() == 0) {
        AfxMessageBox("请选择参与数据汇总的部门！", MB_OK);
        GotoDlgCtrl(&m_deptList);
        return FALSE;
    }
    // Written only after all three checks, so a refused OK leaves the caller's presets untouched.
    m_strMonth = month;
    m_strFormat = format;
    m_departments.RemoveAll();
    m_departments.Append(departments);
    return TRUE;
}
