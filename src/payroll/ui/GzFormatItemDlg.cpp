#include "payroll/ui/GzFormatItemDlg.h"

#include "res/SetupDialogResources.h"

CGzFormatItemDlg::CGzFormatItemDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_GZ_FORMAT_ITEM), pParent), m_pDatabase(pDatabase) {}
