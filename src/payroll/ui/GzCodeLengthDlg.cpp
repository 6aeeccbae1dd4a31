#include "payroll/ui/GzCodeLengthDlg.h"

#include "res/SetupDialogResources.h"

CGzCodeLengthDlg::CGzCodeLengthDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_GZ_CODE_LENGTH), pParent), m_pDatabase(pDatabase) {}
