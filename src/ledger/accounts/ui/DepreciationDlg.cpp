/*
 * Sets the dialog up for a database and month, installing the voucher resources before the base
 * constructor takes the template id.
 */
#include "ledger/accounts/ui/DepreciationDlg.h"

#include "res/GenVoucherResources.h"

CDepreciationDlg::CDepreciationDlg(CDaoDatabase* pDatabase, const CString& month, CWnd* pParent)
    : CQxDlg((vxres::InstallGenVoucherResources(), vxres::IDD_GEN_VOUCHER), pParent),
      m_pDatabase(pDatabase),
      m_strMonth(month) {}
