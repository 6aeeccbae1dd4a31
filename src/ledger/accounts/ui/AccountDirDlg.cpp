#include "ledger/accounts/ui/AccountDirDlg.h"

#include "res/SetupDialogResources.h"

CAccountDirDlg::CAccountDirDlg(BOOL bLedger, CDaoDatabase* pDatabase, int nMode, const CString& initialCode,
                               BOOL bOpening, const Options& options, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_ACCOUNT_DIR), pParent),
      m_bLedger(bLedger),
      m_pDatabase(pDatabase),
      m_nMode(nMode),
      m_strInitialCode(initialCode),
      m_bOpening(bOpening),
      m_options(options) {}
