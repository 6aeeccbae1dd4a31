#include "admin/ui/YearEndDlg.h"

#include "res/SetupDialogResources.h"

CYearEndDlg::CYearEndDlg(CYearFileSession* pYearFile, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_YEAR_END), pParent), m_pYearFile(pYearFile) {}
