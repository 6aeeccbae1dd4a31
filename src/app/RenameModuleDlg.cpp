/*
 * Shows the label given at construction in one text field and writes the edited text back to
 * m_strLabel for the caller.
 */
#include "app/RenameModuleDlg.h"

#include "platform/win/DataExchange.h"
#include "res/ResourceIds.h"

IMPLEMENT_DYNAMIC(CRenameModuleDlg, CQxDlg)

CRenameModuleDlg::CRenameModuleDlg(const CString& label, CWnd* pParent)
    : CQxDlg(vxres::IDD_RENAME_MODULE, pParent, 128), m_strLabel(label) {}

void CRenameModuleDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Text(pDX, vxres::IDC_MODULE_NAME, m_strLabel);
}
