/*
 * Shows a year file's calendar rows and lets the date of the selected one be changed. Selecting a
 * row copies its label and date into the controls; the list's modify command calls BeginEdit, and
 * typing enables 确认. OnConfirm passes the text to the list's SetMonthDate, which checks it and
 * calls back into ApplyMonthChange for the database part. The row's index travels as m_nSelected.
 * m_bFilling is raised while the program writes to the edit, so that OnDateChanged reacts to the
 * user's typing alone.
 */
#include "admin/ui/BusinessMonthDlg.h"

#include "admin/BusinessMonthChange.h"
#include "admin/BusinessMonths.h"
#include "platform/win/DataExchange.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/Prompts.h"
#include "res/SetupDialogResources.h"
#include "res/YearDialogResources.h"
#include "ui/ListOperations.h"

namespace {

constexpr int kDateChars = 8;
constexpr int kCalendarRows = 13;

}  // namespace

BEGIN_MESSAGE_MAP(CBusinessMonthDlg, CQxDlg)
    ON_EN_CHANGE(vxres::IDC_MONTH_DATE, OnDateChanged)
    ON_BN_CLICKED(vxres::IDC_MONTH_CONFIRM, OnConfirm)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_MONTH_LIST, OnRowChanged)
END_MESSAGE_MAP()

CBusinessMonthDlg::CBusinessMonthDlg(CDaoDatabase* pDatabase, int nYear, CWnd* pParent)
    : CQxDlg((vxres::InstallYearDialogResources(), vxres::IDD_BUSINESS_MONTH),
             pParent),
      m_list(this),
      m_pDatabase(pDatabase),
      m_nYear(nYear) {
    m_bEnterMovesFocus = FALSE;
}

void CBusinessMonthDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_MONTH_LIST, m_list);
    DDX_Control(pDX, vxres::IDC_MONTH_DATE, m_dateEdit);
    DDX_Text(pDX, vxres::IDC_MONTH_DATE, m_strDate);
    DDV_MaxChars(pDX, m_strDate, kDateChars);
}

BOOL CBusinessMonthDlg::OnInitDialog() {
    // Raised before the base initialisation because text set into the edit by the program also
    // sends EN_CHANGE; OnDateChanged would take that for typing and enable 确认.
    m_bFilling = true;
    CQxDlg::OnInitDialog();
    SetWindowText("设置" + m_strWord + "月");
    m_dateEdit.SetInputFormat("STRING DIGIT", kDateChars, -1);
    m_nSelected = -1;
    EnableEdit(FALSE);

    // The list needs the database before Refresh, which loads the calendar from it, and the year
    // before SetMonthDate, which checks dates against it.
    m_list.m_pDatabase = m_pDatabase;
    m_list.m_nYear = m_nYear;
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    widths.Add(150);
    widths.Add(100);
    CStringArray captions;
    captions.Add(m_strWord + "月");
    captions.Add(" 年 月日");
    m_list.InsertColumns(widths, captions);
    m_list.Refresh();
    m_bFilling = false;

    // A damaged calendar (invariant 1).
    const int rows = m_list.GetItemCount();
    if (rows != kCalendarRows) {
        // An empty calendar short-circuits the question and is rebuilt at once. With 1 to 12 rows,
        // answering No leaves the list as loaded. Refresh stops at thirteen rows, so the count is
        // never higher here.
        if (rows == 0 ||
            AfxMessageBox("警告：\n\n\t月份参数已被破坏，是否恢复默认值?", MB_YESNO) == IDYES) {
            CBusinessMonths::Reset(m_pDatabase, m_nYear);
            m_list.Refresh();
        }
    }
    // Comes after m_months is final: the selection change reaches OnRowChanged, which reads label
    // and date from m_months and sets m_nSelected.
    if (m_list.GetItemCount() > 0) ShowAndSelectRow(&m_list, 0);
    return TRUE;
}

BOOL CBusinessMonthDlg::CanCloseOK() { return FALSE; }

void CBusinessMonthDlg::EnableEdit(BOOL bEnable) {
    m_dateEdit.EnableWindow(bEnable);
    GetDlgItem(vxres::IDC_MONTH_CONFIRM)->EnableWindow(bEnable);
}

void CBusinessMonthDlg::OnRowChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const int row = change->iItem;
    // The notification also comes for lost selection and focus changes, and with index -1 when it
    // concerns all items. Only a row that gains the selection and has an entry in m_months passes,
    // so moving from row 2 to row 3 acts once, for row 3.
    if (!(change->uNewState & LVIS_SELECTED) || row < 0 || row >= m_list.m_months.GetSize()) return;
    SetDlgItemText(vxres::IDC_MONTH_LABEL, m_list.m_months[row].m_strLabel);
    m_strDate = m_list.m_months[row].m_strDate;
    m_nSelected = row;
    // UpdateData(FALSE) rewrites the edit and sends EN_CHANGE before it returns, so the flag must
    // enclose just this call.
    m_bFilling = true;
    UpdateData(FALSE);
    m_bFilling = false;
    // A new selection gives up an edit in progress.
    if (m_dateEdit.IsWindowEnabled()) EnableEdit(FALSE);
}

// Enables the edit but leaves 确认 disabled until something is typed. SetSel(6, 8) marks the last
// two of the eight digits: in 20240315 that is 15, so typing replaces the day and keeps year and
// month.
void CBusinessMonthDlg::BeginEdit() {
    m_dateEdit.EnableWindow(TRUE);
    GotoDlgCtrl(&m_dateEdit);
    m_dateEdit.SetSel(6, 8);
}

void CBusinessMonthDlg::OnDateChanged() {
    if (m_bFilling) return;
    UpdateData(TRUE);
    CWnd* confirm = GetDlgItem(vxres::IDC_MONTH_CONFIRM);
    if (!confirm->IsWindowEnabled()) confirm->EnableWindow(TRUE);
}

void CBusinessMonthDlg::OnConfirm() {
    UpdateData(TRUE);
    // When the list returns FALSE the edit stays open with the typed text, so the user can correct
    // it. An index of -1, no row selected, is turned away there as well.
    if (m_list.SetMonthDate(m_nSelected, m_strDate)) EnableEdit(FALSE);
}

BOOL CBusinessMonthDlg::ApplyMonthChange(int nRow, const CString& newDate, const CString& oldDate) {
    return CBusinessMonthChange::Apply(&m_host, m_pDatabase, nRow, newDate, oldDate);
}
