/*
 * Installs the setup dialog resources, then builds the window on template IDD_CH_METHOD.
 */
#include "inventory/setup/ui/ChMethodDlg.h"

#include "res/SetupDialogResources.h"

CChMethodDlg::CChMethodDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_CH_METHOD), pParent), m_pDatabase(pDatabase) {}
