/*
 * Installs the setup dialog resources, then builds the window on template IDD_CH_FORMAT.
 */
#include "inventory/setup/ui/ChFormatDlg.h"

#include "res/SetupDialogResources.h"

CChFormatDlg::CChFormatDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_CH_FORMAT), pParent), m_pDatabase(pDatabase) {}
