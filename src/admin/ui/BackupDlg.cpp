#include "admin/ui/BackupDlg.h"

#include "res/SetupDialogResources.h"

CBackupDlg::CBackupDlg(int nMode, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_BACKUP), pParent), m_nMode(nMode) {}
