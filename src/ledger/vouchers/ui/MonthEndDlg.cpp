/*
 * Closes one month of the ledger after asking the user, and ends with IDOK only when the closing
 * succeeded. Opening stores the month in m_strMonth, and the later steps work on that text. OnOK
 * picks the questions to ask and leaves the closing and its log entry to CloseMonth.
 */
#include "ledger/vouchers/ui/MonthEndDlg.h"

#include "app/OperationLog.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/vouchers/MonthEndClosing.h"
#include "platform/dao/DaoException.h"
#include "res/ModuleTables.h"
#include "res/SetupDialogResources.h"

namespace {

constexpr const char* kCaption = "Vexlor软件";
constexpr const char* kWarning = "黄牌警告：";
constexpr int kLedgerModule = 1;
constexpr int kClosingOperation = 4;

}  // namespace

CMonthEndDlg::CMonthEndDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallLedgerResources(), vxres::IDD_MONTH_END), pParent), m_pDatabase(pDatabase) {}

BOOL CMonthEndDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_strMonth = CMonthEndClosing::GetMonthToClose(m_pDatabase);
    // The comparison is by text and works because months have two digits: "12" passes, while "13"
    // counts as a closed year.
    if (m_strMonth.Compare("12") > 0) {
        MessageBox("本年度12月份已月结！", kCaption, MB_OK | MB_ICONSTOP);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CString text;
    text.Format("%4d 年 %s 月", vx::ledger::SessionYear(), m_strMonth.GetString());
    SetDlgItemText(vxres::IDC_MONTH_END_MONTH, text);
    return TRUE;
}

// Close fills the message when it refuses. The log entry comes after both failure exits, so only a
// completed closing is logged, for month 03 as "03 月份结账".
bool CMonthEndDlg::CloseMonth() {
    CString message;
    try {
        if (!CMonthEndClosing::Close(m_strMonth, message, m_pDatabase)) {
            MessageBox(message, kCaption, MB_OK | MB_ICONSTOP);
            return false;
        }
    } catch (const CDaoException& e) {
        MessageBox("结账未能完成：\n" + e.GetDescription(), kCaption, MB_OK | MB_ICONSTOP);
        return false;
    }
    COperationLog(kLedgerModule, kClosingOperation, m_strMonth + " 月份结账");
    return true;
}

// Each path ends the dialog itself, so the base OnOK is not called and the disabled button need
// not be enabled again.
void CMonthEndDlg::OnOK() {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
    try {
        if (CMonthEndClosing::CountVouchers(m_strMonth, m_pDatabase) == 0) {
            const int answer = MessageBox(
                "    本月没有处理任何账务，建议不做月结；若要坚持\r\r"
                "进行月结，则月结后将永远不能在本月处理任何账务。\r\r您是否坚持现在就做月结？",
                kWarning, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
            // CloseMonth runs only after a Yes. This path skips CheckMonth and the second
            // question, and No is the default button in both questions.
            EndDialog(answer == IDYES && CloseMonth() ? IDOK : IDCANCEL);
            return;
        }
        const CString refusal = CMonthEndClosing::CheckMonth(m_strMonth, m_pDatabase);
        if (!refusal.IsEmpty()) {
            MessageBox(refusal, kCaption, MB_OK | MB_ICONSTOP);
            EndDialog(IDCANCEL);
            return;
        }
    } catch (const CDaoException& e) {
        MessageBox("结账未能完成：\n" + e.GetDescription(), kCaption, MB_OK | MB_ICONSTOP);
        EndDialog(IDCANCEL);
        return;
    }
    if (MessageBox("结账后，永远不能操纵本月数据。\r\r立即结账吗？", kWarning,
                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        EndDialog(IDCANCEL);
        return;
    }
    EndDialog(CloseMonth() ? IDOK : IDCANCEL);
}
