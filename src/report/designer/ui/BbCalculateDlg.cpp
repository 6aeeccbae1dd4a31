/*
 * Puts a CReportCalculation behind three buttons and shows its current cell. Each run or next
 * command moves the walk first and then calls ShowState, which reads all the displayed texts back
 * from it. Results and corrected formulas stay in the walk, where the caller can fetch them after
 * the dialog closes.
 */
#include "report/designer/ui/BbCalculateDlg.h"

#include "report/designer/ui/QxbbDoc.h"
#include "res/ReportResources.h"

BEGIN_MESSAGE_MAP(CBbCalculateDlg, CQxDlg)
    ON_COMMAND(vxres::IDC_REPORT_CALC_RUN, OnRun)
    ON_COMMAND(vxres::IDC_REPORT_CALC_NEXT, OnNextCell)
    ON_COMMAND(vxres::IDC_REPORT_CALC_PAUSE, OnPause)
END_MESSAGE_MAP()

CBbCalculateDlg::CBbCalculateDlg(CQxbbDoc* pDoc, CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_CALCULATE), pParent), m_pDoc(pDoc) {}

BOOL CBbCalculateDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_strName = m_pDoc->GetReference();
    SetWindowText("报表计算：" + m_strName);
    m_walk.Open(m_pDoc->m_core, m_strName);
    m_walk.m_bPause = false;
    CheckDlgButton(vxres::IDC_REPORT_CALC_PAUSE, BST_UNCHECKED);
    ShowState();
    return TRUE;
}

void CBbCalculateDlg::ShowState() {
    const bool running = m_walk.HasCurrent();
    SetDlgItemText(vxres::IDC_REPORT_CALC_CELL, running ? m_walk.GetCellName() : CString());
    SetDlgItemText(vxres::IDC_REPORT_CALC_FORMULA, m_walk.m_strFormula);
    SetDlgItemText(vxres::IDC_REPORT_CALC_HINT, m_walk.m_strHint);
    SetDlgItemText(vxres::IDC_REPORT_CALC_RESULT, m_walk.m_strResult);
    SetDlgItemText(vxres::IDC_REPORT_CALC_AREA, m_walk.GetAreaText());
    SetDlgItemText(vxres::IDC_REPORT_CALC_RUN, m_walk.GetRunCaption());
    GetDlgItem(vxres::IDC_REPORT_CALC_NEXT)->EnableWindow(running);
    // With no cell left the formula box still shows the last formula but can no longer be edited.
    GetDlgItem(vxres::IDC_REPORT_CALC_FORMULA)->EnableWindow(running);
}

void CBbCalculateDlg::OnRun() {
    if (!m_walk.HasCurrent()) {
        EndDialog(IDOK);
        return;
    }
    // The box is read before the walk moves, so its text belongs to the cell that is still
    // current.
    m_walk.Run(GetDlgItem(vxres::IDC_REPORT_CALC_FORMULA)->GetWindowText());
    ShowState();
}

void CBbCalculateDlg::OnNextCell() {
    if (!m_walk.HasCurrent()) return;
    // The formula box is not read here; an edited formula is taken over only through OnRun.
    m_walk.Next();
    ShowState();
}

void CBbCalculateDlg::OnPause() {
    m_walk.m_bPause = !m_walk.m_bPause;
    CheckDlgButton(vxres::IDC_REPORT_CALC_PAUSE, m_walk.m_bPause ? BST_CHECKED : BST_UNCHECKED);
}
