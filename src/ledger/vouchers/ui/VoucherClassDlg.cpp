#include "ledger/vouchers/ui/VoucherClassDlg.h"

#include "res/SetupDialogResources.h"

CVoucherClassDlg::CVoucherClassDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_VOUCHER_CLASS), pParent), m_pDatabase(pDatabase) {}
