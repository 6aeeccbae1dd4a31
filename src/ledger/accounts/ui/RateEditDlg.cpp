/*
 * Edits one dated rate of a currency and stores it. OnInitDialog splits the record into text
 * fields or proposes values for a new one; CanCloseOK turns the texts back into a record, checks
 * them, and inserts or replaces the rate. m_record has two roles: until a rate is stored it is the
 * state the list showed, which a replacement is checked against, and afterwards it is the stored
 * rate that the caller fetches with GetRecord.
 */
#include "ledger/accounts/ui/RateEditDlg.h"

#include "app/OperationLog.h"
#include "core/db/AfterTransaction.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/Currencies.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/ui/CurrencyDlg.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AccountDialogResources.h"

namespace {

// The least amount accepted. The -1 that RateAmountOf gives for an empty or non-numeric text lies
// below it, so one comparison refuses bad text, zero and negative values.
constexpr double kLeastRateAmount = 0.000001;

// The amount as the field shows it: two decimals, no separators, blank for zero.
CString RateAmountText(double value) { return ReplaceAll(FormatNumber(value, 0, 2, 2, false), ",", ""); }

// The text's value when it is a number, else -1 (refused like a zero).
double RateAmountOf(CString text) {
    text.Trim();
    return IsNumberText(text, -1, -1) && !text.IsEmpty() ? TextToDouble(text) : -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRateEditDlg, CQxEditDlg)
    ON_BN_CLICKED(vxres::IDC_RATE_CONFIRM, OnConfirm)
END_MESSAGE_MAP()

CRateEditDlg::CRateEditDlg(CDaoDatabase* pDatabase, const CString& code, BOOL bAdd, const CRateRecord& record,
                           CWnd* pParent)
    : CQxEditDlg((vxres::InstallAccountDialogResources(), vxres::IDD_RATE_EDIT), pParent),
      m_pDatabase(pDatabase),
      m_strCode(code),
      m_bAdd(bAdd),
      m_record(record) {}

void CRateEditDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_RATE_YEAR, m_yearEdit);
    DDX_Control(pDX, vxres::IDC_RATE_MONTH, m_monthEdit);
    DDX_Control(pDX, vxres::IDC_RATE_DAY, m_dayEdit);
    DDX_Control(pDX, vxres::IDC_RATE_FOREIGN, m_foreignEdit);
    DDX_Control(pDX, vxres::IDC_RATE_HOME, m_homeEdit);
    DDX_Text(pDX, vxres::IDC_RATE_YEAR, m_strYear);
    DDX_Text(pDX, vxres::IDC_RATE_MONTH, m_strMonth);
    DDX_Text(pDX, vxres::IDC_RATE_DAY, m_strDay);
    DDX_Text(pDX, vxres::IDC_RATE_FOREIGN, m_strForeign);
    DDX_Text(pDX, vxres::IDC_RATE_HOME, m_strHome);
}

BOOL CRateEditDlg::OnInitDialog() {
    if (m_bAdd) {
        const CTime today = CTime::GetCurrentTime();
        // The year comes from the ledger session and not from the clock, while month and day are
        // today's.
        m_strYear.Format("%d", vx::ledger::SessionYear());
        m_strMonth.Format("%02d", today.GetMonth());
        m_strDay.Format("%02d", today.GetDay());
        m_strForeign = "100";
        m_strHome.Empty();
    } else {
        // The date is a fixed-width text of year, month and day: "20240305" splits into "2024",
        // "03" and "05".
        m_strYear = m_record.T.Left(4);
        m_strMonth = m_record.T.Mid(4, 2);
        m_strDay = m_record.T.Mid(6);
        // Kept apart from the edit fields because the user may change the date, and ReplaceRate
        // needs the old one to find the rate.
        m_strOldDate = m_record.T;
        m_strForeign = RateAmountText(m_record.MY1);
        m_strHome = RateAmountText(m_record.MY2);
    }
    // Binds the edit members and shows the texts set above, so the formats and limits can only be
    // set after it.
    CQxEditDlg::OnInitDialog();
    SetWindowText(m_bAdd ? "增加汇率..." : "修改汇率...");
    m_yearEdit.SetInputFormat("STRING 0123456789", -1, -1);
    m_yearEdit.LimitText(4);
    m_monthEdit.SetInputFormat("STRING 0123456789", -1, -1);
    m_monthEdit.LimitText(2);
    m_dayEdit.SetInputFormat("STRING 0123456789", -1, -1);
    m_dayEdit.LimitText(2);
    m_foreignEdit.SetInputFormat("NUMBER", 12, 2);
    m_foreignEdit.LimitText(14);
    m_homeEdit.SetInputFormat("NUMBER", 12, 2);
    m_homeEdit.LimitText(14);
    return TRUE;
}

// Sends the template's own confirm button through the same OK handling.
void CRateEditDlg::OnConfirm() { OnOK(); }

BOOL CRateEditDlg::Refuse(const char* text, int nField) {
    MessageBox(text, "Vexlor软件", MB_OK | MB_ICONERROR);
    GotoDlgCtrl(GetDlgItem(nField));
    return FALSE;
}

BOOL CRateEditDlg::CanCloseOK() {
    const int year = TextToInt(m_strYear);
    const int month = TextToInt(m_strMonth);
    const int day = TextToInt(m_strDay);
    if (year < 1990 || year > 9999) return Refuse("设置的年份不合理，输入一数!", vxres::IDC_RATE_YEAR);
    if (month < 1 || month > 12) return Refuse("设置的月份不合理，输入一数!", vxres::IDC_RATE_MONTH);
    // Year and month have passed their checks by now, so DaysInMonth gets a real month: 29
    // February passes in 2024 and is refused in 2023.
    if (day < 1 || day > DaysInMonth(year, month)) return Refuse("设置的日期不合理，输入一数!", vxres::IDC_RATE_DAY);
    const double foreign = RateAmountOf(m_strForeign);
    if (foreign < kLeastRateAmount) return Refuse("外币数不合理，输入一数!", vxres::IDC_RATE_FOREIGN);
    const double home = RateAmountOf(m_strHome);
    if (home < kLeastRateAmount) return Refuse("本位币数不合理，输入一数!", vxres::IDC_RATE_HOME);
    CRateRecord rate;
    // The fields are padded with blanks, which then become zeros: 2024, 3, 5 gives "2024 3 5" and
    // then "20240305". The fixed width is what OnInitDialog relies on when it splits the date.
    rate.T.Format("%4d%2d%2d", year, month, day);
    rate.T.Replace(" ", "0");
    rate.MY1 = foreign;
    rate.MY2 = home;
    try {
        // A change goes only to the rate as the list showed it (m_record until stored).
        CString refusal;
        // Two kinds of failure come back: a refusal text when the listed rate has changed
        // meanwhile, and FALSE without a text when the date is taken. Only ReplaceRate can set the
        // text.
        const bool stored = m_bAdd ? InsertRate(m_strCode, rate, m_pDatabase)
                                   : ReplaceRate(m_strCode, m_strOldDate, rate, m_pDatabase, &m_record, &refusal);
        // Tested before the plain failure, because another date would not help here: the dialog
        // has to end so that the list can be read again.
        if (!refusal.IsEmpty()) {
            m_bStale = TRUE;
            ShowAfterTransaction(m_pDatabase, refusal, MB_OK | MB_ICONWARNING);
            EndDialog(IDCANCEL);
            // EndDialog has already set the cancel result; FALSE keeps the OK handling from going
            // on to a successful close.
            return FALSE;
        }
        if (!stored) {
            AfxMessageBox("当前设置日期的汇率已存在，重新指定一个日期！");
            GotoDlgCtrl(GetDlgItem(vxres::IDC_RATE_YEAR));
            return FALSE;
        }
    } catch (const CDaoException& e) {
        AfxMessageBox("汇率未能保存：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // Replaced only now, so that after a failed attempt the next OK still compares with the rate
    // the list showed.
    m_record = rate;
    COperationLog(0, CCurrencyDlg::kLogOperation,
                  (m_bAdd ? "设置外币(" : "修改外币(") + m_strCode + ")的汇率，时间：" + rate.T);
    return TRUE;
}
