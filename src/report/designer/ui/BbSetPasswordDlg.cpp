/*
 * Lets the user edit a report's two passwords, working on copies so that the old values stay
 * available for comparison. The constructor seeds the new strings from the old ones, the data
 * exchange shows them in the edits and UpdateData brings them back when the user confirms.
 * OnConfirm then settles each case in turn, and its order matters because later tests rely on the
 * earlier ones.
 */
#include "report/designer/ui/BbSetPasswordDlg.h"

#include "platform/win/DataExchange.h"
#include "report/designer/ui/BbConfirmPasswordDlg.h"
#include "res/ReportResources.h"

BEGIN_MESSAGE_MAP(CBbSetPasswordDlg, CQxDlg)
    ON_COMMAND(CQxDlg::kEnterCommand, OnEnter)
    ON_COMMAND(IDOK, OnEnter)
    ON_BN_CLICKED(vxres::IDC_SETPSD_CONFIRM, OnConfirm)
    ON_EN_SETFOCUS(vxres::IDC_SETPSD_WRITE, OnWriteFocus)
    ON_EN_SETFOCUS(vxres::IDC_SETPSD_READ, OnReadFocus)
END_MESSAGE_MAP()

CBbSetPasswordDlg::CBbSetPasswordDlg(const CString& reportName, const CString& readPassword,
                                     const CString& writePassword, CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_SET_PASSWORD), pParent),
      m_strOldRead(readPassword),
      m_strOldWrite(writePassword),
      m_strName(reportName),
      m_strNewRead(readPassword),
      m_strNewWrite(writePassword),
      m_nLastFocus(vxres::IDC_SETPSD_WRITE) {}

void CBbSetPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_SETPSD_WRITE, m_writeEdit);
    DDX_Control(pDX, vxres::IDC_SETPSD_READ, m_readEdit);
    DDX_Text(pDX, vxres::IDC_SETPSD_WRITE, m_strNewWrite);
    DDX_Text(pDX, vxres::IDC_SETPSD_READ, m_strNewRead);
}

BOOL CBbSetPasswordDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    SetDlgItemText(vxres::IDC_SETPSD_NAME, m_strName);
    for (CQxEdit* edit : {&m_writeEdit, &m_readEdit}) {
        edit->SetInputFormat(kInputFormat, kMaxLength, -1);
        edit->LimitText(kMaxLength);
    }
    // The focus is placed by hand, so OnInitDialog returns FALSE; TRUE would let the dialog
    // manager move it to the first control.
    GotoDlgCtrl(&m_writeEdit);
    return FALSE;
}

void CBbSetPasswordDlg::OnWriteFocus() { m_nLastFocus = vxres::IDC_SETPSD_WRITE; }
void CBbSetPasswordDlg::OnReadFocus() { m_nLastFocus = vxres::IDC_SETPSD_READ; }

// The edit is noted before WM_NEXTDLGCTL moves the focus. If neither edit has it, the value kept
// by the focus handlers decides.
void CBbSetPasswordDlg::OnEnter() {
    if (GetFocus() == &m_readEdit) m_nLastFocus = vxres::IDC_SETPSD_READ;
    if (GetFocus() == &m_writeEdit) m_nLastFocus = vxres::IDC_SETPSD_WRITE;
    const bool fromRead = m_nLastFocus == vxres::IDC_SETPSD_READ;
    SendMessage(WM_NEXTDLGCTL, 0, 0);
    if (fromRead) SetDefID(vxres::IDC_SETPSD_CONFIRM);
}

void CBbSetPasswordDlg::OnConfirm() {
    if (!UpdateData(TRUE)) return;
    // This also catches a report without passwords left empty, so the next test can take two empty
    // strings as a real clearing.
    if (m_strNewRead == m_strOldRead && m_strNewWrite == m_strOldWrite) {
        EndDialog(IDCANCEL);
        return;
    }
    if ((!m_strOldRead.IsEmpty() || !m_strOldWrite.IsEmpty()) && m_strNewRead.IsEmpty() && m_strNewWrite.IsEmpty()) {
        EndDialog(IDOK);
        return;
    }
    if (!m_strNewRead.IsEmpty() && m_strNewWrite.IsEmpty()) {
        const CString question = CString("    设置了只读权限密码必须同时设置修改权密码。\r\r") +
                                 "若您坚持不设置修改权限密码，则本系统自动为您设\r\r" +
                                 "置修改权限密码与只读权限密码一样样。\r\r\r您愿意这样做吗？";
        if (MessageBox(question, "黄牌警告：", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
            GotoDlgCtrl(&m_writeEdit);
            return;
        }
    }
    // An empty string stands for an unchanged password. With old read "a1" and write "b2",
    // changing only the write one to "c3" passes "" and "c3".
    CBbConfirmPasswordDlg confirm(m_strNewRead != m_strOldRead ? m_strNewRead : CString(),
                                  m_strNewWrite != m_strOldWrite ? m_strNewWrite : CString(), this);
    if (confirm.DoModal() != IDOK) return;
    MessageBox(CString("请牢记密码。存盘时，系统将提示“其他设置”已改变，\r\r") + "您应确保其他设置被选中并存盘，否则设置无效。",
               "Vexlor软件", MB_OK | MB_ICONINFORMATION);
    // Reached with an empty modify password only after the user answered Yes above.
    if (m_strNewWrite.IsEmpty()) m_strNewWrite = m_strNewRead;
    EndDialog(IDOK);
}
