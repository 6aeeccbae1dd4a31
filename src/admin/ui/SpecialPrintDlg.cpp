#include "admin/ui/SpecialPrintDlg.h"

#include "res/SetupDialogResources.h"

CSpecialPrintDlg::CSpecialPrintDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_SPECIAL_PRINT), pParent), m_pDatabase(pDatabase) {}
