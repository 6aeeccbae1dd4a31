/*
 * Collects an operator's number and name and writes them when the user confirms. CanCloseOK first
 * validates the fields, then takes one of two paths: adding a new operator, or changing the one
 * the dialog was opened with. The old number and name kept from the constructor tell the change
 * path which operator is meant and whether anything was edited. A log entry is written after a
 * successful save, and a stale operator ends the dialog as cancelled with m_bStale set.
 */
#include "admin/ui/OperatorEditDlg.h"

#include "admin/OperatorChanges.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "core/db/AfterTransaction.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"

COperatorEditDlg::COperatorEditDlg(CDaoDatabase* pDatabase, const CString& number, const CString& name, BOOL bNew,
                                   CWnd* pParent)
    : CQxEditDlg((vxres::InstallAdminResources(), vxres::IDD_OPERATOR_EDIT), pParent),
      m_strName(name),
      m_strNumber(number),
      m_bNew(bNew),
      m_strOldName(name),
      m_strOldNumber(number),
      m_pDatabase(pDatabase) {}

void COperatorEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_OPERATOR_NAME, m_nameEdit);
    DDX_Control(pDX, vxres::IDC_OPERATOR_NUMBER, m_numberEdit);
    DDX_Text(pDX, vxres::IDC_OPERATOR_NAME, m_strName);
    // Has to follow its DDX_Text directly, since a failed validation returns the focus to the
    // control last exchanged. These limits are only a coarse bound; CheckOperatorEntry applies its
    // own length check to the name.
    DDV_MaxChars(pDX, m_strName, 20);
    DDX_Text(pDX, vxres::IDC_OPERATOR_NUMBER, m_strNumber);
    DDV_MaxChars(pDX, m_strNumber, 3);
}

BOOL COperatorEditDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    SetWindowText(m_bNew ? "增加操作员..." : "修改操作员...");
    m_nameEdit.SetInputFormat("STRING NOT |[]'\"", -1, -1);
    m_numberEdit.SetInputFormat("STRING 0123456789", -1, -1);
    // The administrator may be renamed but not renumbered, so only the name field stays usable.
    if (!m_bNew && m_strOldNumber == kAdministratorNo) {
        m_numberEdit.EnableWindow(FALSE);
        GotoDlgCtrl(&m_nameEdit);
        // FALSE tells the dialog manager that the focus has been set here; TRUE would let it
        // choose a control itself.
        return FALSE;
    }
    return TRUE;
}

BOOL COperatorEditDlg::CanCloseOK() {
    // The old number goes along so that an operator keeping its own number can be told from one
    // taking another's.
    const OperatorEntryCheck check = CheckOperatorEntry(m_pDatabase, m_strNumber, m_strName, m_bNew, m_strOldNumber);
    if (check != OperatorEntryCheck::kOk) {
        AfxMessageBox(OperatorEntryMessage(check), MB_OK | MB_ICONERROR);
        // Name errors lead to the name field; the remaining results concern the number.
        const bool nameField = check == OperatorEntryCheck::kNameEmpty || check == OperatorEntryCheck::kNameTooLong;
        GotoDlgCtrl(nameField ? &m_nameEdit : &m_numberEdit);
        return FALSE;
    }
    // An unedited operator closes as OK without a database write or a log entry.
    if (!m_bNew && m_strNumber == m_strOldNumber && m_strName == m_strOldName) return TRUE;
    CString note;
    try {
        if (m_bNew) {
            // The number is checked free again inside the insert's transaction: another
            // workstation may have added it since the check above.
            if (!AddOperator(m_pDatabase, m_strNumber, m_strName)) {
                AfxMessageBox(OperatorEntryMessage(OperatorEntryCheck::kNumberInUse), MB_OK | MB_ICONERROR);
                GotoDlgCtrl(&m_numberEdit);
                return FALSE;
            }
            note = "增加操作员：" + m_strName + "(" + m_strNumber + ")";
        } else {
            // A local copy lets the callback below capture the pointer alone and not the whole
            // dialog.
            CDaoDatabase* pDatabase = m_pDatabase;
            // A change goes only to the operator as the list showed it.
            const COperatorRecord shown(m_strOldNumber, m_strOldName, CString());
            CString refusal;
            // The callback moves the references that the modules hold from the old code to the new
            // one. It is handed to ChangeOperator and not called here, so that it belongs to the
            // same change as the operator's row.
            const OperatorChangeResult result =
                ChangeOperator(pDatabase, m_strOldNumber, m_strNumber, m_strName,
                               [pDatabase](const CString& oldNumber, const CString& newNumber) {
                                   if (CQxWinApp* app = GetTheApp())
                                       app->ReplaceCodeReferences(pDatabase, "OPR", oldNumber, newNumber, nullptr, 0);
                               },
                               &shown, &refusal);
            if (result == OperatorChangeResult::kNumberInUse) {
                AfxMessageBox(OperatorEntryMessage(OperatorEntryCheck::kNumberInUse), MB_OK | MB_ICONERROR);
                GotoDlgCtrl(&m_numberEdit);
                return FALSE;
            }
            if (result == OperatorChangeResult::kStale) {
                // The dialog ends and the list reads its rows again.
                m_bStale = TRUE;
                ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONERROR);
                // The dialog is ended here as cancelled; returning FALSE then keeps the OK path
                // from closing it as confirmed.
                EndDialog(IDCANCEL);
                return FALSE;
            }
            note = "修改操作员(" + m_strOldNumber + ")为：" + m_strName + "(" + m_strNumber + ")";
        }
    } catch (const CDaoException& e) {
        // Covers both paths: a database error is shown and the dialog stays open with the entries,
        // so the user can try again.
        AfxMessageBox("操作员未能保存：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // Reached only when an add or change succeeded, since the refusals and the exception return
    // earlier.
    COperationLog(0, kOperatorsLogOperation, note);
    return TRUE;
}
