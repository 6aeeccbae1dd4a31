/*
 * Builds the catalogue window on its template and keeps the caller's arguments in members.
 */
#include "inventory/setup/ui/ChCatalogDlg.h"

#include "res/SetupDialogResources.h"

// The comma operator installs the resources before the base receives the template id.
CChCatalogDlg::CChCatalogDlg(CDaoDatabase* pDatabase, int nKind, const CString& startCode, const CString& text,
                             BOOL bOpening, BOOL bSecond, CWnd* pParent)
    : CQxDlg((vxres::InstallSetupDialogResources(), vxres::IDD_CH_CATALOG), pParent),
      m_pDatabase(pDatabase),
      m_nKind(nKind),
      m_strStartCode(startCode),
      m_strText(text),
      m_bOpening(bOpening),
      m_bSecond(bSecond) {}
