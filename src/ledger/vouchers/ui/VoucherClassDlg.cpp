/*
 * Hosts the voucher class list and keeps its buttons in step with it. The button handlers pass the
 * work on to the same list methods that serve the list's own commands, then call UpdateButtons.
 * OnInitDialog sets up the columns, fills the list and decides whether the dialog may stay open at
 * all. The list holds a pointer back to the dialog, so that its commands can refresh the buttons
 * as well.
 */
#include "ledger/vouchers/ui/VoucherClassDlg.h"

#include "ledger/vouchers/VoucherClassRules.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "res/VoucherClassResources.h"
#include "ui/ListOperations.h"

namespace {

// The row icon is the program's shared picture 600.
unsigned InstallClassResources() {
    vxres::InstallAdminResources();
    vxres::InstallVoucherClassResources();
    return vxres::IDD_VOUCHER_CLASS;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVoucherClassDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_VOUCHER_CLASS_NEW, OnNewClass)
    ON_BN_CLICKED(vxres::IDC_VOUCHER_CLASS_MODIFY, OnModifyClass)
    ON_BN_CLICKED(vxres::IDC_VOUCHER_CLASS_DELETE, OnDeleteClass)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_VOUCHER_CLASS_LIST, OnListChanged)
END_MESSAGE_MAP()

CVoucherClassDlg::CVoucherClassDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg(InstallClassResources(), pParent), m_pDatabase(pDatabase) {
    m_bEnterMovesFocus = FALSE;
    // Both pointers must be set before OnInitDialog, where Refill reads through m_pDatabase.
    m_list.m_pDlg = this;
    m_list.m_pDatabase = pDatabase;
}

void CVoucherClassDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_VOUCHER_CLASS_LIST, m_list);
}

BOOL CVoucherClassDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    widths.Add(80);
    captions.Add("类别字");
    widths.Add(120);
    captions.Add("类别名称");
    // Widths and captions are matched by position, so they are added in pairs; the order is that
    // of the texts in the list's Refill, code then name.
    m_list.InsertColumns(widths, captions);
    try {
        m_list.Refill();
        // The vouchers are counted only when the list came up empty; a file with classes opens
        // whether it has vouchers or not.
        if (m_list.GetItemCount() == 0 && CountVouchers(m_pDatabase) >= 1) {
            // Rule 1.
            MessageBox("本年度已有记账凭证，不能再设置凭证类别!", "Vexlor软件", MB_OK | MB_ICONWARNING);
            EndDialog(IDCANCEL);
            return TRUE;
        }
    } catch (const CDaoException& e) {
        // A read error does not end the dialog: it stays open with the rows that were read, and
        // UpdateButtons below sets the buttons to match.
        AfxMessageBox("凭证类别未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    if (m_list.GetItemCount() > 0) ShowAndSelectRow(&m_list, 0);
    UpdateButtons();
    return TRUE;
}

void CVoucherClassDlg::UpdateButtons() {
    // The list may call this through its back pointer, so a dialog without a window is let pass.
    if (!GetSafeHwnd()) return;
    const bool rows = m_list.GetItemCount() > 0;
    const UINT selected = m_list.GetSelectedCount();
    // With three rows and two of them selected, modify is disabled and delete enabled; with one
    // selected, both are enabled.
    if (CWnd* modify = GetDlgItem(vxres::IDC_VOUCHER_CLASS_MODIFY)) modify->EnableWindow(rows && selected == 1);
    if (CWnd* remove = GetDlgItem(vxres::IDC_VOUCHER_CLASS_DELETE)) remove->EnableWindow(rows && selected >= 1);
}

void CVoucherClassDlg::OnNewClass() {
    m_list.OnNew();
    UpdateButtons();
}

void CVoucherClassDlg::OnModifyClass() {
    m_list.OnModify();
    UpdateButtons();
}

void CVoucherClassDlg::OnDeleteClass() {
    m_list.OnDelete();
    UpdateButtons();
}

void CVoucherClassDlg::OnListChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    UpdateButtons();
}
