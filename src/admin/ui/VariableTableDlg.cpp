/*
 * The dialog holds the table twice: m_result is what the caller reads, and the list's m_table is
 * what the commands change. The constructor copies the first into the second, and accepting the
 * dialog copies it back, so a cancelled dialog still returns the table as given. The three buttons
 * only pass their clicks on to the list.
 */
#include "admin/ui/VariableTableDlg.h"

#include <utility>

#include "platform/win/DataExchange.h"
#include "res/AdminResources.h"

BEGIN_MESSAGE_MAP(CVariableTableDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_VARIABLE_NEW, OnNewVariable)
    ON_BN_CLICKED(vxres::IDC_VARIABLE_MODIFY, OnModifyVariable)
    ON_BN_CLICKED(vxres::IDC_VARIABLE_DELETE, OnDeleteVariable)
END_MESSAGE_MAP()

CVariableTableDlg::CVariableTableDlg(CFormulaVarTable table, CWnd* pParent)
    : CQxDlg((vxres::InstallAdminResources(), vxres::IDD_VARIABLE_TABLE), pParent), m_result(std::move(table)) {
    // The parameter has already been moved into m_result, so the working copy must be taken from
    // there.
    m_list.m_table = m_result;
}

void CVariableTableDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_VARIABLE_LIST, m_list);
}

BOOL CVariableTableDlg::OnInitDialog() {
    // The base call comes first because its data exchange attaches m_list to the control; columns
    // must then exist before Fill adds rows.
    CQxDlg::OnInitDialog();
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    for (const auto& [width, caption] : {std::pair<UINT, const char*>{65, "变量名"}, {400, "公式"}, {50, "类型"},
                                         {160, "说明"}}) {
        widths.Add(width);
        captions.Add(caption);
    }
    m_list.InsertColumns(widths, captions);
    m_list.Fill();
    m_list.UpdateButtons();
    return TRUE;
}

BOOL CVariableTableDlg::CanCloseOK() {
    m_result = m_list.m_table;
    return TRUE;
}

void CVariableTableDlg::OnNewVariable() { m_list.OnNew(); }
void CVariableTableDlg::OnModifyVariable() { m_list.OnModify(); }
void CVariableTableDlg::OnDeleteVariable() { m_list.OnDelete(); }
