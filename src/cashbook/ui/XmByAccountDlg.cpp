/*
 * Asks for the year, month and account code of an entry session and turns them into a period once
 * they pass the check. UpdateData keeps boxes and members equal: an edit reads the boxes back and
 * sets the open button again, browsing writes the chosen code into its box, and CanCloseOK hands
 * the members to CheckAccountPeriod together with m_strPeriod, which the caller reads after OK.
 */
#include "cashbook/ui/XmByAccountDlg.h"

#include "cashbook/CashEntryRules.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "res/CashbookResources.h"
#include "res/ModuleTables.h"

BEGIN_MESSAGE_MAP(CXmByAccountDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_XMA_BROWSE, OnBrowse)
    ON_BN_CLICKED(vxres::IDC_XMA_OPEN, OnOK)
    ON_EN_CHANGE(vxres::IDC_XMA_YEAR, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMA_MONTH, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMA_ACCOUNT, OnEditChange)
END_MESSAGE_MAP()

CXmByAccountDlg::CXmByAccountDlg(CDaoDatabase* pDatabase, const CStringArray& params, CWnd* pParent)
    : CQxDlg((vxres::InstallCashbookResources(), vxres::IDD_XM_BY_ACCOUNT), pParent), m_pDatabase(pDatabase) {
    if (params.GetSize() > 0) m_strYear = params[0];
    if (params.GetSize() > 1) m_strMonth = params[1];
    if (params.GetSize() > 2) m_strCode = params[2];
    // Only the exact text "1" ticks the read-only box; a list of fewer than four texts leaves it
    // unticked.
    m_bReadOnly = params.GetSize() > 3 && params[3] == "1" ? 1 : 0;
}

void CXmByAccountDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_XMA_ACCOUNT, m_accountEdit);
    DDX_Text(pDX, vxres::IDC_XMA_YEAR, m_strYear);
    DDX_Text(pDX, vxres::IDC_XMA_MONTH, m_strMonth);
    DDX_Text(pDX, vxres::IDC_XMA_ACCOUNT, m_strCode);
    DDX_Check(pDX, vxres::IDC_XMA_READ_ONLY, m_bReadOnly);
}

BOOL CXmByAccountDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_accountEdit.SetInputFormat("CLASSNOSTRING", -1, -1);
    m_accountEdit.LimitText(20);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(vxres::IDC_XMA_YEAR))) edit->LimitText(4);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(vxres::IDC_XMA_MONTH))) edit->LimitText(2);
    UpdateData(FALSE);
    // Cleared only after UpdateData has filled every box. Cleared earlier, the change notice of
    // the year box could read the still empty month and code boxes over their members.
    m_bFilling = false;
    EnableOpen();
    return TRUE;
}

void CXmByAccountDlg::EnableOpen() {
    if (CWnd* open = GetDlgItem(vxres::IDC_XMA_OPEN))
        open->EnableWindow(!m_strYear.IsEmpty() && !m_strMonth.IsEmpty() && !m_strCode.IsEmpty());
}

void CXmByAccountDlg::OnEditChange() {
    if (m_bFilling) return;
    UpdateData(TRUE);
    EnableOpen();
}

void CXmByAccountDlg::OnBrowse() {
    UpdateData(TRUE);
    CAccountDirDlg dlg(0, m_pDatabase, 1, m_strCode);
    if (dlg.DoModal() == IDOK) {
        m_strCode = dlg.m_strCode;
        // Setting the text raises the change notice of the box, so OnEditChange runs EnableOpen
        // for the chosen code without a call here.
        SetDlgItemText(vxres::IDC_XMA_ACCOUNT, m_strCode);
    }
    GotoDlgCtrl(GetDlgItem(vxres::IDC_XMA_ACCOUNT));
}

BOOL CXmByAccountDlg::CanCloseOK() {
    CString message;
    int box = 0;
    try {
        if (CCashEntryRules::CheckAccountPeriod(m_strYear, m_strMonth, m_strCode, m_pDatabase, m_strPeriod, message,
                                                box))
            return TRUE;
    } catch (const CDaoException& e) {
        // A database failure belongs to no single box, so the focus goes to the account code; the
        // dialog then stays open as after a refusal.
        message = "账户未能读出：\n" + e.GetDescription();
        box = vxres::IDC_XMA_ACCOUNT;
    }
    MessageBox(message, "Vexlor软件", MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(box));
    return FALSE;
}
