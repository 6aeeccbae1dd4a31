/*
 * Asks for departments, a pay sheet format and a month, and accepts them only when they lead to a
 * sheet with employees. OnInitDialog fills the controls from the caller's presets, and each closed
 * combo passes its choice on to the department list. CanCloseOK checks the selections first, then
 * queries the database, and may have OfferCopy fill an empty month in between. The public result
 * members change only after every check has passed, so a refused OK leaves the presets as they
 * were.
 */
#include "payroll/ui/GzSelectDeptMonthDlg.h"

#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollSession.h"
#include "payroll/ui/PayrollListSupport.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"
#include "res/PayrollResources.h"

using namespace vx::payroll;

BEGIN_MESSAGE_MAP(CGzSelectDeptMonthDlg, CQxDlg)
    ON_CBN_CLOSEUP(vxres::IDC_GZ_SELECT_MONTH, OnMonthChosen)
    ON_CBN_CLOSEUP(vxres::IDC_GZ_SELECT_FORMAT, OnFormatChosen)
END_MESSAGE_MAP()

CGzSelectDeptMonthDlg::CGzSelectDeptMonthDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_SELECT_DEPT_MONTH), pParent),
      m_pDatabase(pDatabase) {
    m_bEnterMovesFocus = FALSE;
    m_deptList.m_pDatabase = pDatabase;
    m_deptList.m_bChoosing = TRUE;
}

// Binds the control members to their windows; OnInitDialog relies on this when it fills them after
// the base call.
void CGzSelectDeptMonthDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_SELECT_DEPTS, m_deptList);
    DDX_Control(pDX, vxres::IDC_GZ_SELECT_MONTH, m_monthCombo);
    DDX_Control(pDX, vxres::IDC_GZ_SELECT_FORMAT, m_formatCombo);
}

BOOL CGzSelectDeptMonthDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_monthCombo.SetExtendedUI(TRUE);
    for (int month = 1; month <= 12; ++month) {
        CString entry;
        entry.Format(month < 10 ? "0%d" : "%2d", month);
        m_monthCombo.AddString(entry);
    }
    // An empty or unreadable preset gives 0, which leaves the combo without a selection; "03"
    // gives 3 and selects index 2.
    const int month = atoi(m_strMonth);
    m_monthCombo.SetCurSel(month >= 1 && month <= 12 ? month - 1 : -1);
    PrepareList(m_deptList, {{"序号", 50}, {"名称", 270}});
    try {
        CStringArray formats;
        CGzFmtRecord::ComboTexts(m_pDatabase, formats);
        for (INT_PTR i = 0; i < formats.GetSize(); ++i) {
            m_formatCombo.AddString(formats[i]);
            // The blank after the code makes the match exact: preset "1" finds an entry starting
            // "1 " but not one starting "10 ".
            if (!m_strFormat.IsEmpty() && formats[i].Left(m_strFormat.GetLength() + 1) == m_strFormat + " ")
                m_formatCombo.SetCurSel(static_cast<int>(i));
        }
        m_deptList.Reload();
        SelectOnlyCodes(&m_deptList, m_departments);
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    // Selecting by SetCurSel sends no close-up notification, so the preset month and format are
    // handed to the list here, also after a failed read.
    OnMonthChosen();
    OnFormatChosen();
    return TRUE;
}

void CGzSelectDeptMonthDlg::OnMonthChosen() {
    CString month;
    const int chosen = m_monthCombo.GetCurSel();
    if (chosen >= 0) month.Format("%02d", chosen + 1);
    m_deptList.m_strMonth = month;
}

void CGzSelectDeptMonthDlg::OnFormatChosen() { m_deptList.m_strFormat = ChosenText(m_formatCombo).Left(1); }

BOOL CGzSelectDeptMonthDlg::Refuse(const char* text, CWnd* pFocus) {
    AfxMessageBox(text, MB_ICONERROR);
    if (pFocus) GotoDlgCtrl(pFocus);
    return FALSE;
}

BOOL CGzSelectDeptMonthDlg::OfferCopy(const CString& month) {
    if (QueryLong(m_pDatabase, "Select Count(*) From GzMen Where TT=" + SqlQuote(month)) > 0) return TRUE;
    // Only the first two characters of the key, the month, are used. With no earlier month there
    // is nothing to copy, and TRUE lets the employee check in CanCloseOK refuse instead.
    const CString latest = CGzMenRecord::LatestMonthKey(m_pDatabase).Left(2);
    if (latest.IsEmpty()) return TRUE;
    CString question;
    question.Format("%s月的员工表尚未生成，需要从%s月份复制工资信息吗？", month.GetString(), latest.GetString());
    if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES) return FALSE;
    CWaitCursor wait;
    // A refusal (no right) has been told; the month stays empty and the check below says so.
    CopyMonth(m_pDatabase, latest, month, kEditSheetRight, true);
    return TRUE;
}

BOOL CGzSelectDeptMonthDlg::CanCloseOK() {
    CStringArray departments;
    m_deptList.GetSelectedCodes(departments);
    if (departments.GetSize() == 0) return Refuse("没有选择部门!", &m_deptList);
    if (!m_bSeveral && departments.GetSize() > 1) return Refuse("只能选择一个部门!", &m_deptList);
    const CString format = ChosenText(m_formatCombo).Left(1);
    if (format.IsEmpty()) return Refuse("请选择工资表格式!", &m_formatCombo);
    const int chosen = m_monthCombo.GetCurSel();
    if (chosen < 0) return Refuse("请选择月份!", &m_monthCombo);
    CString month;
    month.Format("%02d", chosen + 1);
    try {
        // A declined copy returns without a further message, since the operator has just answered
        // the question.
        if (m_bEditForm && !OfferCopy(month)) return FALSE;
        bool found = false;
        // One department with employees is enough; the search stops there, and others in the
        // selection may have none. It runs after OfferCopy so that freshly copied employees count.
        for (INT_PTR i = 0; i < departments.GetSize() && !found; ++i)
            found = CGzValRecord::CountEmployees(m_pDatabase, month, departments[i], format) > 0;
        if (!found) return Refuse("被选部门无此格式的工资表！", nullptr);
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
        return FALSE;
    }
    m_strMonth = month;
    m_strFormat = format;
    m_departments.RemoveAll();
    m_departments.Append(departments);
    return TRUE;
}
