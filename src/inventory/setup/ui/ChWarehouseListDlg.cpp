/*
 * Installs the setup dialog resources before the base takes its template, and keeps pResult as a
 * bare pointer, null by default.
 */
#include "inventory/setup/ui/ChWarehouseListDlg.h"

#include "res/SetupDialogResources.h"

CChWarehouseListDlg::CChWarehouseListDlg(CDaoDatabase* pDatabase, const CString& selectCode, CString* pResult,
                                         CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_CH_WAREHOUSE_LIST), pParent),
      m_pDatabase(pDatabase),
      m_strSelectCode(selectCode),
      m_pResult(pResult) {}
