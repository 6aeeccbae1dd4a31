/*
 * Asks for a password and lets the dialog close with OK only on an exact match. Data exchange
 * moves the edit's text into m_strTyped, and CanCloseOK compares that member with the stored
 * password, so m_strTyped must be current when the check runs.
 */
#include "report/designer/ui/BbPasswordDlg.h"

#include "platform/win/DataExchange.h"
#include "res/ReportResources.h"

CBbPasswordDlg::CBbPasswordDlg(const CString& reportName, const CString& password, CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_PASSWORD), pParent),
      m_strPrompt("“" + reportName + "”有密码保护"),
      m_strPassword(password) {}

void CBbPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_REPORT_PASSWORD, m_passwordEdit);
    DDX_Text(pDX, vxres::IDC_REPORT_PASSWORD, m_strTyped);
}

BOOL CBbPasswordDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    SetDlgItemText(vxres::IDC_REPORT_PASSWORD_PROMPT, m_strPrompt);
    m_passwordEdit.SetInputFormat("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
                                  kMaxLength, -1);
    m_passwordEdit.LimitText(kMaxLength);
    return TRUE;
}

BOOL CBbPasswordDlg::CanCloseOK() {
    const char* message = nullptr;
    // The empty case is tested first, so an empty stored password cannot be matched by typing
    // nothing.
    if (m_strTyped.IsEmpty()) message = "请输入密码以进行验证。密码应区分大小写字母。";
    else if (m_strTyped != m_strPassword) message = "输入的密码不正确。密码应区分大小写字母。";
    if (!message) return TRUE;
    MessageBox(message, "Vexlor软件", MB_OK | MB_ICONERROR);
    GotoDlgCtrl(&m_passwordEdit);
    return FALSE;
}
