/*
 * Runs two linked lists, where the selection in the format list decides what the item list shows.
 * The constructor gives both lists the database and a pointer to each other, and OnInitDialog
 * fills them, formats first, because the items need a format code. From then on OnFormatChanged
 * hands every relevant change of selection to ShowFormat of the item list.
 */
#include "payroll/ui/GzFormatItemDlg.h"

#include "payroll/ui/PayrollListSupport.h"
#include "platform/dao/DaoException.h"
#include "platform/win/DataExchange.h"
#include "res/PayrollResources.h"
#include "ui/ListOperations.h"

using namespace vx::payroll;

BEGIN_MESSAGE_MAP(CGzFormatItemDlg, CQxDlg)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_GZ_FORMAT_LIST, OnFormatChanged)
END_MESSAGE_MAP()

CGzFormatItemDlg::CGzFormatItemDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallPayrollDialogResources(), vxres::IDD_GZ_FORMAT_ITEM), pParent), m_pDatabase(pDatabase) {
    m_bEnterMovesFocus = FALSE;
    m_formatList.m_pDatabase = pDatabase;
    m_formatList.m_pItemList = &m_itemList;
    m_itemList.m_pDatabase = pDatabase;
    m_itemList.m_pFormatList = &m_formatList;
}

void CGzFormatItemDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GZ_FORMAT_LIST, m_formatList);
    DDX_Control(pDX, vxres::IDC_GZ_ITEM_LIST, m_itemList);
}

BOOL CGzFormatItemDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    PrepareList(m_formatList, {{"序", 35}, {"格式名", 120}});
    PrepareList(m_itemList, {{"序号", 45}, {"名称", 90}, {"公式", 180}, {"值类型", 50}, {"向下月复制工资数吗", 130}});
    try {
        m_formatList.Reload();
        if (m_formatList.GetItemCount() > 0) {
            SelectOnlyRow(&m_formatList, 0);
            // The format is set directly and Reload called below, so a database error from either
            // list lands in the one catch here.
            m_itemList.m_strFormat = m_formatList.m_records[0].KNO;
        } else {
            m_itemList.m_strFormat.Empty();
        }
        m_itemList.Reload();
        if (m_itemList.GetItemCount() > 0) SelectOnlyRow(&m_itemList, 0);
    } catch (const CDaoException& e) {
        ReportDatabaseError(e.GetDescription());
    }
    return TRUE;
}

BOOL CGzFormatItemDlg::CanCloseOK() {
    CWnd* focus = CWnd::GetFocus();
    const int id = focus ? focus->GetDlgCtrlID() : 0;
    if (id == static_cast<int>(vxres::IDC_GZ_FORMAT_LIST)) m_formatList.OnModify();
    else if (id == static_cast<int>(vxres::IDC_GZ_ITEM_LIST)) m_itemList.OnModify();
    // FALSE on every path keeps the dialog open, also when neither list has the focus and nothing
    // was modified.
    return FALSE;
}

void CGzFormatItemDlg::OnFormatChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The exclusive or leaves the selected bit set only if it differs between the old and the new
    // state. A mere move of the focus is skipped, which saves reading the items again.
    if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
    CString format;
    // Moving the selection to another row notifies once for the row that loses it and once for the
    // row that gains it. While no row or several are selected, format stays empty and the item
    // list is cleared.
    if (m_formatList.GetSelectedCount() == 1) {
        const int row = GetFirstSelectedItem(&m_formatList);
        if (row >= 0 && row < m_formatList.m_records.GetSize()) format = m_formatList.m_records[row].KNO;
    }
    m_itemList.ShowFormat(format);
}
