#include "report/designer/ui/ReportExportCommand.h"

#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "report/designer/ReportExport.h"
#include "report/grid/QxbbData.h"
#include "ui/QxSaveAsDlg.h"
#include "ui/QxWaitDlg.h"

BOOL ExportReportGrid(const CQxbbData& grid, int layer, CWnd* /*pOwner*/) {
    const CString name = CReportExport::ProposedName(grid);
    CString path = name;
    int selected = 0, result = 0;
    if (!AskExportFile(path, selected, result, 2, 0, 1)) return FALSE;
    BOOL written = FALSE;
    {
        CQxWaitDlg wait;
        // The chosen type decides: without a workbook writer the workbook
        // export says so rather than writing text under a workbook's name.
        if (selected == 0) written = CReportExport::ExportText(grid, path, layer);
        else if (selected == 1) written = CReportExport::ExportSpreadsheet(grid, path, layer);
    }
    if (!written) return FALSE;
    if (CQxWinApp* app = GetTheApp()) app->LogExportDocument(FormatString("“%s”导出：“%s”", name.GetString(), path.GetString()));
    return TRUE;
}
