#include "admin/ui/BusinessMonthDlg.h"

#include "res/SetupDialogResources.h"

CBusinessMonthDlg::CBusinessMonthDlg(CDaoDatabase* pDatabase, int nYear, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_BUSINESS_MONTH), pParent),
      m_pDatabase(pDatabase),
      m_nYear(nYear) {}
