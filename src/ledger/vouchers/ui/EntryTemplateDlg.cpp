#include "ledger/vouchers/ui/EntryTemplateDlg.h"

#include "res/SetupDialogResources.h"

CEntryTemplateDlg::CEntryTemplateDlg(CDaoDatabase* pDatabase, BOOL bChoose, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_ENTRY_TEMPLATE), pParent),
      m_pDatabase(pDatabase),
      m_bChoose(bChoose) {}
