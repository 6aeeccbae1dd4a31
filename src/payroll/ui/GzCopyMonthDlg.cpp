/*
 * Lets the user choose a source and a target month, asks before an occupied target is replaced,
 * and passes both to CopyMonth. The source combo doubles as the dialog's record of which months
 * hold employees: it is filled at opening, searched to decide whether to ask, and extended after a
 * copy that brought something over. The copy button and OK take the same path through OnCopy.
 */
#include "payroll/ui/GzCopyMonthDlg.h"

#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollSession.h"
#include "platform/base/StringArray.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"
#include "res/PayrollResources.h"
#include "ui/QxWaitDlg.h"

BEGIN_MESSAGE_MAP(CGzCopyMonthDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_GZ_COPY, OnCopy)
    ON_BN_CLICKED(vxres::IDC_GZ_COPY_CLOSE, OnClose)
END_MESSAGE_MAP()

CGzCopyMonthDlg::CGzCopyMonthDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_COPY_MONTH), pParent), m_pDatabase(pDatabase) {
    m_bEnterMovesFocus = FALSE;
}

void CGzCopyMonthDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_COPY_SOURCE, m_sourceCombo);
    DDX_Control(pDX, vxres::IDC_GZ_COPY_TARGET, m_targetCombo);
}

BOOL CGzCopyMonthDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_sourceCombo.SetExtendedUI(TRUE);
    m_targetCombo.SetExtendedUI(TRUE);
    for (int month = 1; month <= 12; ++month) {
        CString entry;
        entry.Format("%02d", month);
        m_targetCombo.AddString(entry);
    }
    CStringArray months;
    CGzMenRecord::LoadMonths(m_pDatabase, months);
    // Without this exit the index of the latest month below would be -1.
    if (months.GetSize() == 0) {
        AfxMessageBox("无任何数据可复制！");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    for (INT_PTR i = 0; i < months.GetSize(); ++i) m_sourceCombo.AddString(months[i]);
    // The last element is taken as the latest month, so the selection depends on LoadMonths
    // returning them in ascending order.
    const int latest = static_cast<int>(months.GetSize()) - 1;
    m_sourceCombo.SetCurSel(latest);
    // The month after the latest, December itself after December.
    int target = atoi(months[latest]);
    // Text that atoi cannot read gives 0 and is raised to 1, which keeps the index below within
    // the twelve entries.
    if (target < 1) target = 1;
    if (target > 12) target = 12;
    // Index and month differ by one: after "05" target is 5, and index 5 is the entry "06".
    m_targetCombo.SetCurSel(target < 12 ? target : 11);
    return TRUE;
}

BOOL CGzCopyMonthDlg::CanCloseOK() {
    OnCopy();
    return FALSE;
}

void CGzCopyMonthDlg::OnClose() { EndDialog(IDCANCEL); }

CString CGzCopyMonthDlg::Selected(CComboBox& combo) {
    CString text;
    const int selected = combo.GetCurSel();
    if (selected >= 0) combo.GetLBText(selected, text);
    return text;
}

// Two-digit texts compare in month order, so "04" goes between "03" and "05". A later copy to the
// same month then finds the entry and asks first.
void CGzCopyMonthDlg::AddSourceMonth(const CString& month) {
    const int count = m_sourceCombo.GetCount();
    int at = 0;
    for (; at < count; ++at) {
        CString entry;
        m_sourceCombo.GetLBText(at, entry);
        if (entry == month) return;
        if (entry > month) break;
    }
    m_sourceCombo.InsertString(at, month);
}

void CGzCopyMonthDlg::OnCopy() {
    const CString source = Selected(m_sourceCombo);
    if (source.IsEmpty()) {
        AfxMessageBox("请选择从哪个月进行复制数据！");
        GotoDlgCtrl(&m_sourceCombo);
        return;
    }
    const CString target = Selected(m_targetCombo);
    if (target.IsEmpty()) {
        AfxMessageBox("请选择复制数据到哪个月！");
        GotoDlgCtrl(&m_targetCombo);
        return;
    }
    if (source == target) {
        AfxMessageBox("同月数据无需复制！");
        GotoDlgCtrl(&m_targetCombo);
        return;
    }
    if (m_sourceCombo.FindStringExact(-1, target) >= 0) {
        CString question;
        question.Format("    目标月份 %s 已有工资信息，若坚持复制，\r\n则系统自动删除这些信息。\r\n\r\n坚持复制吗？",
                        static_cast<const char*>(target));
        if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
    }
    int copied = -1;
    {
        // The enclosing block ends the wait cursor and the wait dialog before the completion
        // message appears.
        CWaitCursor wait;
        CQxWaitDlg waitDlg;
        copied = CopyMonth(m_pDatabase, source, target, vx::payroll::kCopyMonthRight);
    }
    // A refusal has been shown after the transaction ended.
    if (copied < 0) return;
    // Zero means nothing was copied, so the month is not added as a source; the completion message
    // appears all the same.
    if (copied > 0) AddSourceMonth(target);
    AfxMessageBox("复制完毕！");
}
