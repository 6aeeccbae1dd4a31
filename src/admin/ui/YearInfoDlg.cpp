#include "admin/ui/YearInfoDlg.h"

#include "res/SetupDialogResources.h"

CYearInfoDlg::CYearInfoDlg(CYearFileSession* pYearFile, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_YEAR_INFO), pParent), m_pYearFile(pYearFile) {}
