/*
 * Collects the dates, account and reported balance for the reconciliation statement. The eight
 * texts live in m_conditions exactly as typed; the boxes, the remembered texts and the check all
 * work on that one object. Opening stops early when the file has no accounts or cannot be read.
 * Only when the check passes does CanCloseOK derive the start and end dates and the numeric
 * balance, so the result members are meaningful after OK alone.
 */
#include "cashbook/ui/XmReconcileDlg.h"

#include "admin/BusinessMonths.h"
#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "res/CashbookResources.h"
#include "res/ModuleTables.h"

namespace {

constexpr const char* kCaption = "Vexlor软件";

// Reads past the end of the list as empty text, so a short or empty list of remembered texts needs
// no check in the constructor.
CString Param(const CStringArray& params, int i) { return i < params.GetSize() ? params[i] : CString(); }

}  // namespace

BEGIN_MESSAGE_MAP(CXmReconcileDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_XMR_BROWSE, OnBrowse)
    ON_BN_CLICKED(vxres::IDC_XMR_CONFIRM, OnOK)
    ON_EN_CHANGE(vxres::IDC_XMR_START_YEAR, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMR_END_YEAR, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMR_START_MONTH, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMR_END_MONTH, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMR_START_DAY, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMR_END_DAY, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMR_ACCOUNT, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMR_BALANCE, OnEditChange)
END_MESSAGE_MAP()

CXmReconcileDlg::CXmReconcileDlg(CDaoDatabase* pDatabase, const CStringArray& params, CWnd* pParent)
    : CQxDlg((vxres::InstallCashbookResources(), vxres::IDD_XM_RECONCILE), pParent), m_pDatabase(pDatabase) {
    // The order of the pointers is the order of the remembered texts: index 2 is the start day, 6
    // the account code, 7 the balance. Whoever stores the texts must keep the same order, or
    // values land in the wrong boxes.
    CString* const boxes[] = {&m_conditions.startYear, &m_conditions.startMonth, &m_conditions.startDay,
                              &m_conditions.endYear,   &m_conditions.endMonth,   &m_conditions.endDay,
                              &m_conditions.code,      &m_conditions.balance};
    for (int i = 0; i < 8; ++i) *boxes[i] = Param(params, i);
}

void CXmReconcileDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_XMR_ACCOUNT, m_accountEdit);
    DDX_Control(pDX, vxres::IDC_XMR_BALANCE, m_balanceEdit);
    DDX_Text(pDX, vxres::IDC_XMR_START_YEAR, m_conditions.startYear);
    DDX_Text(pDX, vxres::IDC_XMR_START_MONTH, m_conditions.startMonth);
    DDX_Text(pDX, vxres::IDC_XMR_START_DAY, m_conditions.startDay);
    DDX_Text(pDX, vxres::IDC_XMR_END_YEAR, m_conditions.endYear);
    DDX_Text(pDX, vxres::IDC_XMR_END_MONTH, m_conditions.endMonth);
    DDX_Text(pDX, vxres::IDC_XMR_END_DAY, m_conditions.endDay);
    DDX_Text(pDX, vxres::IDC_XMR_ACCOUNT, m_conditions.code);
    DDX_Text(pDX, vxres::IDC_XMR_BALANCE, m_conditions.balance);
}

BOOL CXmReconcileDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    long accounts = 0;
    CString first, last;
    try {
        accounts = QueryLong(m_pDatabase, "Select Count(*) From XM");
        first = CBusinessMonths::GetMonthDateText(m_pDatabase, 1, 0);
        last = CBusinessMonths::GetMonthDateText(m_pDatabase, 12, 1);
    } catch (const CDaoException& e) {
        // The failure is shown once and the dialog ends itself; returning here keeps the empty
        // first and last from reaching the year comparison below.
        MessageBox("账户未能读出：\n" + e.GetDescription(), kCaption, MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (accounts <= 0) {
        MessageBox("本年度尚未设置账户", kCaption, MB_OK | MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_accountEdit.SetInputFormat("CLASSNOSTRING", -1, -1);
    m_accountEdit.LimitText(20);
    // The balance box takes digits, point and minus sign, so a negative balance can be typed. The
    // filter works by character and does not make the text a number; the conversion comes in
    // CanCloseOK.
    m_balanceEdit.SetInputFormat("NUMBER 0123456789.-", -1, -1);
    m_balanceEdit.LimitText(14);
    for (UINT id : {vxres::IDC_XMR_START_YEAR, vxres::IDC_XMR_END_YEAR})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->LimitText(4);
    for (UINT id : {vxres::IDC_XMR_START_MONTH, vxres::IDC_XMR_START_DAY, vxres::IDC_XMR_END_MONTH,
                    vxres::IDC_XMR_END_DAY})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->LimitText(2);
    UpdateData(FALSE);
    // From here edits flow back into m_conditions. While the boxes were being filled, a notice
    // could have read empty boxes over texts not yet written.
    m_bFilling = false;
    CQxWinApp* app = GetTheApp();
    CString year;
    // Without an application object the year becomes "0", which no ordinary start year equals, so
    // the year boxes stay open.
    year.Format("%d", app ? app->GetYearFileSession().GetYear() : 0);
    // The length test keeps two empty or malformed dates from passing as the same year. With
    // 20240101, 20241231 and file year 2024, a start year of 2024 locks both boxes; a remembered
    // 2023 leaves them open, so the user can still correct it.
    if (first.GetLength() == 8 && last.GetLength() == 8 && first.Left(4) == last.Left(4) &&
        m_conditions.startYear == year) {
        for (UINT id : {vxres::IDC_XMR_START_YEAR, vxres::IDC_XMR_END_YEAR})
            if (CWnd* box = GetDlgItem(static_cast<int>(id))) box->EnableWindow(FALSE);
    }
    return TRUE;
}

void CXmReconcileDlg::OnEditChange() {
    if (!m_bFilling) UpdateData(TRUE);
}

void CXmReconcileDlg::OnBrowse() {
    // Takes in what was typed before the directory opens, so it starts at the current code. After
    // a cancel the code and the focus stay as they were.
    UpdateData(TRUE);
    CAccountDirDlg dlg(0, m_pDatabase, 1, m_conditions.code);
    if (dlg.DoModal() != IDOK) return;
    m_conditions.code = dlg.m_strCode;
    SetDlgItemText(vxres::IDC_XMR_ACCOUNT, m_conditions.code);
    GotoDlgCtrl(GetDlgItem(vxres::IDC_XMR_ACCOUNT));
}

BOOL CXmReconcileDlg::CanCloseOK() {
    CString refusal;
    int box = 0;
    try {
        // Check reports through refusal, and an empty text means the conditions pass. An exception
        // fills the same text, so both kinds of failure share the branch below; box may then still
        // be 0, in which case the focus is not moved.
        m_conditions.Check(m_pDatabase, refusal, box);
    } catch (const CDaoException& e) {
        refusal = "账户未能读出：\n" + e.GetDescription();
    }
    if (!refusal.IsEmpty()) {
        MessageBox(refusal, kCaption, MB_OK | MB_ICONERROR);
        if (box) GotoDlgCtrl(GetDlgItem(box));
        return FALSE;
    }
    // Derived from the checked texts only, never while the user is typing; a cancelled dialog
    // leaves these members unset.
    m_strStart = m_conditions.StartDate();
    m_strEnd = m_conditions.EndDate();
    m_dBalance = m_conditions.Balance();
    return TRUE;
}
