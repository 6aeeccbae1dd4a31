#include "admin/ui/DataCheckDlg.h"

#include "res/SetupDialogResources.h"

CDataCheckDlg::CDataCheckDlg(CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_DATA_CHECK), pParent) {}
