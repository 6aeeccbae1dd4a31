#include "ledger/vouchers/ui/MonthEndDlg.h"

#include "res/SetupDialogResources.h"

CMonthEndDlg::CMonthEndDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_MONTH_END), pParent), m_pDatabase(pDatabase) {}
