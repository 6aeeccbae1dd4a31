// The report view's editing commands: the clipboard, undo and redo, rows and
// columns, sizes, number formats and alignment, and their enabling. The rules
// are CBbEditCommands'; the view opens the dialogs, reaches the clipboard and
// repaints.
#include <algorithm>

#include "app/QxWinApp.h"
#include "core/util/ClipboardText.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Prompts.h"
#include "platform/win/System.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/ui/BbAlignDlg.h"
#include "report/designer/ui/BbCellSizeDlg.h"
#include "report/designer/ui/BbDataType.h"
#include "report/designer/ui/BbNumberFormatDlg.h"
#include "report/designer/ui/BbRowColDlg.h"
#include "report/designer/ui/QxbbDoc.h"
#include "report/designer/ui/QxbbView.h"

namespace {

// Key under which CopyText asks the application for the data type object that holds the shared
// copy text.
constexpr int kEditReportModule = 3;

// Both counts must be positive before a command clamps to the last cell: with no columns, nColNum
// - 1 is -1 and std::clamp would get an upper bound below its lower bound of 0.
BOOL EditHasGrid(const CQxbbData& g) { return g.nRowNum > 0 && g.nColNum > 0; }

}  // namespace

// Hands out a reference, so copying in one view and pasting in another work on one and the same
// string. A null application, a missing module and an object of another type all end at the
// function's static string.
CString& CQxbbView::CopyText() {
    CQxWinApp* app = GetTheApp();
    if (auto* module = app ? dynamic_cast<CBbDataType*>(app->FindDataType(kEditReportModule)) : nullptr)
        return module->m_strCopyText;
    // Without the module (a view on its own) copies keep their codes within the program alike.
    static CString own;
    return own;
}

// ---- clipboard ----

BOOL CQxbbView::OnEditCopy() {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return FALSE;
    if (GetSafeHwnd()) SetFocus();
    // The core gets the shared copy text along with the document, and the returned text goes to
    // the system clipboard. When it is empty, the next line stops before SetClipboardText and the
    // clipboard keeps what it had.
    const CString text = CBbEditCommands::Copy(doc->m_core, CopyText());
    return !text.IsEmpty() && SetClipboardText(text, CF_TEXT, this);
}

void CQxbbView::OnCopyCommand() { OnEditCopy(); }

void CQxbbView::OnEditCut() {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    // The cells are cleared only after the copy has succeeded, so a clipboard that refuses the
    // text costs no data. On a read-only report the command still copies and then stops.
    if (OnEditCopy() && !doc->IsReadOnly()) ClearSelection();
}

void CQxbbView::ClearSelection() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || doc->IsReadOnly() || !EditHasGrid(doc->Grid())) return;
    CQxbbData& g = doc->m_core.m_grid;
    // Selected characters go from the current cell's text: its edit display and caret follow.
    const BOOL inText = g.nSelMode == 1;
    // The mode was read beforehand, so the choice of repaint below rests on what was selected when
    // the command began, whatever the command does to nSelMode.
    CBbEditCommands::ClearSelection(doc->m_core);
    if (inText) SetCurrentCell(g.nCurCol, g.nCurRow, FALSE, 1);
    else RefreshAllPanes(FALSE);
}

void CQxbbView::OnEditPaste() {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    // Focus comes back to the view even when the report turns out to be read-only and nothing is
    // pasted.
    if (GetSafeHwnd()) SetFocus();
    if (doc->IsReadOnly()) return;
    CString text, refusal;
    // A failure with an empty refusal ends silently; one that carries a message beeps and shows
    // it. In both cases the document is untouched.
    if (!GetPastedText(text, this, refusal)) {
        if (!refusal.IsEmpty()) {
            MessageBeep(static_cast<UINT>(-1));
            AfxMessageBox(refusal, MB_ICONEXCLAMATION);
        }
        return;
    }
    // Paste receives the clipboard text and the program's own copy text side by side. Its result
    // decides the repaint: nothing pasted needs none, a single value needs the current cell
    // brought into view, and any other result redraws all panes.
    switch (CBbEditCommands::Paste(doc->m_core, text, CopyText())) {
    case CBbEditCommands::kPastedNothing: return;
    case CBbEditCommands::kPastedValue: EnsureCellVisible(TRUE); return;
    default: RefreshAllPanes(FALSE); return;
    }
}

// ---- undo and redo ----

void CQxbbView::UndoRedo(BOOL isUndo) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || doc->IsReadOnly()) return;
    if (GetSafeHwnd()) SetFocus();
    if (!doc->m_core.UndoRedo(isUndo)) return;
    // The order matters: the panes' first column and row must lie inside the restored grid before
    // they are repainted, and the selection is settled last because that step also scrolls to the
    // current cell.
    KeepShownStartInGrid();  // a structure step may bring back a smaller grid
    RefreshAllPanes(TRUE);
    SettleAfterUndo();
}

// Limits each pane's first shown column and row to the grid, without repainting; the callers do
// that next. With 5 columns left, a pane starting at column 7 moves to 4. For an empty grid the
// inner std::max turns -1 into 0, so the range stays valid. The document must exist.
void CQxbbView::KeepShownStartInGrid() {
    const CQxbbData& g = GetDocument()->Grid();
    for (CQxbbView* pane : Panes()) {
        pane->m_nFirstColumn = std::clamp(pane->m_nFirstColumn, 0, std::max(g.nColNum - 1, 0));
        pane->m_nFirstRow = std::clamp(pane->m_nFirstRow, 0, std::max(g.nRowNum - 1, 0));
    }
}

void CQxbbView::SettleAfterUndo() {
    CQxbbData& g = GetDocument()->Grid();
    if (!EditHasGrid(g)) return;
    // The current cell is clamped first because the collapsed selection below is built from it.
    g.nCurCol = std::clamp(g.nCurCol, 0, g.nColNum - 1);
    g.nCurRow = std::clamp(g.nCurRow, 0, g.nRowNum - 1);
    // As a key that moves nothing: Shift keeps a range, anything else collapses to the current cell.
    if (!(GetKeyState(VK_SHIFT) < 0 && g.nSelMode == 2)) {
        // The list of areas and rcSel describe the same selection, so they are reset together.
        // Text mode 1 is left as it is; only range mode 2 drops back to 0.
        g.arSelAreas.RemoveAll();
        g.rcSel = CQxbbData::Area{g.nCurCol, g.nCurRow, g.nCurCol, g.nCurRow};
        if (g.nSelMode == 2) g.nSelMode = 0;
    }
    // Still needed when Shift has kept the range, since its far corner may lie outside the grid
    // that undo brought back.
    CBbEditCommands::ClampSelection(g);
    EnsureCellVisible(TRUE);
}

void CQxbbView::OnEditUndo() { UndoRedo(TRUE); }
void CQxbbView::OnEditRedo() { UndoRedo(FALSE); }

// ---- rows and columns ----

void CQxbbView::OnInsertRowsColumns() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || doc->IsReadOnly()) return;
    const CQxbbData& g = doc->Grid();
    // Either limit blocks the whole command, even if there is room in the other direction. An
    // empty grid is accepted here, unlike in deletion, so the first rows and columns can be
    // inserted.
    if (g.nRowNum >= CQxbbData::kMaxRows || g.nColNum >= CQxbbData::kMaxColumns) return;
    // The same dialog class serves insertion with 1 and deletion with 0.
    CBbRowColDlg dlg(1, this);
    dlg.m_nRows = g.nRowNum;
    dlg.m_nColumns = g.nColNum;
    dlg.m_nCurRow = g.nCurRow;
    dlg.m_nCurColumn = g.nCurCol;
    if (dlg.DoModal() != IDOK) return;
    // Mind the order of arguments: the column comes before the row in both pairs, while the
    // dialog's fields are filled rows first.
    CBbEditCommands::InsertRowsColumns(doc->m_core, dlg.m_answer.startColumn, dlg.m_answer.startRow,
                                       dlg.m_answer.columns, dlg.m_answer.rows);
    RefreshAllPanes(TRUE);
}

void CQxbbView::OnDeleteRowsColumns() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || doc->IsReadOnly() || !EditHasGrid(doc->Grid())) return;
    const CQxbbData& g = doc->Grid();
    CBbRowColDlg dlg(0, this);
    dlg.m_nRows = g.nRowNum;
    dlg.m_nColumns = g.nColNum;
    dlg.m_nCurRow = g.nCurRow;
    dlg.m_nCurColumn = g.nCurCol;
    if (dlg.DoModal() != IDOK) return;
    CBbEditCommands::DeleteRowsColumns(doc->m_core, dlg.m_answer.startColumn, dlg.m_answer.startRow,
                                       dlg.m_answer.columns, dlg.m_answer.rows);
    // The selection may now lie beyond the grid: it is brought back in before anything uses it.
    CBbEditCommands::ClampSelection(doc->Grid());
    // The first shown row or column may have been deleted, so the panes are moved back inside the
    // grid before the repaint.
    KeepShownStartInGrid();
    RefreshAllPanes(TRUE);
}

// ---- sizes, number formats, alignment ----

void CQxbbView::OnRowColumnSize() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || !EditHasGrid(doc->Grid())) return;
    CQxbbData::Area block;
    int width = 0, height = 0;
    BOOL sameWidth = TRUE, sameHeight = TRUE;
    // Fills the selected block, its width and height, and two flags that tell whether these are
    // uniform; the dialog starts from all of them.
    doc->m_core.GetSelectionSizes(block, width, height, sameWidth, sameHeight);
    CBbCellSizeDlg dlg(this);
    dlg.SetGrid(doc->Grid(), block, width, height, sameWidth, sameHeight);
    if (dlg.DoModal() != IDOK) return;
    // The block is taken back from the dialog, not from the local variable that was passed in.
    // Width and height have their own apply flags, and a FALSE result skips the repaint.
    if (!CBbEditCommands::ApplySizes(doc->m_core, dlg.Block(), dlg.m_answer.width, dlg.m_answer.height,
                                     dlg.m_answer.applyWidth, dlg.m_answer.applyHeight))
        return;
    RefreshAllPanes(TRUE);
    EnsureCellVisible(FALSE);
}

void CQxbbView::OnNumberFormat() {
    CQxbbDoc* doc = GetDocument();
    if (!doc || doc->IsReadOnly() || !EditHasGrid(doc->Grid())) return;
    CQxbbData::Pair pair;
    BOOL same = TRUE;
    // The flag tells the dialog whether the selection shares one format, so that a mixed selection
    // can be presented as such.
    CBbEditCommands::GetSelectionNumberFormat(doc->m_core, pair, same);
    CBbNumberFormatDlg dlg(pair.first, pair.second, same, this);
    if (dlg.DoModal() != IDOK) return;
    if (CBbEditCommands::ApplyNumberFormat(doc->m_core, dlg.GetFormat())) RefreshAllPanes(FALSE);
}

// A negative argument opens the alignment dialog; zero or more is an alignment code that is
// applied at once. Both ways repaint only if a cell really changed.
void CQxbbView::ApplyAlignment(int argument) {
    CQxbbDoc* doc = GetDocument();
    if (!doc || doc->IsReadOnly() || !EditHasGrid(doc->Grid())) return;
    BOOL changed = FALSE;
    if (argument < 0) {
        CQxbbData::Pair pair;
        BOOL sameHorizontal = TRUE, sameVertical = TRUE, multiArea = FALSE;
        doc->m_core.GetSelectionAlignment(pair, sameHorizontal, sameVertical, multiArea);
        CBbAlignDlg dlg(this);
        dlg.m_nHorizontal = pair.first;
        dlg.m_nVertical = pair.second;
        dlg.m_bSameHorizontal = sameHorizontal;
        dlg.m_bSameVertical = sameVertical;
        dlg.m_bMultiArea = multiArea;
        if (dlg.DoModal() != IDOK) return;
        // Each direction has its own apply flag, so one can be set while the other stays as it is
        // in the cells.
        changed = CBbEditCommands::ApplyAlignmentChoice(doc->m_core, dlg.m_nHorizontal, dlg.m_nVertical,
                                                        dlg.m_bApplyHorizontal, dlg.m_bApplyVertical);
    } else {
        // The document's two alignment members are those RefreshFormatState stored for the
        // selection, with -1 for a direction in which the cells differ.
        changed = CBbEditCommands::ApplyAlignmentCode(doc->m_core, argument, doc->m_nHorzAlign, doc->m_nVertAlign);
    }
    if (changed) RefreshAllPanes(FALSE);
}

void CQxbbView::OnAlignmentCommand(UINT nID) {
    // The test for zero or more is essential: passing on a negative result for a foreign command
    // would open the dialog.
    if (nID == CBbEditCommands::kCellLayout) ApplyAlignment(-1);
    else if (const int argument = CBbEditCommands::AlignmentArgument(nID); argument >= 0) ApplyAlignment(argument);
}

void CQxbbView::OnUpdateEditCommand(CCmdUI* pCmdUI) {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    BOOL enabled = FALSE;
    int check = 0;
    // The clipboard is queried only for the paste command; other commands get FALSE without a
    // system call.
    const BOOL clipboard = pCmdUI->m_nID == CBbEditCommands::kPaste && IsClipboardFormatAvailable(CF_TEXT);
    // A FALSE result leaves the item's state untouched.
    if (!CBbEditCommands::UpdateCommand(doc->m_core, pCmdUI->m_nID, clipboard, doc->m_nHorzAlign,
                                        doc->m_nVertAlign, enabled, check))
        return;
    pCmdUI->Enable(enabled);
    // Check marks are set only on alignment commands, so items such as copy or undo never have
    // theirs altered here.
    if (CBbEditCommands::AlignmentArgument(pCmdUI->m_nID) >= 0) pCmdUI->SetCheck(check);
}
