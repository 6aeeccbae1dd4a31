#include "admin/ui/SqlMaintainDlg.h"

#include "res/SetupDialogResources.h"

CSqlMaintainDlg::CSqlMaintainDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_SQL_MAINTAIN), pParent), m_pDatabase(pDatabase) {}
