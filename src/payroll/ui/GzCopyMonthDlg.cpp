#include "payroll/ui/GzCopyMonthDlg.h"

#include "res/SetupDialogResources.h"

CGzCopyMonthDlg::CGzCopyMonthDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_GZ_COPY_MONTH), pParent), m_pDatabase(pDatabase) {}
