/*
 * Asks for the day of an entry session and yields it as one date text. Opening first reads the
 * account count and the bounds of the business year, and ends the dialog at once when there is
 * nothing to enter into. After that the members follow the boxes on each edit, and CanCloseOK
 * passes them to CheckDate together with m_strDate, which the caller reads after OK.
 */
#include "cashbook/ui/XmByDateDlg.h"

#include "admin/BusinessMonths.h"
#include "cashbook/CashEntryRules.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "res/CashbookResources.h"
#include "res/ModuleTables.h"

namespace {
constexpr const char* kByDateCaption = "Vexlor软件";
}

BEGIN_MESSAGE_MAP(CXmByDateDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_XMD_OPEN, OnOK)
    ON_EN_CHANGE(vxres::IDC_XMD_YEAR, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMD_MONTH, OnEditChange)
    ON_EN_CHANGE(vxres::IDC_XMD_DAY, OnEditChange)
END_MESSAGE_MAP()

CXmByDateDlg::CXmByDateDlg(CDaoDatabase* pDatabase, const CStringArray& params, CWnd* pParent)
    : CQxDlg((vxres::InstallCashbookResources(), vxres::IDD_XM_BY_DATE), pParent), m_pDatabase(pDatabase) {
    if (params.GetSize() > 0) m_strYear = params[0];
    if (params.GetSize() > 1) m_strMonth = params[1];
    if (params.GetSize() > 2) m_strDay = params[2];
    // The default is read-only: only the exact text "0" in fourth place clears the tick, so a list
    // of fewer than four texts starts ticked.
    m_bReadOnly = params.GetSize() > 3 && params[3] == "0" ? 0 : 1;
}

void CXmByDateDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Text(pDX, vxres::IDC_XMD_YEAR, m_strYear);
    DDX_Text(pDX, vxres::IDC_XMD_MONTH, m_strMonth);
    DDX_Text(pDX, vxres::IDC_XMD_DAY, m_strDay);
    DDX_Check(pDX, vxres::IDC_XMD_READ_ONLY, m_bReadOnly);
}

BOOL CXmByDateDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    long accounts = 0;
    CString first, last;
    try {
        accounts = QueryLong(m_pDatabase, "Select Count(*) From XM");
        first = CBusinessMonths::GetMonthDateText(m_pDatabase, 1, 0);
        last = CBusinessMonths::GetMonthDateText(m_pDatabase, 12, 1);
    } catch (const CDaoException& e) {
        // EndDialog during initialisation closes the dialog before the user can work in it. The
        // early return also leaves m_bFilling true, so no change notice reads the unfilled boxes.
        MessageBox("账户未能读出：\n" + e.GetDescription(), kByDateCaption, MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (accounts <= 0) {
        MessageBox("本年度尚未设置任何账户", kByDateCaption, MB_OK | MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(vxres::IDC_XMD_YEAR))) edit->LimitText(4);
    for (UINT id : {vxres::IDC_XMD_MONTH, vxres::IDC_XMD_DAY})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))) edit->LimitText(2);
    UpdateData(FALSE);
    m_bFilling = false;
    // Compares the calendar years of the first and last business month: 20240101 and 20241231 both
    // give 2024 and lock the box, while 20240401 and 20250331 differ and leave it open. UpdateData
    // still reads a disabled box, so m_strYear goes on reaching CheckDate.
    if (first.Left(4) == last.Left(4))
        if (CWnd* year = GetDlgItem(vxres::IDC_XMD_YEAR)) year->EnableWindow(FALSE);
    return TRUE;
}

void CXmByDateDlg::OnEditChange() {
    if (!m_bFilling) UpdateData(TRUE);
}

BOOL CXmByDateDlg::CanCloseOK() {
    CString message;
    int box = 0;
    try {
        if (CCashEntryRules::CheckDate(m_strYear, m_strMonth, m_strDay, m_pDatabase, m_strDate, message, box))
            return TRUE;
    } catch (const CDaoException& e) {
        // A failed read names no box, so the year, the first part of the date, takes the focus.
        message = "日历未能读出：\n" + e.GetDescription();
        box = vxres::IDC_XMD_YEAR;
    }
    MessageBox(message, kByDateCaption, MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(box));
    return FALSE;
}
