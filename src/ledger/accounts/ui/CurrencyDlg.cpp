#include "ledger/accounts/ui/CurrencyDlg.h"

#include "res/SetupDialogResources.h"

CCurrencyDlg::CCurrencyDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_CURRENCY), pParent), m_pDatabase(pDatabase) {}
