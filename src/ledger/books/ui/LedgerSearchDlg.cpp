/*
 * Asks for the conditions of a ledger search and turns them into a condition text and a search
 * statement. The constructor fills m_conditions from the document's remembered texts,
 * DoDataExchange moves them between that object and the controls, and the change handlers keep the
 * open and order buttons in step with what is typed. CanCloseOK has the conditions checked and,
 * when nothing is refused, lets RunAndDescribe build both results. The caller reads the results
 * and m_conditions only after DoModal has returned IDOK.
 */
#include "ledger/books/ui/LedgerSearchDlg.h"

#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/books/ui/MarkyDoc.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/LedgerSearchResources.h"

namespace {

constexpr int kSummaryBytes = 40;
constexpr int kAccountBytes = 25;
constexpr int kMonthBytes = 2;
constexpr int kPickAnyAccount = 3;

// The 0 for kNoField tells Refuse that there is no control to put the focus on.
UINT ControlOf(CLedgerSearchConditions::Field field) {
    switch (field) {
    case CLedgerSearchConditions::kSummaryField: return vxres::IDC_LSEARCH_SUMMARY;
    case CLedgerSearchConditions::kAccountField: return vxres::IDC_LSEARCH_ACCOUNT;
    case CLedgerSearchConditions::kFirstAmountField: return vxres::IDC_LSEARCH_FIRST_AMOUNT;
    case CLedgerSearchConditions::kSecondAmountField: return vxres::IDC_LSEARCH_SECOND_AMOUNT;
    case CLedgerSearchConditions::kFirstMonthField: return vxres::IDC_LSEARCH_FIRST_MONTH;
    case CLedgerSearchConditions::kLastMonthField: return vxres::IDC_LSEARCH_LAST_MONTH;
    case CLedgerSearchConditions::kNoField: break;
    }
    return 0;
}

}  // namespace

// The year and the months have no entry here, because UpdateButtons does not look at them. A new
// field that should enable the open button needs an entry of its own.
BEGIN_MESSAGE_MAP(CLedgerSearchDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_LSEARCH_OPEN, OnOpen)
    ON_BN_CLICKED(vxres::IDC_LSEARCH_BROWSE, OnBrowse)
    ON_EN_CHANGE(vxres::IDC_LSEARCH_SUMMARY, OnFieldChanged)
    ON_EN_CHANGE(vxres::IDC_LSEARCH_FIRST_AMOUNT, OnFieldChanged)
    ON_EN_CHANGE(vxres::IDC_LSEARCH_SECOND_AMOUNT, OnFieldChanged)
    ON_EN_CHANGE(vxres::IDC_LSEARCH_ACCOUNT, OnAccountChanged)
END_MESSAGE_MAP()

CLedgerSearchDlg::CLedgerSearchDlg(CMarkyDoc* pDoc, int bLedger, CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxEditDlg((vxres::InstallLedgerSearchResources(), vxres::IDD_LEDGER_SEARCH), pParent),
      m_pDoc(pDoc),
      m_pDatabase(pDatabase),
      m_conditions(bLedger ? 1 : 2) {
    // Without a document the conditions keep the state their constructor gave them. That
    // constructor takes 1 or 2, so a bLedger of 0 is passed on as 2. The comma expression above
    // installs the resources before the base class receives the template id.
    if (m_pDoc) m_conditions.FromTexts(m_pDoc->GetSettings());
}

void CLedgerSearchDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_LSEARCH_SUMMARY, m_summaryEdit);
    DDX_Control(pDX, vxres::IDC_LSEARCH_ACCOUNT, m_accountEdit);
    DDX_Control(pDX, vxres::IDC_LSEARCH_FIRST_AMOUNT, m_firstAmountEdit);
    DDX_Control(pDX, vxres::IDC_LSEARCH_SECOND_AMOUNT, m_secondAmountEdit);
    DDX_Control(pDX, vxres::IDC_LSEARCH_FIRST_MONTH, m_firstMonthEdit);
    DDX_Control(pDX, vxres::IDC_LSEARCH_LAST_MONTH, m_lastMonthEdit);
    DDX_Text(pDX, vxres::IDC_LSEARCH_SUMMARY, m_conditions.m_strSummary);
    DDX_Text(pDX, vxres::IDC_LSEARCH_ACCOUNT, m_conditions.m_strAccount);
    DDX_Text(pDX, vxres::IDC_LSEARCH_FIRST_AMOUNT, m_conditions.m_strFirstAmount);
    DDX_Text(pDX, vxres::IDC_LSEARCH_SECOND_AMOUNT, m_conditions.m_strSecondAmount);
    DDX_Text(pDX, vxres::IDC_LSEARCH_YEAR, m_conditions.m_strYear);
    DDX_Text(pDX, vxres::IDC_LSEARCH_FIRST_MONTH, m_conditions.m_strFirstMonth);
    DDX_Text(pDX, vxres::IDC_LSEARCH_LAST_MONTH, m_conditions.m_strLastMonth);
    // The radio buttons stand in the order of the directions (借方 1, 贷方 2, 自动 3) and orders.
    int direction = m_conditions.m_nDirection - 1;
    // DDX_Radio counts buttons from 0, so the stored direction 3 selects index 2. Local copies
    // carry the indexes, and the members change only in the save pass below.
    int order = m_conditions.m_bByAccount ? 1 : 0;
    DDX_Radio(pDX, vxres::IDC_LSEARCH_DEBIT, direction);
    DDX_Radio(pDX, vxres::IDC_LSEARCH_BY_DATE, order);
    // Index 0 is debit and 1 credit; any other index, such as that of a group without a choice,
    // becomes both sides. In the same way any order index but 1 means by date.
    if (pDX->m_bSaveAndValidate) {
        m_conditions.m_nDirection = direction == 0   ? CLedgerSearchConditions::kDebit
                                    : direction == 1 ? CLedgerSearchConditions::kCredit
                                                     : CLedgerSearchConditions::kBothSides;
        m_conditions.m_bByAccount = order == 1 ? 1 : 0;
    }
}

BOOL CLedgerSearchDlg::OnInitDialog() {
    // The base call comes first, since the first data exchange binds the edit members to their
    // windows; the formats and limits below need those windows.
    CQxEditDlg::OnInitDialog();
    m_summaryEdit.SetInputFormat("STRING NOT |[]'\" ", -1, -1);
    m_summaryEdit.LimitText(kSummaryBytes);
    m_accountEdit.SetInputFormat("CLASSNOSTRING", -1, -1);
    m_accountEdit.LimitText(kAccountBytes);
    m_firstAmountEdit.SetInputFormat("STRING 0123456789.-", -1, -1);
    m_secondAmountEdit.SetInputFormat("STRING 0123456789.-", -1, -1);
    m_firstMonthEdit.LimitText(kMonthBytes);
    m_lastMonthEdit.LimitText(kMonthBytes);
    UpdateButtons();
    return TRUE;
}

// Reads the controls and not m_conditions, because typed text reaches the members only in a saving
// data exchange. Months alone, for example, leave the open button disabled, as they are not among
// the four texts tested.
void CLedgerSearchDlg::UpdateButtons() {
    CString summary, account, first, second;
    GetDlgItemText(vxres::IDC_LSEARCH_SUMMARY, summary);
    GetDlgItemText(vxres::IDC_LSEARCH_ACCOUNT, account);
    GetDlgItemText(vxres::IDC_LSEARCH_FIRST_AMOUNT, first);
    GetDlgItemText(vxres::IDC_LSEARCH_SECOND_AMOUNT, second);
    if (CWnd* open = GetDlgItem(vxres::IDC_LSEARCH_OPEN))
        open->EnableWindow(!summary.IsEmpty() || !account.IsEmpty() || !first.IsEmpty() || !second.IsEmpty());
    for (const UINT id : {vxres::IDC_LSEARCH_BY_DATE, vxres::IDC_LSEARCH_BY_ACCOUNT})
        if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(!account.IsEmpty());
}

void CLedgerSearchDlg::OnFieldChanged() { UpdateButtons(); }

void CLedgerSearchDlg::OnAccountChanged() {
    CString account;
    GetDlgItemText(vxres::IDC_LSEARCH_ACCOUNT, account);
    // Sets the order again at each change of the account text, so an order picked by hand lasts
    // only until the account is next edited.
    CheckRadioButton(vxres::IDC_LSEARCH_BY_DATE, vxres::IDC_LSEARCH_BY_ACCOUNT,
                     account.IsEmpty() ? vxres::IDC_LSEARCH_BY_DATE : vxres::IDC_LSEARCH_BY_ACCOUNT);
    UpdateButtons();
}

void CLedgerSearchDlg::OnOpen() {
    // Enter reaches the default button even while it is disabled (note 2).
    if (CWnd* open = GetDlgItem(vxres::IDC_LSEARCH_OPEN); open && !open->IsWindowEnabled()) return;
    OnOK();
}

void CLedgerSearchDlg::OnBrowse() {
    CString account;
    GetDlgItemText(vxres::IDC_LSEARCH_ACCOUNT, account);
    // The picker takes the ledger as 1 or 0 while the conditions hold 1 or 2, so the number is
    // converted back here.
    CAccountDirDlg picker(m_conditions.m_nLedger == 1 ? 1 : 0, m_pDatabase, kPickAnyAccount, account);
    if (picker.DoModal() == IDOK) SetDlgItemText(vxres::IDC_LSEARCH_ACCOUNT, picker.m_strCode);
    GotoDlgCtrl(GetDlgItem(vxres::IDC_LSEARCH_ACCOUNT));
}

BOOL CLedgerSearchDlg::Refuse(const CString& text, UINT nControl) {
    MessageBox(text, "Vexlor软件", MB_OK | MB_ICONWARNING);
    if (nControl != 0) GotoDlgCtrl(GetDlgItem(static_cast<int>(nControl)));
    return FALSE;
}

// Works on m_conditions as they stand, so the typed texts must have been saved into them before
// the call. Check reports through field which control a refusal belongs to.
BOOL CLedgerSearchDlg::CanCloseOK() {
    CLedgerSearchConditions::Field field = CLedgerSearchConditions::kNoField;
    CString refusal;
    try {
        refusal = m_conditions.Check(m_pDatabase, field);
        // Must follow Check, which may change the texts, and comes before the refusal is tested,
        // so that a refused dialog also shows them as checked.
        UpdateData(FALSE);
        // Stays inside the try block: Describe gets the database, and an engine error there has to
        // keep the dialog open just as one in Check does.
        if (refusal.IsEmpty()) RunAndDescribe();
    } catch (const CDaoException& e) {
        AfxMessageBox("分类账记录未能搜索：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (!refusal.IsEmpty()) return Refuse(refusal, ControlOf(field));
    return TRUE;
}

// Builds both results without checking anything; CanCloseOK calls it only after Check has given an
// empty refusal.
void CLedgerSearchDlg::RunAndDescribe() {
    m_strCondition = m_conditions.Describe(m_pDatabase);
    m_strSql = m_conditions.BuildSearchSql();
}
