#include "admin/ui/OperatorsDlg.h"

#include "res/SetupDialogResources.h"

COperatorsDlg::COperatorsDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_OPERATORS), pParent), m_pDatabase(pDatabase) {}
