/*
 * Edits one voucher class and stores it before the dialog closes. OnInitDialog fills the fields
 * from m_record and sets their limits, OnFieldChanged keeps the confirm button in step with the
 * typing, and CanCloseOK checks, stores and logs. Until a store succeeds m_record stays the class
 * as the caller passed it, which a rename needs for its comparison; afterwards it is the stored
 * class that the caller reads back.
 */
#include "ledger/vouchers/ui/VoucherClassEditDlg.h"

#include "app/OperationLog.h"
#include "core/db/AfterTransaction.h"
#include "ledger/vouchers/VoucherClassRules.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/ui/VoucherClassDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/VoucherClassResources.h"

namespace {
// Counted in bytes: ten characters of two bytes each fill the field.
constexpr int kNameBytes = 20;
}  // namespace

BEGIN_MESSAGE_MAP(CVoucherClassEditDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_VOUCHER_CLASS_CONFIRM, OnConfirm)
    ON_EN_CHANGE(vxres::IDC_VOUCHER_CLASS_CODE, OnFieldChanged)
    ON_EN_CHANGE(vxres::IDC_VOUCHER_CLASS_NAME, OnFieldChanged)
END_MESSAGE_MAP()

CVoucherClassEditDlg::CVoucherClassEditDlg(CDaoDatabase* pDatabase, const CCodeName& record, BOOL bNew,
                                           CWnd* pParent)
    : CQxEditDlg((vxres::InstallVoucherClassResources(), vxres::IDD_VOUCHER_CLASS_EDIT), pParent),
      m_pDatabase(pDatabase),
      m_record(record),
      m_bNew(bNew) {}

void CVoucherClassEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_VOUCHER_CLASS_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_VOUCHER_CLASS_NAME, m_nameEdit);
    DDX_Text(pDX, vxres::IDC_VOUCHER_CLASS_CODE, m_strCode);
    DDX_Text(pDX, vxres::IDC_VOUCHER_CLASS_NAME, m_strName);
}

BOOL CVoucherClassEditDlg::OnInitDialog() {
    // The members are set before the base call, whose data exchange carries them into the
    // controls. Formats and limits follow after it, because the edit members are attached only
    // then.
    m_strCode = m_record.code;
    m_strName = m_record.name;
    if (m_bNew)
        m_strCode.Empty();
    else
        m_strOldCode = m_record.code;
    try {
        // If this throws, m_nCodeLength keeps its initial 2 and the dialog still opens; CanCloseOK
        // checks the length again before it stores.
        m_nCodeLength = GetRequiredClassCodeLength(m_bNew, m_pDatabase);
    } catch (const CDaoException& e) {
        AfxMessageBox("凭证类别未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    CQxEditDlg::OnInitDialog();
    SetWindowText(m_bNew ? "增加凭证类别..." : "修改凭证类别...");
    m_codeEdit.SetInputFormat("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", -1, -1);
    m_codeEdit.LimitText(m_nCodeLength);
    m_nameEdit.SetInputFormat("STRING NOT |[]'\"", -1, -1);
    m_nameEdit.LimitText(kNameBytes);
    // Sets the button's first state; in add mode the code is empty, so it starts disabled.
    OnFieldChanged();
    return TRUE;
}

void CVoucherClassEditDlg::OnFieldChanged() {
    CWnd* confirm = GetDlgItem(vxres::IDC_VOUCHER_CLASS_CONFIRM);
    if (!confirm) return;
    CString code, name;
    // Read from the controls, since m_strCode and m_strName change only with a data exchange and
    // lag behind the typing.
    GetDlgItemText(vxres::IDC_VOUCHER_CLASS_CODE, code);
    GetDlgItemText(vxres::IDC_VOUCHER_CLASS_NAME, name);
    confirm->EnableWindow(!code.IsEmpty() && !name.IsEmpty());
}

// The confirm button has its own ID, so its click has to be led into OnOK.
void CVoucherClassEditDlg::OnConfirm() { OnOK(); }

// Returns FALSE so that CanCloseOK can refuse and leave in one statement.
BOOL CVoucherClassEditDlg::Refuse(const CString& text, int nField) {
    MessageBox(text, "Vexlor软件", MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(nField));
    return FALSE;
}

BOOL CVoucherClassEditDlg::CanCloseOK() {
    if (m_strCode.IsEmpty()) return Refuse("类别字不能为空，请重输!", vxres::IDC_VOUCHER_CLASS_CODE);
    if (m_strName.IsEmpty()) return Refuse("类别名称不能为空，请重输!", vxres::IDC_VOUCHER_CLASS_NAME);
    try {
        const CString refusal = CheckClassCodeLength(m_strCode, m_bNew, m_nCodeLength, m_pDatabase);
        // The limit is set again before a refusal is shown, so the user retypes under the length
        // the check has just worked with.
        m_codeEdit.LimitText(m_nCodeLength);
        if (!refusal.IsEmpty()) return Refuse(refusal, vxres::IDC_VOUCHER_CLASS_CODE);
        const CCodeName record(m_strCode, m_strName);
        // A change goes only to the class as the list showed it (m_record until stored).
        CString stale;
        // The rename looks the class up by m_strOldCode, because the code itself may be what the
        // user changed.
        const int stored = m_bNew ? InsertVoucherClass(record, m_pDatabase)
                                  : RenameVoucherClass(m_strOldCode, record, m_pDatabase, &m_record, &stale);
        // Tested before the stored result: otherwise a class changed elsewhere would be reported
        // as a code that already exists.
        if (!stale.IsEmpty()) {
            m_bStale = TRUE;
            ShowAfterTransaction(m_pDatabase, stale, MB_OK | MB_ICONWARNING);
            // The dialog is ended here as cancelled, and FALSE keeps the OK path from closing it
            // with success.
            EndDialog(IDCANCEL);
            return FALSE;
        }
        if (!stored) return Refuse("类别字已存在，请重输!", vxres::IDC_VOUCHER_CLASS_CODE);
        m_record = record;
    } catch (const CDaoException& e) {
        AfxMessageBox("凭证类别未能保存：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // Reached only after a successful store. Changing a class to name 收款 and code SK logs
    // "修改凭证类别：收款(SK)".
    COperationLog(CVoucherClassDlg::kLogModule, CVoucherClassDlg::kLogOperation,
                  CString(m_bNew ? "增加" : "修改") + "凭证类别：" + m_strName + "(" + m_strCode + ")");
    return TRUE;
}
