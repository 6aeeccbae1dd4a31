/*
 * Changes an operator's password in two steps of one window, with CanCloseOK branching on m_nStep
 * at each OK. Step 0 tests the first edit against the stored text, then relabels and empties the
 * edits and returns FALSE to stay open. Step 1 compares the two edits and stores the new password.
 * m_strFirst serves both steps, so it is emptied between them. The record is loaded anew in each
 * step, so the database must stay open while the dialog runs.
 */
#include "admin/ui/login/PasswordDlg.h"

#include "admin/login/OperatorRecord.h"
#include "app/OperationLog.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"

namespace {
// The operation-log entry of a password change (口令更改).
constexpr int kPasswordOperation = 3;
constexpr int kMaxPasswordChars = 9;
}  // namespace

// The comma expression runs InstallAdminResources before the template id reaches the base class.
CPasswordDlg::CPasswordDlg(CDaoDatabase* pDatabase, const CString& operatorNo, CWnd* pParent)
    : CQxDlg((vxres::InstallAdminResources(), vxres::IDD_PASSWORD), pParent, 128),
      m_pDatabase(pDatabase),
      m_strOperatorNo(operatorNo) {}

CPasswordDlg::~CPasswordDlg() {
    // No typed password outlives the dialog.
    m_strFirst.Empty();
    m_strSecond.Empty();
}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_PASSWORD_FIRST, m_firstEdit);
    DDX_Control(pDX, vxres::IDC_PASSWORD_SECOND, m_secondEdit);
    DDX_Text(pDX, vxres::IDC_PASSWORD_FIRST, m_strFirst);
    DDV_MaxChars(pDX, m_strFirst, kMaxPasswordChars);
    DDX_Text(pDX, vxres::IDC_PASSWORD_SECOND, m_strSecond);
    DDV_MaxChars(pDX, m_strSecond, kMaxPasswordChars);
}

BOOL CPasswordDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    const CString format = "STRING 0123456789abcdefghijklmnopqrstuvwxyz";
    m_firstEdit.SetInputFormat(format, 10, -1);
    m_secondEdit.SetInputFormat(format, 10, -1);
    SetDlgItemText(vxres::IDC_PASSWORD_FIRST_LABEL, "输入老口令：");
    GetDlgItem(vxres::IDC_PASSWORD_SECOND_LABEL)->ShowWindow(SW_HIDE);
    m_secondEdit.EnableWindow(FALSE);
    m_secondEdit.ShowWindow(SW_HIDE);
    UpdateData(FALSE);
    return TRUE;
}

void CPasswordDlg::FocusOn(int nID) { GotoDlgCtrl(GetDlgItem(nID)); }

BOOL CPasswordDlg::CheckOldPassword() {
    COperatorRecord record;
    // A null database or an unknown operator fails the check; without this test the typed text
    // would be compared with an empty record.
    const BOOL known = m_pDatabase && LoadOperator(m_strOperatorNo, record, m_pDatabase);
    const BOOL passed = known && CheckOperatorPassword(record.m_strPassword, m_strFirst);
    m_strFirst.Empty();
    return passed;
}

// Expects both edits to agree already. An unchanged clear text returns TRUE with no log entry and
// no message; a stored hash is not compared but replaced. The log entry follows the store, so a
// failed one is not logged.
BOOL CPasswordDlg::StoreNewPassword() {
    // The dialog closes holding no typed password, in its texts or its edits.
    struct Forget {
        // The destructor runs on each return, so after a failed store both edits are empty and the
        // password has to be typed again.
        CPasswordDlg* dlg;
        ~Forget() {
            dlg->m_strFirst.Empty();
            dlg->m_strSecond.Empty();
            dlg->UpdateData(FALSE);
        }
    } forget{this};
    COperatorRecord record;
    // A clear stored text equal to the new password needs no change.
    if (LoadOperator(m_strOperatorNo, record, m_pDatabase) && !IsOperatorPasswordHash(record.m_strPassword) &&
        record.m_strPassword == m_strFirst)
        return TRUE;
    const bool cleared = m_strFirst.IsEmpty();
    const BOOL stored = StoreOperatorPassword(m_pDatabase, m_strOperatorNo, m_strFirst);
    if (!stored) {
        AfxMessageBox("口令设置失败，请再试一次！", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    COperationLog(0, kPasswordOperation,
                  "操作员(" + m_strOperatorNo + (cleared ? ")取消口令" : ")设置口令"));
    MessageBox(cleared ? "您的口令已被取消!" : "您的口令设置成功，请牢记之！", "Vexlor软件",
               MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

BOOL CPasswordDlg::CanCloseOK() {
    if (m_nStep == 0) {
        if (!CheckOldPassword()) {
            AfxMessageBox("老口令校验不能通过！", MB_OK | MB_ICONERROR);
            FocusOn(vxres::IDC_PASSWORD_FIRST);
            return FALSE;
        }
        m_secondEdit.ShowWindow(SW_SHOW);
        m_secondEdit.EnableWindow(TRUE);
        SetDlgItemText(vxres::IDC_PASSWORD_FIRST_LABEL, "输入口令：");
        GetDlgItem(vxres::IDC_PASSWORD_SECOND_LABEL)->ShowWindow(SW_SHOW);
        m_strFirst.Empty();
        FocusOn(vxres::IDC_PASSWORD_FIRST);
        m_nStep = 1;
        UpdateData(FALSE);
        return FALSE;
    }
    // Two empty edits agree as well, which is how a password is cleared. After a mismatch the step
    // stays 1 and both members keep their texts.
    if (m_strFirst != m_strSecond) {
        AfxMessageBox("两次输入不一致！请重新确认。", MB_OK | MB_ICONERROR);
        FocusOn(vxres::IDC_PASSWORD_SECOND);
        return FALSE;
    }
    return StoreNewPassword();
}
