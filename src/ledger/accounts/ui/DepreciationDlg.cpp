#include "ledger/accounts/ui/DepreciationDlg.h"

#include "res/SetupDialogResources.h"

CDepreciationDlg::CDepreciationDlg(CDaoDatabase* pDatabase, const CString& month, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_GEN_VOUCHER), pParent),
      m_pDatabase(pDatabase),
      m_strMonth(month) {}
