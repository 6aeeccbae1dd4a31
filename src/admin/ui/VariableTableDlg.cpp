#include "admin/ui/VariableTableDlg.h"

#include <utility>

#include "res/SetupDialogResources.h"

CVariableTableDlg::CVariableTableDlg(CFormulaVarTable table, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_VARIABLE_TABLE), pParent), m_table(std::move(table)) {}
