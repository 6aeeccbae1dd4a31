// CQxbbTree: the catalogue's exchange commands. Both open the exchange
// dialog on the tree's year file; the rights are checked here again, since a
// key reaches the command without the menu. After an import the catalogue
// is read again, so that new and replaced tables show at once.
#include "report/designer/ui/BbExChangeTree.h"
#include "report/designer/ui/BbExchangeDlg.h"
#include "report/designer/ui/QxbbTree.h"

void CQxbbTree::OnExportReports() {
    // The exchange dialog's own tree offers no exchange of its own.
    if (dynamic_cast<CBbExChangeTree*>(this) || !m_pDatabase || !IsCommandEnabled(kCmdExport)) return;
    CBbExchangeDlg dlg(CBbExchangeDlg::kExport, m_pDatabase, this);
    dlg.DoModal();
}

void CQxbbTree::OnImportReports() {
    if (dynamic_cast<CBbExChangeTree*>(this) || !m_pDatabase || !IsCommandEnabled(kCmdImport)) return;
    CBbExchangeDlg dlg(CBbExchangeDlg::kImport, m_pDatabase, this);
    dlg.DoModal();
    OnRefresh();
}
