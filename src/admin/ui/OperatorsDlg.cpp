/*
 * Joins the operator list and the rights list into one dialog. Selecting an operator sets the
 * rights list's operator number, choosing a tab sets its current group, and either one makes that
 * list refresh itself. The heading follows the operator shown, with m_strHeadingName remembering
 * the name so that a rename is noticed. OnInitDialog must fill the tabs, prefixes and right items
 * before the first refresh of the rights.
 */
#include "admin/ui/OperatorsDlg.h"

#include "app/QxDataType.h"
#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "res/AdminResources.h"

BEGIN_MESSAGE_MAP(COperatorsDlg, CQxDlg)
    ON_NOTIFY(TCN_SELCHANGE, vxres::IDC_RIGHTS_TABS, OnTabChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, vxres::IDC_OPERATOR_LIST, OnOperatorChanged)
    ON_BN_CLICKED(vxres::IDC_OPERATORS_CLOSE, OnClose)
END_MESSAGE_MAP()

COperatorsDlg::COperatorsDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallAdminResources(), vxres::IDD_OPERATORS), pParent), m_pDatabase(pDatabase) {
    m_bEnterMovesFocus = FALSE;
    m_rightsList.m_pDatabase = pDatabase;
    // Both lists get the database here, ahead of the refreshes in OnInitDialog that read from it.
    m_operatorList.m_pDatabase = pDatabase;
}

void COperatorsDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_RIGHTS_TABS, m_tabs);
    DDX_Control(pDX, vxres::IDC_RIGHTS_LIST, m_rightsList);
    DDX_Control(pDX, vxres::IDC_OPERATOR_LIST, m_operatorList);
    DDX_Text(pDX, vxres::IDC_RIGHTS_HEADING, m_strHeading);
}

BOOL COperatorsDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();

    m_tabs.InsertItem(0, "共享权限");
    // The prefixes run parallel to the tabs, as the tab index picks the prefix. The shared tab 0
    // has "00"; a first data type with module 7 would add tab 1 and \"07\". A tab added without
    // its prefix would shift the groups after it.
    m_rightsList.m_groupPrefixes.RemoveAll();
    m_rightsList.m_groupPrefixes.Add("00");
    if (CQxWinApp* app = GetTheApp()) {
        for (int i = 0; i < app->GetDataTypeCount(); ++i) {
            const CQxDataType* type = app->GetDataTypeAt(i);
            m_tabs.InsertItem(m_tabs.GetItemCount(), type->m_strTabLabel);
            m_rightsList.m_groupPrefixes.Add(FormatString("%02d", type->m_nModule));
        }
    }

    m_operatorList.InitList();
    m_operatorList.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    widths.Add(60);
    captions.Add("代码");
    widths.Add(100);
    captions.Add("姓  名");
    m_operatorList.InsertColumns(widths, captions);

    m_rightsList.InitList();
    // The list has to be in report view for its column and grid lines to show.
    m_rightsList.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SHOWSELALWAYS);
    m_rightsList.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_rightsList.InsertColumn(0, "操作权限", LVCFMT_LEFT, 240);
    m_rightsList.m_nCurrentTab = 0;
    // Starts with the administrator, who heads the operator list, so the rights match the row
    // selected below.
    m_rightsList.m_strOperatorNo = "101";
    m_rightsList.LoadRightItems();

    m_operatorList.Refresh();
    if (m_operatorList.GetItemCount() > 0) ShowAndSelectRow(&m_operatorList, 0);
    m_rightsList.Refresh();

    // An empty operator list gives an empty record, so the heading is still built without reading
    // past the array.
    const COperatorRecord first =
        m_operatorList.m_operators.GetSize() > 0 ? m_operatorList.m_operators[0] : COperatorRecord();
    m_strHeading = first.m_strNumber + " " + first.m_strName + "的操作权限：";
    m_strHeadingName = first.m_strName;
    UpdateData(FALSE);
    return TRUE;
}

BOOL COperatorsDlg::CanCloseOK() {
    // Confirming the dialog edits the selected operator; returning FALSE in every case keeps the
    // dialog open.
    m_operatorList.OnModify();
    return FALSE;
}

void COperatorsDlg::OnTabChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    m_rightsList.m_nCurrentTab = m_tabs.GetCurSel();
    m_rightsList.Refresh();
    UpdateData(FALSE);
}

void COperatorsDlg::OnOperatorChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const int row = reinterpret_cast<const NMLISTVIEW*>(pNMHDR)->iItem;
    // A list view reports item -1 when a change applies to all items, which names no single
    // operator.
    if (row < 0 || row >= m_operatorList.m_operators.GetSize()) return;
    const COperatorRecord& op = m_operatorList.m_operators[row];
    // The notification also comes for focus changes and for rows losing their selection, so the
    // rights are read again only when the operator differs. With number and name both unchanged
    // there is nothing to update.
    if (op.m_strNumber != m_rightsList.m_strOperatorNo) {
        m_rightsList.m_strOperatorNo = op.m_strNumber;
        m_rightsList.Refresh();
    } else if (op.m_strName == m_strHeadingName) {
        return;
    }
    // Also the same operator under a new name: renamed here, or by another workstation
    // when the list read its rows again.
    m_strHeading = "“" + op.m_strNumber + op.m_strName + "”的操作权限：";
    m_strHeadingName = op.m_strName;
    UpdateData(FALSE);
}

// Leaves through the cancel path, since CanCloseOK always refuses.
void COperatorsDlg::OnClose() { OnCancel(); }
