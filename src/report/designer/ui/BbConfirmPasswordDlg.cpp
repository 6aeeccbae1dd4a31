/*
 * Compares passwords typed a second time with the two strings handed to the constructor.
 * OnInitDialog opens an edit for each password that is not empty, data exchange brings the typed
 * text into the members, and CanCloseOK compares the pairs and decides whether the dialog may
 * close.
 */
#include "report/designer/ui/BbConfirmPasswordDlg.h"

#include "platform/win/DataExchange.h"
#include "report/designer/ui/BbSetPasswordDlg.h"
#include "res/ReportResources.h"

// The comma expression installs the report resources before the base constructor receives the
// template id; the constructor's body would run too late for that.
CBbConfirmPasswordDlg::CBbConfirmPasswordDlg(const CString& readPassword, const CString& writePassword,
                                             CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_CONFIRM_PASSWORD), pParent),
      m_strRead(readPassword),
      m_strWrite(writePassword) {}

void CBbConfirmPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_CONFIRMPSD_READ, m_readEdit);
    DDX_Control(pDX, vxres::IDC_CONFIRMPSD_WRITE, m_writeEdit);
    DDX_Text(pDX, vxres::IDC_CONFIRMPSD_READ, m_strTypedRead);
    DDX_Text(pDX, vxres::IDC_CONFIRMPSD_WRITE, m_strTypedWrite);
}

BOOL CBbConfirmPasswordDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    for (CQxEdit* edit : {&m_readEdit, &m_writeEdit}) {
        edit->SetInputFormat(CBbSetPasswordDlg::kInputFormat, CBbSetPasswordDlg::kMaxLength, -1);
        edit->LimitText(CBbSetPasswordDlg::kMaxLength);
    }
    m_readEdit.EnableWindow(!m_strRead.IsEmpty());
    m_writeEdit.EnableWindow(!m_strWrite.IsEmpty());
    // Focus set by hand needs FALSE as the result, or the dialog manager would move it to the
    // default control.
    if (m_strWrite.IsEmpty() && !m_strRead.IsEmpty()) {
        GotoDlgCtrl(&m_readEdit);
        return FALSE;
    }
    return TRUE;
}

// Works on the member strings and not on the edits, so the typed text must have been transferred
// before.
BOOL CBbConfirmPasswordDlg::CanCloseOK() {
    // A disabled edit is empty and matches its empty password.
    if (m_strRead.IsEmpty()) m_strTypedRead.Empty();
    if (m_strWrite.IsEmpty()) m_strTypedWrite.Empty();
    const bool readDiffers = m_strTypedRead != m_strRead;
    const bool writeDiffers = m_strTypedWrite != m_strWrite;
    if (!readDiffers && !writeDiffers) return TRUE;
    const char* message = readDiffers && writeDiffers ? "确认的密码与先前输入的不一致。"
                          : writeDiffers              ? "确认的修改密码与先前输入的不一致。"
                                                      : "确认的只读密码与先前输入的不一致。";
    MessageBox(message, "Vexlor软件", MB_OK | MB_ICONERROR);
    // When both differ, the focus goes to the write edit.
    GotoDlgCtrl(readDiffers && !writeDiffers ? &m_readEdit : &m_writeEdit);
    return FALSE;
}
