// CQxbbView: the edit-state, print-state and tool commands. When a command is
// offered, its check mark and what becomes of a tool dialog's answer are
// CBbViewCommands' rules; the view opens the dialogs, hands them copies of
// what they need and repaints.
//
//  1. Every command checks its enabling again before it runs: an
//     accelerator reaches the handler without the menu's update.
//  2. The dialogs never change the grid. The layer tools (calculation,
//     audit, consolidation) apply their answer as one undo step; the
//     settings (passwords, variables, page setup) count one change.
#include "app/AdminPort.h"
#include "app/QxWinApp.h"
#include "formula/FormulaVarTable.h"
#include "formula/ReportSnapshot.h"
#include "platform/win/CmdUI.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/BbPageSettings.h"
#include "report/designer/BbViewCommands.h"
#include "report/designer/ui/BbAuditDlg.h"
#include "report/designer/ui/BbCalculateDlg.h"
#include "report/designer/ui/BbConsolidateDlg.h"
#include "report/designer/ui/BbPageSetupDlg.h"
#include "report/designer/ui/BbSetPasswordDlg.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"
#include "report/designer/ui/ReportExportCommand.h"
#include "ui/QxCalcDlg.h"

namespace {

// Gathers the document fields that the command rules need beside the core. The menu update and the
// check before a run both build it here, so they judge a command from the same facts.
CBbViewCommands::Source SourceOf(const CQxbbDoc& doc) {
    CBbViewCommands::Source source;
    source.database = doc.m_bDatabase;
    source.number = doc.m_nNo;
    source.childNo = doc.m_strChildNo;
    return source;
}

}  // namespace

BOOL CQxbbView::IsToolCommandEnabled(UINT nID) const {
    const CQxbbDoc* doc = GetDocument();
    if (!doc) return FALSE;
    // Direct printing has no rule of its own here: it is asked about under the ordinary print ID.
    if (nID == ID_FILE_PRINT_DIRECT) nID = ID_FILE_PRINT;
    BOOL enabled = FALSE;
    int check = 0;
    // Both answers count: a command that UpdateCommand returns FALSE for is refused whatever it
    // left in enabled. The call stands left of && because it fills enabled, which is read only
    // afterwards. The check mark is dropped.
    return CBbViewCommands::UpdateCommand(doc->m_core, SourceOf(*doc), nID, enabled, check) && enabled;
}

void CQxbbView::OnUpdateToolCommand(CCmdUI* pCmdUI) {
    const CQxbbDoc* doc = GetDocument();
    BOOL enabled = FALSE;
    int check = 0;
    // The return value is not needed: without a document, or when nothing is filled in, the
    // starting values leave the item grey and unchecked.
    if (doc) CBbViewCommands::UpdateCommand(doc->m_core, SourceOf(*doc), pCmdUI->m_nID, enabled, check);
    pCmdUI->Enable(enabled);
    pCmdUI->SetCheck(check);
}

void CQxbbView::AfterLayersChanged() { RefreshAllPanes(FALSE); }

// One handler serves several command IDs; EditStateOf turns the ID into the state to set. The
// panes are repainted only when SetEditState returns TRUE.
void CQxbbView::OnEditState(UINT nID) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !IsToolCommandEnabled(nID)) return;
    if (CBbViewCommands::SetEditState(doc->m_core, CBbViewCommands::EditStateOf(nID))) RefreshAllPanes(FALSE);
}

void CQxbbView::OnPrintByRow() {
    if (CQxbbDoc* doc = GetDocument()) CBbViewCommands::TogglePrintByRow(doc->m_core);
}

void CQxbbView::OnPrintByColumn() {
    if (CQxbbDoc* doc = GetDocument()) CBbViewCommands::TogglePrintByColumn(doc->m_core);
}

void CQxbbView::OnCalculate() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !IsToolCommandEnabled(CBbViewCommands::kCalculate)) return;
    CBbCalculateDlg dlg(doc, this);
    // Anything but OK leaves before the apply call, so a cancelled dialog costs neither an undo
    // step nor a repaint.
    if (dlg.DoModal() != IDOK) return;
    CBbViewCommands::ApplyCalculation(doc->m_core, dlg.GetTexts(), dlg.GetFormulas());
    AfterLayersChanged();
}

void CQxbbView::OnAudit() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !IsToolCommandEnabled(CBbViewCommands::kAudit)) return;
    CBbAuditDlg dlg(doc, this);
    if (dlg.DoModal() != IDOK) return;
    // The answer comes from two places: the texts from the dialog's walk, the formulas from the
    // dialog itself.
    CBbViewCommands::ApplyAudit(doc->m_core, dlg.GetWalk().GetTexts(), dlg.GetFormulas());
    AfterLayersChanged();
}

void CQxbbView::OnConsolidate() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !IsToolCommandEnabled(CBbViewCommands::kConsolidate)) return;
    CBbConsolidateDlg dlg(doc, this);
    if (dlg.DoModal() != IDOK) return;
    CBbViewCommands::ApplyConsolidation(doc->m_core, dlg.GetResult().GetCells());
    AfterLayersChanged();
}

void CQxbbView::OnEncrypt() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !IsToolCommandEnabled(CBbViewCommands::kPasswords)) return;
    const CQxbbData& g = doc->Grid();
    // A document without a path, such as one not saved yet, is named to the dialog by its title.
    const CString path = doc->GetPathName().IsEmpty() ? doc->GetTitle() : doc->GetPathName();
    // Read password first, then write, here and in ApplyPasswords. Both are strings, so a swap
    // would compile unnoticed; the report file's header stores them the other way round.
    CBbSetPasswordDlg dlg(path, g.sReadPsd, g.sWritePsd, this);
    if (dlg.DoModal() != IDOK) return;
    CBbViewCommands::ApplyPasswords(doc->m_core, dlg.m_strNewRead, dlg.m_strNewWrite);
}

void CQxbbView::OnVariables() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !IsToolCommandEnabled(CBbViewCommands::kVariables)) return;
    CQxWinApp* app = GetTheApp();
    IAdminServices* admin = app ? app->GetAdminServices() : nullptr;
    if (!admin) return;
    // The dialog edits this local table. When it returns false the copy is dropped and the
    // document's variables stay as they were.
    CFormulaVarTable copy = doc->Grid().varTable;
    if (!admin->RunVariableTableDialog(copy, this)) return;
    CBbViewCommands::ApplyVariables(doc->m_core, copy);
}

void CQxbbView::OnPageSetup() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !IsToolCommandEnabled(CBbViewCommands::kPageSetup)) return;
    CBbPageSetupDlg dlg(this);
    // The dialog must have the grid's settings before DoModal; its answer is read back from
    // m_settings.
    dlg.SetGrid(doc->Grid());
    if (dlg.DoModal() != IDOK) return;
    CBbViewCommands::ApplyPageSetup(doc->m_core, dlg.m_settings);
}

void CQxbbView::OnCalculator() {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    SetFocus();
    // Clamped before the two calls below, so that they work from a selection inside the grid.
    CBbEditCommands::ClampSelection(doc->Grid());
    // Asked once before the dialog opens and used twice. When FALSE the calculator still opens,
    // but its OK changes nothing.
    const BOOL takes = CBbViewCommands::CalculatorTakesResult(doc->m_core);
    CQxCalcDlg dlg(takes, CBbViewCommands::BuildSumExpression(doc->m_core), this);
    if (dlg.DoModal() != IDOK || !takes) return;
    CBbViewCommands::ApplyCalculatorResult(doc->m_core, dlg.m_strResult);
    RefreshAllPanes(FALSE);
    // The current cell is read after the result is applied, then set again, column before row.
    const CQxbbData& g = doc->Grid();
    SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
}

void CQxbbView::OnExport() {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    CQxWinApp* app = GetTheApp();
    const CQxbbData& g = doc->Grid();
    // An empty grid, say 0 rows by 5 columns, ends the command silently, as does the application's
    // refusal. Without an application object only the size decides.
    if (g.nRowNum <= 0 || g.nColNum <= 0 || (app && !app->CanExportDocument())) return;
    ExportReportGrid(g, doc->m_core.m_nEditState, this);
}
