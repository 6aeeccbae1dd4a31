/*
 * Edits the name, formula, type and note of one variable and keeps the members in step with the
 * controls at every change. The type lives in three flags, one per button, which GetType and
 * SetType convert to and from a number. m_bShowing tells OnTextChanged that a change comes from
 * the program and not from the user. CanCloseOK checks the variable first and the uniqueness of
 * its name second; it stores nothing itself.
 */
#include "admin/ui/VariableEditDlg.h"

#include "admin/VariableEntries.h"
#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"

BEGIN_MESSAGE_MAP(CVariableEditDlg, CQxEditDlg)
    ON_EN_CHANGE(vxres::IDC_VARIABLE_NAME, OnTextChanged)
    ON_EN_CHANGE(vxres::IDC_VARIABLE_FORMULA, OnTextChanged)
    ON_EN_CHANGE(vxres::IDC_VARIABLE_NOTE, OnTextChanged)
    ON_BN_CLICKED(vxres::IDC_VARIABLE_TEXT, OnTypeText)
    ON_BN_CLICKED(vxres::IDC_VARIABLE_NUMBER, OnTypeNumber)
    ON_BN_CLICKED(vxres::IDC_VARIABLE_AUTOMATIC, OnTypeAutomatic)
    ON_BN_CLICKED(vxres::IDC_VARIABLE_CONFIRM, OnConfirm)
END_MESSAGE_MAP()

CVariableEditDlg::CVariableEditDlg(const CString& caption, const CString& name, CWnd* pParent)
    : CQxEditDlg((vxres::InstallAdminResources(), vxres::IDD_VARIABLE_EDIT), pParent),
      m_strName(name),
      m_strCaption(caption),
      m_bNew(name.IsEmpty()),
      m_strOpenedName(name) {}

int CVariableEditDlg::GetType() const {
    if (m_nText) return 5;
    if (m_nNumber) return 4;
    // No flag set counts as automatic, so a type is always returned.
    return kVariableAutomatic;
}

void CVariableEditDlg::SetType(int type) {
    m_nText = type == 5;
    m_nNumber = type == 4;
    // Any number other than 4 and 5 becomes automatic, so exactly one flag is set: type 4 gives 0,
    // 1, 0.
    m_nAutomatic = type != 5 && type != 4;
}

void CVariableEditDlg::DoDataExchange(CDataExchange* pDX) {
    // Setting an edit's text sends EN_CHANGE at once. Without the flag OnTextChanged would read
    // all controls back after the first one was set, and overwrite the members not yet shown with
    // old text. The destructor restores the former value, so nested exchanges and exceptions leave
    // the flag right.
    struct Showing {
        bool& flag;
        bool old;
        Showing(bool& f, bool on) : flag(f), old(f) { flag = flag || on; }
        ~Showing() { flag = old; }
    } showing(m_bShowing, !pDX->m_bSaveAndValidate);
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_VARIABLE_NAME, m_nameEdit);
    DDX_Text(pDX, vxres::IDC_VARIABLE_NAME, m_strName);
    DDX_Text(pDX, vxres::IDC_VARIABLE_FORMULA, m_strFormula);
    DDX_Text(pDX, vxres::IDC_VARIABLE_NOTE, m_strNote);
    DDX_Check(pDX, vxres::IDC_VARIABLE_TEXT, m_nText);
    DDX_Check(pDX, vxres::IDC_VARIABLE_NUMBER, m_nNumber);
    DDX_Check(pDX, vxres::IDC_VARIABLE_AUTOMATIC, m_nAutomatic);
}

BOOL CVariableEditDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    SetWindowText(m_strCaption);
    m_nameEdit.SetInputFormat("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#abcdefghijklmnopqrstuvwxyz", -1, -1);
    return TRUE;
}

void CVariableEditDlg::OnTextChanged() {
    if (!m_bShowing) UpdateData(TRUE);
}

void CVariableEditDlg::ChooseType(int text, int number, int automatic) {
    m_nText = text;
    m_nNumber = number;
    m_nAutomatic = automatic;
    // This rewrites the texts as well as the buttons. Nothing typed is lost, because OnTextChanged
    // has already taken each change into the members.
    UpdateData(FALSE);
}

void CVariableEditDlg::OnTypeText() { ChooseType(1, 0, 0); }
void CVariableEditDlg::OnTypeNumber() { ChooseType(0, 1, 0); }
void CVariableEditDlg::OnTypeAutomatic() { ChooseType(0, 0, 1); }

void CVariableEditDlg::OnConfirm() { OnOK(); }

BOOL CVariableEditDlg::CanCloseOK() {
    const VariableCheck check = CheckVariable(CFormulaVar(m_strName, m_strFormula, GetType(), m_strNote));
    if (check != VariableCheck::kOk) {
        AfxMessageBox(VariableCheckMessage(check), MB_OK | MB_ICONERROR);
        // The focus goes to the field at fault; every result other than the two length errors
        // concerns the name.
        const int field = check == VariableCheck::kFormulaTooLong ? vxres::IDC_VARIABLE_FORMULA
                          : check == VariableCheck::kNoteTooLong  ? vxres::IDC_VARIABLE_NOTE
                                                                  : vxres::IDC_VARIABLE_NAME;
        GotoDlgCtrl(GetDlgItem(field));
        return FALSE;
    }
    // A variable that keeps its name would find itself in the table. Opened as A1 and left so, it
    // passes here; renamed to B2, it is looked up.
    if (!m_bNew && m_strName == m_strOpenedName) return TRUE;
    CFormulaVar used;
    if (m_pTable && m_pTable->Lookup(m_strName, used)) {
        AfxMessageBox(FormatString("变量名“%s”已被使用！", m_strName.GetString()), MB_OK | MB_ICONERROR);
        GotoDlgCtrl(&m_nameEdit);
        return FALSE;
    }
    return TRUE;
}
