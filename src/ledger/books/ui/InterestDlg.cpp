/*
 * Runs two dialogs, one for the conditions of an interest calculation and one for the date and
 * summary of its posting. In both, edits are exchanged into a conditions object at each change,
 * and CanCloseOK lets that object's Check decide whether the dialog may close. The m_bFilling flag
 * starts true and holds back that exchange while the code itself writes to the boxes. The interest
 * dialog keeps its rate as text in the chosen kind and uses the daily rate as the common step
 * between kinds.
 */
#include "ledger/books/ui/InterestDlg.h"

#include <cstdio>
#include <cstdlib>

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "res/InterestResources.h"

namespace {

constexpr const char* kInterestCaption = "Vexlor软件";

// The position ties four things together: this id, the edit in m_edits, the text in DoDataExchange
// and the input format in OnInitDialog. A change of order has to be made in all of them.
constexpr UINT kInterestEditIds[8] = {vxres::IDC_INT_START_YEAR, vxres::IDC_INT_START_MONTH, vxres::IDC_INT_START_DAY,
                                      vxres::IDC_INT_END_YEAR,   vxres::IDC_INT_END_MONTH,   vxres::IDC_INT_END_DAY,
                                      vxres::IDC_INT_ACCOUNT,    vxres::IDC_INT_RATE};

CString RateText(double rate) { return FormatNumber(rate, 0, 0, 4, false); }

}  // namespace

BEGIN_MESSAGE_MAP(CInterestDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_INT_BROWSE, OnBrowse)
    ON_BN_CLICKED(vxres::IDC_INT_CONFIRM, OnOK)
    ON_CBN_CLOSEUP(vxres::IDC_INT_RATE_KIND, OnRateKindCloseUp)
    ON_EN_CHANGE(vxres::IDC_INT_START_YEAR, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INT_START_MONTH, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INT_START_DAY, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INT_END_YEAR, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INT_END_MONTH, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INT_END_DAY, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INT_ACCOUNT, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INT_RATE, OnEditChange)
END_MESSAGE_MAP()

CInterestDlg::CInterestDlg(int ledger, CDaoDatabase* pDatabase, const CString& start, const CString& end,
                           const CString& code, double dailyRate, int rateKind, int direction, int method, int level,
                           int include, int ownBook, int removeZero, CWnd* pParent)
    : CQxDlg((vxres::InstallInterestResources(), vxres::IDD_INTEREST), pParent), m_nLedger(ledger),
      m_pDatabase(pDatabase), m_nDirection(direction), m_nMethod(method), m_nLevel(level), m_nInclude(include),
      m_nOwnBook(ownBook), m_nRemoveZero(removeZero), m_nRateKind(rateKind) {
    // The date is cut at fixed positions, so 20240315 becomes 2024, 03 and 15.
    m_conditions.startYear = start.Left(4);
    m_conditions.startMonth = start.Mid(4, 2);
    m_conditions.startDay = start.Mid(6, 2);
    m_conditions.endYear = end.Left(4);
    m_conditions.endMonth = end.Mid(4, 2);
    m_conditions.endDay = end.Mid(6, 2);
    m_conditions.code = code;
    // The caller passes a daily rate whatever the kind; the box shows it converted, and DailyRate
    // turns it back.
    m_conditions.rate = RateText(InterestRateOfKind(dailyRate, rateKind));
    // The cashier book shows its include flag in the counter box, so that box starts from the same
    // value; CanCloseOK copies it back.
    m_nCounter = include;
}

void CInterestDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    CString* const texts[8] = {&m_conditions.startYear, &m_conditions.startMonth, &m_conditions.startDay,
                               &m_conditions.endYear,   &m_conditions.endMonth,   &m_conditions.endDay,
                               &m_conditions.code,      &m_conditions.rate};
    for (int i = 0; i < 8; ++i) {
        DDX_Control(pDX, kInterestEditIds[i], m_edits[i]);
        DDX_Text(pDX, kInterestEditIds[i], *texts[i]);
    }
    // A radio index counts from 0 at the first button, while these flags are 1 for that button. So
    // method 1 goes in as index 0, and index 0 comes out as 1 below. When loading, the two steps
    // cancel out and leave a flag of 0 or 1 unchanged.
    m_nMethodRadio = m_nMethod ? 0 : 1;
    m_nDirectionRadio = m_nDirection ? 0 : 1;
    DDX_Radio(pDX, vxres::IDC_INT_EQUAL_MONTHS, m_nMethodRadio);
    DDX_Radio(pDX, vxres::IDC_INT_DEBIT, m_nDirectionRadio);
    // The level is exchanged as the plain index, so 0 means the next level, the button this group
    // starts with. The balance query dialog uses "1" for that choice.
    DDX_Radio(pDX, vxres::IDC_INT_NEXT_LEVEL, m_nLevel);
    m_nMethod = m_nMethodRadio == 0 ? 1 : 0;
    m_nDirection = m_nDirectionRadio == 0 ? 1 : 0;
    DDX_Check(pDX, vxres::IDC_INT_UNREVIEWED, m_nInclude);
    DDX_Check(pDX, vxres::IDC_INT_OWN_BOOK, m_nOwnBook);
    DDX_Check(pDX, vxres::IDC_INT_COUNTER, m_nCounter);
    DDX_Check(pDX, vxres::IDC_INT_REMOVE_ZERO, m_nRemoveZero);
}

BOOL CInterestDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    const int sizes[8] = {4, 2, 2, 4, 2, 2, -1, -1};
    for (int i = 0; i < 6; ++i) m_edits[i].SetInputFormat("STRING DIGIT", sizes[i], -1);
    m_edits[6].SetInputFormat("CLASSNOSTRING", -1, -1);
    m_edits[7].SetInputFormat("NUMBER 0123456789.", -1, -1);
    // The ledger hides two boxes and the cashier book one. Naming the unreviewed box twice keeps
    // the list at two entries, and hiding it again changes nothing.
    const UINT hidden[] = {m_nLedger ? vxres::IDC_INT_OWN_BOOK : vxres::IDC_INT_UNREVIEWED,
                           m_nLedger ? vxres::IDC_INT_COUNTER : vxres::IDC_INT_UNREVIEWED};
    for (UINT id : hidden)
        if (CWnd* box = GetDlgItem(static_cast<int>(id))) {
            box->EnableWindow(FALSE);
            box->ShowWindow(SW_HIDE);
        }
    long accounts = 0, records = 0;
    try {
        accounts = QueryLong(m_pDatabase, m_nLedger ? "Select Count(*) From Subt" : "Select Count(*) From XM");
        // Records are counted only when there are accounts. Otherwise the count stays 0, and the
        // test below looks at accounts first so that the message names the right cause.
        if (accounts > 0)
            records = QueryLong(m_pDatabase, m_nLedger ? "Select Count(*) From P0 Where MK='4'"
                                                       : "Select Count(*) From PX Where MK='4'");
    } catch (const CDaoException& e) {
        MessageBox("账户未能读出：\n" + e.GetDescription(), kInterestCaption, MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (accounts <= 0 || records <= 0) {
        MessageBox(accounts <= 0 ? "本年度未建立账户无需计息！" : "本年度无任何数据，无需计息！", kInterestCaption,
                   MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(vxres::IDC_INT_RATE_KIND))) {
        kinds->ResetContent();
        // Each item starts with its kind number, which OnRateKindCloseUp reads back. The numbers
        // must also match the positions, because SetCurSel below takes the kind as an index.
        for (const char* item : {"0 日利率", "1 月利率", "2 年利率"}) kinds->AddString(item);
        kinds->SetExtendedUI(TRUE);
        kinds->SetCurSel(m_nRateKind);
    }
    UpdateData(FALSE);
    // Cleared only after the boxes are filled. Until then a change message is ignored and cannot
    // read half-filled boxes over the members.
    m_bFilling = false;
    return TRUE;
}

void CInterestDlg::OnEditChange() {
    if (!m_bFilling) UpdateData(TRUE);
}

// Reads the rate text in the current kind. Text that does not begin with a number leaves the rate
// at 0.
double CInterestDlg::DailyRate() const {
    double rate = 0;
    std::sscanf(m_conditions.rate.GetString(), "%lf", &rate);
    return DailyInterestRate(rate, m_nRateKind);
}

// Keeps the rate itself the same while its kind changes: the shown figure goes to a daily rate
// under the old kind and from there to the new one. It also runs when the list closes on the same
// kind.
void CInterestDlg::OnRateKindCloseUp() {
    UpdateData(TRUE);
    int kind = 0;
    if (auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(vxres::IDC_INT_RATE_KIND))) {
        // With nothing selected the index is negative and the kind stays 0, the daily rate.
        const int chosen = kinds->GetCurSel();
        if (chosen >= 0) {
            CString item;
            kinds->GetLBText(chosen, item);
            // The first character holds the kind, so "1 月利率" gives 1.
            kind = std::atoi(item.Left(1).GetString());
        }
    }
    // Must come before m_nRateKind changes, since DailyRate uses it. In the other order the figure
    // would be read in the new kind and converted straight back, leaving the old number under a
    // new name.
    const double daily = DailyRate();
    m_nRateKind = kind;
    m_conditions.rate = RateText(InterestRateOfKind(daily, kind));
    // Writing the box raises a change message; the flag stops it from starting another exchange.
    m_bFilling = true;
    SetDlgItemText(vxres::IDC_INT_RATE, m_conditions.rate);
    m_bFilling = false;
}

void CInterestDlg::OnBrowse() {
    UpdateData(TRUE);
    CAccountDirDlg dlg(m_nLedger ? 1 : 0, m_pDatabase, 3, m_conditions.code);
    if (dlg.DoModal() != IDOK) return;
    m_conditions.code = dlg.m_strCode;
    // This write needs no flag: the exchange it sets off reads the same code back.
    SetDlgItemText(vxres::IDC_INT_ACCOUNT, m_conditions.code);
    GotoDlgCtrl(GetDlgItem(vxres::IDC_INT_ACCOUNT));
}

// A refusal or a database failure keeps the dialog open. The box id starts at 0, which leaves the
// focus where it is unless the check names a box.
BOOL CInterestDlg::CanCloseOK() {
    CString refusal;
    int box = 0;
    try {
        m_conditions.Check(m_pDatabase, m_nLedger, refusal, box);
    } catch (const CDaoException& e) {
        refusal = "账户未能读出：\n" + e.GetDescription();
    }
    if (!refusal.IsEmpty()) {
        MessageBox(refusal, kInterestCaption, MB_OK | MB_ICONERROR);
        if (box) GotoDlgCtrl(GetDlgItem(box));
        return FALSE;
    }
    // The check box on screen for the cashier book is the counter one, so its state becomes the
    // include flag the caller reads.
    if (!m_nLedger) m_nInclude = m_nCounter;
    return TRUE;
}

// ---- the posting dialog ----

BEGIN_MESSAGE_MAP(CInterestPostDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_INTP_CONFIRM, OnOK)
    ON_EN_CHANGE(vxres::IDC_INTP_YEAR, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INTP_MONTH, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INTP_DAY, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_INTP_SUMMARY, OnEditChange)
END_MESSAGE_MAP()

CInterestPostDlg::CInterestPostDlg(CDaoDatabase* pDatabase, const CString& defaultDate, CWnd* pParent)
    : CQxDlg((vxres::InstallInterestResources(), vxres::IDD_INTEREST_POST), pParent), m_pDatabase(pDatabase) {
    // The widths split the digits, and reading them as numbers drops leading zeros: 20240305 gives
    // 2024, 3 and 5. A part that cannot be read stays 0 and is shown as 0.
    int y = 0, m = 0, d = 0;
    std::sscanf(defaultDate.GetString(), "%4d%2d%2d", &y, &m, &d);
    m_conditions.year.Format("%d", y);
    m_conditions.month.Format("%d", m);
    m_conditions.day.Format("%d", d);
    m_conditions.summary = "利息";
}

void CInterestPostDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_INTP_SUMMARY, m_summaryEdit);
    DDX_Text(pDX, vxres::IDC_INTP_YEAR, m_conditions.year);
    DDX_Text(pDX, vxres::IDC_INTP_MONTH, m_conditions.month);
    DDX_Text(pDX, vxres::IDC_INTP_DAY, m_conditions.day);
    DDX_Text(pDX, vxres::IDC_INTP_SUMMARY, m_conditions.summary);
    // The button follows the texts only when they are read from the boxes, since only then do the
    // members hold what the user sees.
    if (pDX->m_bSaveAndValidate)
        if (CWnd* confirm = GetDlgItem(vxres::IDC_INTP_CONFIRM))
            confirm->EnableWindow(!m_conditions.year.IsEmpty() && !m_conditions.month.IsEmpty() &&
                                  !m_conditions.day.IsEmpty() && !m_conditions.summary.IsEmpty());
}

BOOL CInterestPostDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    for (UINT id : {vxres::IDC_INTP_YEAR, vxres::IDC_INTP_MONTH, vxres::IDC_INTP_DAY, vxres::IDC_INTP_SUMMARY})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id))))
            edit->LimitText(id == vxres::IDC_INTP_YEAR ? 4 : id == vxres::IDC_INTP_SUMMARY ? 40 : 2);
    m_summaryEdit.SetInputFormat("STRING NOT |[]'\"", -1, -1);
    UpdateData(FALSE);
    m_bFilling = false;
    // Loading the boxes does not touch the confirm button, so this second exchange, in the reading
    // direction, sets its first state.
    UpdateData(TRUE);
    return TRUE;
}

// Reads the boxes at each keystroke, which is also what keeps the confirm button in step with
// them.
void CInterestPostDlg::OnEditChange() {
    if (!m_bFilling) UpdateData(TRUE);
}

BOOL CInterestPostDlg::CanCloseOK() {
    CString refusal;
    int box = 0;
    try {
        m_conditions.Check(m_pDatabase, refusal, box);
    } catch (const CDaoException& e) {
        refusal = "记账日期未能核对：\n" + e.GetDescription();
    }
    if (!refusal.IsEmpty()) {
        MessageBox(refusal, kInterestCaption, MB_OK | MB_ICONERROR);
        if (box) GotoDlgCtrl(GetDlgItem(box));
        return FALSE;
    }
    // Set only after a passed check, so a refused attempt does not change the date the caller
    // reads.
    m_strDate = m_conditions.Date();
    return TRUE;
}
