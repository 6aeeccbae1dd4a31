#include "payroll/ui/GzDeptEmployeeDlg.h"

#include "res/SetupDialogResources.h"

CGzDeptEmployeeDlg::CGzDeptEmployeeDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_GZ_DEPT_EMPLOYEE), pParent), m_pDatabase(pDatabase) {}
