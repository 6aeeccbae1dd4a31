/*
 * Chooses the month, the two accounts and the flags for comparing ledger and cashier records.
 * Nearly everything runs by side, 0 for the ledger and 1 for the cashier, through arrays that
 * share this index, and the small handlers only supply the side. LookUp is the common step:
 * opening, typing, browsing and closing all use it to turn a code into a name and to learn whether
 * the account exists. m_bFilling keeps texts set by the program from being handled as typing.
 */
#include "cashbook/ui/ZwXmDeshDlg.h"

#include <cstdlib>

#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "res/CashbookResources.h"

namespace {

// Indexed by side like m_accounts and m_codeEdits; both tables must keep the ledger first.
constexpr UINT kCompareCodeIds[2] = {vxres::IDC_XMC_LEDGER_CODE, vxres::IDC_XMC_CASH_CODE};
constexpr UINT kCompareNameIds[2] = {vxres::IDC_XMC_LEDGER_NAME, vxres::IDC_XMC_CASH_NAME};

}  // namespace

BEGIN_MESSAGE_MAP(CZwXmDeshDlg, CQxDlg)
    ON_EN_CHANGE(vxres::IDC_XMC_LEDGER_CODE, OnLedgerCodeChange)
    ON_EN_CHANGE(vxres::IDC_XMC_CASH_CODE, OnCashCodeChange)
    ON_BN_CLICKED(vxres::IDC_XMC_LEDGER_BROWSE, OnLedgerBrowse)
    ON_BN_CLICKED(vxres::IDC_XMC_CASH_BROWSE, OnCashBrowse)
END_MESSAGE_MAP()

CZwXmDeshDlg::CZwXmDeshDlg(CDaoDatabase* pDatabase, const CZwSubt accounts[2], const int includes[2],
                           int onlyDifferences, const CString& month, CWnd* pParent)
    : CQxDlg((vxres::InstallCashbookResources(), vxres::IDD_XM_COMPARE), pParent), m_pDatabase(pDatabase),
      m_nOnlyDifferences(onlyDifferences), m_strMonth(month) {
    for (int side = 0; side < 2; ++side) {
        m_accounts[side] = accounts[side];
        // Set again after the copy, so the side alone decides the mode whatever the caller's
        // object carried: 1 for the ledger, 0 for the cashier.
        m_accounts[side].SetMode(side == 0 ? 1 : 0);
        m_include[side] = includes[side];
    }
}

void CZwXmDeshDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    for (int side = 0; side < 2; ++side) {
        DDX_Control(pDX, kCompareCodeIds[side], m_codeEdits[side]);
        DDX_Text(pDX, kCompareCodeIds[side], m_accounts[side].KNO());
        DDX_Text(pDX, kCompareNameIds[side], m_accounts[side].NA());
    }
    DDX_CBIndex(pDX, vxres::IDC_XMC_MONTH, m_nMonth);
    DDX_Check(pDX, vxres::IDC_XMC_UNREVIEWED, m_include[0]);
    DDX_Check(pDX, vxres::IDC_XMC_UNREACHED, m_include[1]);
    DDX_Check(pDX, vxres::IDC_XMC_ONLY_DIFFERENCES, m_nOnlyDifferences);
}

// Returns whether the code names an account. An empty code and a database failure both count as
// not found, and the name is then emptied so that no earlier name stays beside a wrong code. The
// code is put back at the end whatever Load left in it, so the user's typing survives.
bool CZwXmDeshDlg::LookUp(int side) {
    CZwSubt& account = m_accounts[side];
    const CString code = account.KNO();
    account.NA().Empty();
    bool found = false;
    try {
        found = !code.IsEmpty() && account.Load(m_pDatabase, kQxWhereRecord, false) > 0;
    } catch (const CDaoException&) {
        found = false;
    }
    if (!found) account.NA().Empty();
    account.KNO() = code;
    return found;
}

BOOL CZwXmDeshDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    for (int side = 0; side < 2; ++side) {
        LookUp(side);
        m_codeEdits[side].SetInputFormat("CLASSNOSTRING", -1, -1);
    }
    // Turns the month text into a list index: "03" gives 2. Empty or non-numeric text gives -1,
    // which selects nothing and which CanCloseOK refuses.
    m_nMonth = std::atoi(m_strMonth.GetString()) - 1;
    if (auto* months = dynamic_cast<CComboBox*>(GetDlgItem(vxres::IDC_XMC_MONTH))) {
        months->ResetContent();
        for (int m = 1; m <= 12; ++m) {
            CString item;
            item.Format("%02d月", m);
            months->AddString(item);
        }
        months->SetExtendedUI(TRUE);
    }
    // Runs after the months are added, since the index can only select an item that is already in
    // the list.
    UpdateData(FALSE);
    m_bFilling = false;
    return TRUE;
}

void CZwXmDeshDlg::CodeChanged(int side) {
    // Stops notices raised while the program fills the boxes; otherwise Browse would look the same
    // account up twice.
    if (m_bFilling) return;
    UpdateData(TRUE);
    LookUp(side);
    SetDlgItemText(kCompareNameIds[side], m_accounts[side].NA());
}

void CZwXmDeshDlg::OnLedgerCodeChange() { CodeChanged(0); }

void CZwXmDeshDlg::OnCashCodeChange() { CodeChanged(1); }

void CZwXmDeshDlg::Browse(int side) {
    UpdateData(TRUE);
    // The first argument is the account mode of the side, the same choice as in the constructor,
    // and the directory starts at the code just read from the box.
    CAccountDirDlg dlg(side == 0 ? 1 : 0, m_pDatabase, 2, m_accounts[side].KNO());
    if (dlg.DoModal() == IDOK) {
        m_accounts[side].KNO() = dlg.m_strCode;
        LookUp(side);
        m_bFilling = true;
        SetDlgItemText(kCompareCodeIds[side], m_accounts[side].KNO());
        SetDlgItemText(kCompareNameIds[side], m_accounts[side].NA());
        m_bFilling = false;
    }
    GotoDlgCtrl(GetDlgItem(kCompareCodeIds[side]));
}

void CZwXmDeshDlg::OnLedgerBrowse() { Browse(0); }

void CZwXmDeshDlg::OnCashBrowse() { Browse(1); }

BOOL CZwXmDeshDlg::CanCloseOK() {
    // Looks both accounts up again rather than relying on the last edit, ledger first, so with two
    // wrong codes the focus goes to the ledger's.
    for (int side = 0; side < 2; ++side) {
        if (!LookUp(side)) {
            MessageBox("科目不正确！", nullptr, MB_OK | MB_ICONERROR);
            GotoDlgCtrl(GetDlgItem(kCompareCodeIds[side]));
            return FALSE;
        }
    }
    if (m_nMonth < 0) {
        MessageBox("月份不正确！", nullptr, MB_OK | MB_ICONERROR);
        GotoDlgCtrl(GetDlgItem(vxres::IDC_XMC_MONTH));
        return FALSE;
    }
    // The reverse of the step in OnInitDialog: index 2 becomes "03", index 11 becomes "12".
    m_strMonth.Format("%02d", m_nMonth + 1);
    return TRUE;
}
