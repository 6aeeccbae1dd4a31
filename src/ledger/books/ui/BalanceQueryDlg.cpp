/*
 * Asks for the conditions of the balance and turnover table and hands them back through public
 * members. The constructor splits the dates into parts, OnInitDialog refuses a year without
 * accounts and sets up the controls, and DoDataExchange moves texts and check boxes both ways. The
 * level and table radios are outside that exchange and are read from the buttons directly. On OK
 * the parts go into a CBalanceConditions, and the period, level and include flag are written only
 * when its check gives no refusal.
 */
#include "ledger/books/ui/BalanceQueryDlg.h"

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "core/db/DbQueries.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/books/BalanceConditions.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "platform/win/Prompts.h"
#include "res/BalanceQueryResources.h"

namespace {

// Turns the field a check refused into the control to focus. The result 0 means no control, which
// CanCloseOK takes as leaving the focus alone; a new field without a case here ends up the same
// way.
UINT FieldControl(CBalanceConditions::Field field) {
    switch (field) {
    case CBalanceConditions::kStartYear: return vxres::IDC_BALQ_START_YEAR;
    case CBalanceConditions::kStartMonth: return vxres::IDC_BALQ_START_MONTH;
    case CBalanceConditions::kStartDay: return vxres::IDC_BALQ_START_DAY;
    case CBalanceConditions::kEndYear: return vxres::IDC_BALQ_END_YEAR;
    case CBalanceConditions::kEndMonth: return vxres::IDC_BALQ_END_MONTH;
    case CBalanceConditions::kEndDay: return vxres::IDC_BALQ_END_DAY;
    case CBalanceConditions::kAccount: return vxres::IDC_BALQ_ACCOUNT;
    case CBalanceConditions::kNoField: break;
    }
    return 0;
}

// Hiding alone is not enough: a hidden control that is still enabled can be reached by its
// mnemonic key, so both states change together. A control absent from the template is passed over.
void ShowControl(CWnd* dlg, UINT id, bool shown) {
    if (CWnd* control = dlg->GetDlgItem(static_cast<int>(id))) {
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        control->EnableWindow(shown ? TRUE : FALSE);
    }
}

// Unlike ShowControl this leaves the control visible but grey, for options that return when the
// other table kind is chosen.
void EnableControl(CWnd* dlg, UINT id, bool enabled) {
    if (CWnd* control = dlg->GetDlgItem(static_cast<int>(id))) control->EnableWindow(enabled ? TRUE : FALSE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CBalanceQueryDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_BALQ_BROWSE, OnBrowse)
    ON_BN_CLICKED(vxres::IDC_BALQ_BALANCE_TABLE, OnTableKind)
    ON_BN_CLICKED(vxres::IDC_BALQ_TURNOVER_TABLE, OnTableKind)
END_MESSAGE_MAP()

CBalanceQueryDlg::CBalanceQueryDlg(int bLedger, CDaoDatabase* pDatabase, const CString& start, const CString& end,
                                   const CString& account, const CString& level, int bInclude, int bOwnBook,
                                   int bDropZeroBalance, int bDropZeroTurnover, int bBalanceTable, UINT nIDTemplate,
                                   CWnd* pParent)
    : CQxDlg((vxres::InstallBalanceQueryResources(), nIDTemplate), pParent),
      m_pDatabase(pDatabase),
      m_bLedger(bLedger),
      m_strEnd(end),
      m_strStart(start),
      m_strLevel(level),
      m_bBalanceTable(bBalanceTable),
      m_strStartYear(start.Left(4)),
      m_strStartMonth(start.Mid(4, 2)),
      m_strStartDay(start.Right(2)),
      m_strEndYear(end.Left(4)),
      m_strEndMonth(end.Mid(4, 2)),
      m_strEndDay(end.Right(2)),
      m_strAccount(account),
      m_bInclude(bInclude),
      m_bUnreviewed(bInclude),
      m_bOwnBook(bOwnBook),
      m_bCounter(bInclude),
      m_bDropZeroBalance(bDropZeroBalance),
      m_bDropZeroTurnover(bDropZeroTurnover) {
    // The parts come from fixed positions of an eight-digit date: 20240315 gives 2024, 03 and 15.
    // Without an application object the year shows as 0.
    CQxWinApp* app = GetTheApp();
    m_strYear.Format("%d", app ? app->GetYearFileSession().GetYear() : 0);
}

void CBalanceQueryDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    // Attaches the account edit to its member, which has to happen before OnInitDialog sets its
    // input format.
    DDX_Control(pDX, vxres::IDC_BALQ_ACCOUNT, m_accountEdit);
    DDX_Text(pDX, vxres::IDC_BALQ_YEAR, m_strYear);
    DDX_Text(pDX, vxres::IDC_BALQ_START_YEAR, m_strStartYear);
    DDX_Text(pDX, vxres::IDC_BALQ_START_MONTH, m_strStartMonth);
    DDX_Text(pDX, vxres::IDC_BALQ_START_DAY, m_strStartDay);
    DDX_Text(pDX, vxres::IDC_BALQ_END_YEAR, m_strEndYear);
    DDX_Text(pDX, vxres::IDC_BALQ_END_MONTH, m_strEndMonth);
    DDX_Text(pDX, vxres::IDC_BALQ_END_DAY, m_strEndDay);
    DDX_Text(pDX, vxres::IDC_BALQ_ACCOUNT, m_strAccount);
    DDX_Check(pDX, vxres::IDC_BALQ_UNREVIEWED, m_bUnreviewed);
    DDX_Check(pDX, vxres::IDC_BALQ_OWN_BOOK, m_bOwnBook);
    DDX_Check(pDX, vxres::IDC_BALQ_COUNTER, m_bCounter);
    DDX_Check(pDX, vxres::IDC_BALQ_DROP_LEVEL, m_bDropZeroBalance);
    DDX_Check(pDX, vxres::IDC_BALQ_DROP_QUIET, m_bDropZeroTurnover);
}

BOOL CBalanceQueryDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    long accounts = 0;
    try {
        // The general ledger keeps its accounts in Subt, the cashier book in XM.
        accounts = QueryLong(m_pDatabase, m_bLedger ? "Select Count(*) From Subt" : "Select Count(*) From XM");
    } catch (const CDaoException& e) {
        AfxMessageBox("账户未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        // EndDialog only marks the dialog for closing, so the return is needed to skip the rest of
        // the setup; DoModal then gives IDCANCEL.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (accounts <= 0) {
        AfxMessageBox("本年度尚未建立会计科目", MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_accountEdit.SetInputFormat("CLASSNOSTRING", -1, -1);
    m_accountEdit.LimitText(25);
    for (UINT id : {vxres::IDC_BALQ_START_YEAR, vxres::IDC_BALQ_END_YEAR})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->LimitText(4);
    for (UINT id : {vxres::IDC_BALQ_START_MONTH, vxres::IDC_BALQ_START_DAY, vxres::IDC_BALQ_END_MONTH,
                    vxres::IDC_BALQ_END_DAY})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->LimitText(2);
    ShowControl(this, vxres::IDC_BALQ_UNREVIEWED, m_bLedger != 0);
    ShowControl(this, vxres::IDC_BALQ_OWN_BOOK, m_bLedger == 0);
    ShowControl(this, vxres::IDC_BALQ_COUNTER, m_bLedger == 0);
    // Any level text other than "0" selects the next level. CheckRadioButton clears the whole id
    // range it is given, so the ids of each radio group must stay together.
    const int level = m_strLevel == "0" ? vxres::IDC_BALQ_ALL_LEVELS : vxres::IDC_BALQ_NEXT_LEVEL;
    CheckRadioButton(vxres::IDC_BALQ_NEXT_LEVEL, vxres::IDC_BALQ_ALL_LEVELS, level);
    CheckRadioButton(vxres::IDC_BALQ_BALANCE_TABLE, vxres::IDC_BALQ_TURNOVER_TABLE,
                     m_bBalanceTable ? vxres::IDC_BALQ_BALANCE_TABLE : vxres::IDC_BALQ_TURNOVER_TABLE);
    UpdateData(FALSE);
    // Runs after the radios are set, because it takes the table kind from the buttons; before that
    // it would read the turnover table.
    OnTableKind();
    return TRUE;
}

void CBalanceQueryDlg::OnTableKind() {
    m_bBalanceTable = IsDlgButtonChecked(vxres::IDC_BALQ_BALANCE_TABLE) ? 1 : 0;
    const bool turnover = !m_bBalanceTable;
    for (UINT id : {vxres::IDC_BALQ_START_YEAR, vxres::IDC_BALQ_START_MONTH, vxres::IDC_BALQ_START_DAY,
                    vxres::IDC_BALQ_DROP_QUIET})
        EnableControl(this, id, turnover);
    // Both the member and the box are cleared: with the member alone, the next UpdateData(TRUE)
    // would bring the old tick back. Returning to the turnover table enables the box but does not
    // restore the tick.
    if (m_bBalanceTable) {
        m_bDropZeroTurnover = 0;
        CheckDlgButton(vxres::IDC_BALQ_DROP_QUIET, 0);
    }
}

void CBalanceQueryDlg::OnBrowse() {
    // Fetches the typed code first, so the directory receives what is in the box now. After a
    // cancel the code stays and the focus still goes to the account box.
    UpdateData(TRUE);
    CAccountDirDlg dlg(m_bLedger ? 1 : 0, m_pDatabase, 3, m_strAccount);
    if (dlg.DoModal() == IDOK) {
        m_strAccount = dlg.m_strCode;
        SetDlgItemText(vxres::IDC_BALQ_ACCOUNT, m_strAccount);
    }
    GotoDlgCtrl(GetDlgItem(vxres::IDC_BALQ_ACCOUNT));
}

// An empty refusal is the sign of a passed check. The check works on the text members and not on
// the boxes, so they must have been exchanged before this runs.
BOOL CBalanceQueryDlg::CanCloseOK() {
    CBalanceConditions conditions;
    conditions.m_bLedger = m_bLedger;
    conditions.m_bBalanceTable = m_bBalanceTable;
    conditions.m_strStartYear = m_strStartYear;
    conditions.m_strStartMonth = m_strStartMonth;
    conditions.m_strStartDay = m_strStartDay;
    conditions.m_strEndYear = m_strEndYear;
    conditions.m_strEndMonth = m_strEndMonth;
    conditions.m_strEndDay = m_strEndDay;
    conditions.m_strAccount = m_strAccount;
    CBalanceConditions::Field field = CBalanceConditions::kNoField;
    CString refusal;
    try {
        refusal = conditions.Check(m_pDatabase, field);
    } catch (const CDaoException& e) {
        // A database failure is treated as a refusal, which keeps the dialog open so that the user
        // can try again or cancel.
        refusal = "账户未能读出：\n" + e.GetDescription();
    }
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
        if (const UINT control = FieldControl(field)) GotoDlgCtrl(GetDlgItem(static_cast<int>(control)));
        return FALSE;
    }
    // The period is taken over only now, so a refused attempt leaves the earlier start and end as
    // they were.
    m_strStart = conditions.m_strStart;
    m_strEnd = conditions.m_strEnd;
    m_strLevel.Format("%d", IsDlgButtonChecked(vxres::IDC_BALQ_NEXT_LEVEL) ? 1 : 0);
    UpdateData(TRUE);
    // Needs the UpdateData before it, which brings in the two boxes. Only one of them is visible,
    // and the ledger flag picks that one.
    m_bInclude = m_bLedger ? m_bUnreviewed : m_bCounter;
    return TRUE;
}
