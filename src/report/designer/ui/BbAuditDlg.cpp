/*
 * Drives a CReportAudit from three buttons and mirrors its rows in a list control. OnInitDialog
 * opens the walk on the document's core; after that each run or next command moves the walk and
 * then calls ShowState, which rebuilds what is displayed from the walk alone. The dialog keeps no
 * audit results of its own.
 */
#include "report/designer/ui/BbAuditDlg.h"

#include "platform/win/DataExchange.h"
#include "report/designer/ui/QxbbDoc.h"
#include "res/ReportResources.h"

BEGIN_MESSAGE_MAP(CBbAuditDlg, CQxDlg)
    ON_COMMAND(vxres::IDC_REPORT_AUDIT_RUN, OnRun)
    ON_COMMAND(vxres::IDC_REPORT_AUDIT_NEXT, OnNextCell)
    ON_COMMAND(vxres::IDC_REPORT_AUDIT_PAUSE, OnPause)
END_MESSAGE_MAP()

CBbAuditDlg::CBbAuditDlg(CQxbbDoc* pDoc, CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_AUDIT), pParent), m_pDoc(pDoc) {}

void CBbAuditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_REPORT_AUDIT_LIST, m_list);
}

BOOL CBbAuditDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_strName = m_pDoc->GetReference();
    SetWindowText("报表审核：" + m_strName);
    CheckDlgButton(vxres::IDC_REPORT_AUDIT_PAUSE, BST_UNCHECKED);
    m_list.InsertColumn(0, "单元格", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "说明", LVCFMT_LEFT, 200);
    m_list.InsertColumn(2, "结果", LVCFMT_LEFT, 70);
    m_list.InsertColumn(3, "审核公式", LVCFMT_LEFT, 200);
    m_walk.Open(m_pDoc->m_core, m_strName);
    m_walk.m_bPause = false;
    ShowState();
    return TRUE;
}

void CBbAuditDlg::ShowState() {
    // The walk keeps one row per audited cell, replaced in place when a cell is audited again.
    const auto& rows = m_walk.m_rows;
    // Surplus items go from the end, so the indexes of those still to be deleted do not shift.
    for (int i = m_list.GetItemCount(); i > static_cast<int>(rows.size()); --i) m_list.DeleteItem(i - 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int item = static_cast<int>(i);
        // Item i shows row i: an item is inserted only where the list is still too short, and the
        // others are overwritten.
        if (item >= m_list.GetItemCount()) m_list.InsertItem(item, rows[i].cell);
        else m_list.SetItemText(item, 0, rows[i].cell);
        m_list.SetItemText(item, 1, rows[i].note);
        m_list.SetItemText(item, 2, rows[i].result);
        m_list.SetItemText(item, 3, rows[i].formula);
    }
    // The last command's row is selected and scrolled into view; -1 means its last cell listed
    // none, and the selection is left as it was.
    if (m_walk.m_nLastRow >= 0 && m_walk.m_nLastRow < m_list.GetItemCount()) {
        m_list.SetItemState(m_walk.m_nLastRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(m_walk.m_nLastRow, FALSE);
    }
    SetDlgItemText(vxres::IDC_REPORT_AUDIT_AREA, m_walk.GetAreaText());
    SetDlgItemText(vxres::IDC_REPORT_AUDIT_RUN, m_walk.GetRunCaption());
    GetDlgItem(vxres::IDC_REPORT_AUDIT_NEXT)->EnableWindow(m_walk.HasCurrent());
}

void CBbAuditDlg::OnRun() {
    // Once the walk is over the same button confirms, matching the caption that GetRunCaption then
    // gives.
    if (!m_walk.HasCurrent()) {
        EndDialog(IDOK);
        return;
    }
    m_walk.Run();
    ShowState();
}

void CBbAuditDlg::OnNextCell() {
    if (!m_walk.HasCurrent()) return;
    m_walk.Next();
    ShowState();
}

void CBbAuditDlg::OnPause() {
    m_walk.m_bPause = !m_walk.m_bPause;
    CheckDlgButton(vxres::IDC_REPORT_AUDIT_PAUSE, m_walk.m_bPause ? BST_CHECKED : BST_UNCHECKED);
}
