// CBbViewCommands: edit states, print states and the tools of the report view.
#include "report/designer/BbViewCommands.h"

#include <algorithm>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/BbPageSettings.h"

namespace {

using Area = CQxbbData::Area;

bool HasGrid(const CQxbbData& g) { return g.nRowNum > 0 && g.nColNum > 0; }

// Tool results go into the child layer for a child table and into the mother layer otherwise.
int ResultState(const CQxbbDocCore& core) {
    return core.m_bChildTable ? CQxbbDocCore::kChildText : CQxbbDocCore::kMotherText;
}

// Applies a tool's layers and records the changed block under `kind`.
BOOL ApplyLayers(CQxbbDocCore& core, const CStringArray& texts, const CStringArray* formulas, int formulaLayer,
                 int kind) {
    // The whole grid is copied before any layer is written, because the changed block is found by
    // comparing the two states afterwards.
    const CQxbbData before = core.m_grid;
    // The view switches to the result layer, and it stays there even when the comparison finds no
    // change and FALSE is returned.
    core.m_nEditState = ResultState(core);
    core.SetLayerTexts(texts, core.m_nEditState);
    if (formulas) core.SetLayerTexts(*formulas, formulaLayer);
    Area rect;
    const CString block = core.m_grid.DiffBlock(before, rect);
    // An empty block means the tool left the grid as it was, so no undo step is added.
    if (block.IsEmpty()) return FALSE;
    CBbUndoRecord record;
    record.kind = kind;
    record.column = rect.left;
    record.row = rect.top;
    record.text = block;
    core.AddUndoRecord(record, FALSE, TRUE, TRUE);
    return TRUE;
}

}  // namespace

BOOL CBbViewCommands::UpdateCommand(const CQxbbDocCore& core, const Source& source, UINT id, BOOL& enabled,
                                    int& check) {
    const bool grid = HasGrid(core.m_grid);
    const bool writable = !core.m_bReadOnly;
    // The source is asked last, and only when the grid, write access and child table conditions
    // already hold.
    const bool tools = grid && writable && core.m_bChildTable && source.IsReady();
    check = 0;
    switch (id) {
    // The edit states are 0 mother text, 1 fetch formulas, 2 audit formulas and 3 child text; the
    // commands come in a different order, so the numbers here must agree with EditStateOf.
    case kMotherText: enabled = TRUE; check = core.m_nEditState == 0; return TRUE;
    case kChildText: enabled = grid && core.m_bChildTable; check = core.m_nEditState == 3; return TRUE;
    case kFetchFormula: enabled = grid; check = core.m_nEditState == 1; return TRUE;
    case kAuditFormula: enabled = grid; check = core.m_nEditState == 2; return TRUE;
    case kPrintByRow: enabled = TRUE; check = core.m_bPrintByRow != FALSE; return TRUE;
    case kPrintByColumn: enabled = TRUE; check = core.m_bPrintByColumn != FALSE; return TRUE;
    // Each tool is blocked while the other one's formulas are being edited: calculation in state
    // 2, audit in state 1.
    case kCalculate: enabled = tools && core.m_nEditState != 2; return TRUE;
    case kAudit: enabled = tools && core.m_nEditState != 1; return TRUE;
    case kConsolidate: enabled = tools; return TRUE;
    case kPasswords: case kVariables: enabled = grid && writable; return TRUE;
    case kPageSetup: case kPrint: case kPrintPreview: enabled = grid; return TRUE;
    case kCalculator: enabled = TRUE; return TRUE;
    // An unknown command leaves enabled untouched, so the caller must look at the return value
    // first.
    default: return FALSE;
    }
}

int CBbViewCommands::EditStateOf(UINT id) {
    switch (id) {
    case kMotherText: return 0;
    case kChildText: return 3;
    case kFetchFormula: return 1;
    case kAuditFormula: return 2;
    default: return -1;
    }
}

// The -1 that EditStateOf returns for a foreign command is refused here, so the two can be
// chained. Whether a state suits the table is not tested; UpdateCommand disables the child text
// command for that.
BOOL CBbViewCommands::SetEditState(CQxbbDocCore& core, int state) {
    if (state < 0 || state > 3 || core.m_nEditState == state) return FALSE;
    core.m_nEditState = state;
    return TRUE;
}

// Switching one mode on switches the other off, and both may be off. CBbPagePlan tests printing by
// row first, so with both set printing by column would have no effect.
void CBbViewCommands::TogglePrintByRow(CQxbbDocCore& core) {
    core.m_bPrintByRow = !core.m_bPrintByRow;
    if (core.m_bPrintByRow) core.m_bPrintByColumn = FALSE;
}

void CBbViewCommands::TogglePrintByColumn(CQxbbDocCore& core) {
    core.m_bPrintByColumn = !core.m_bPrintByColumn;
    if (core.m_bPrintByColumn) core.m_bPrintByRow = FALSE;
}

BOOL CBbViewCommands::ApplyCalculation(CQxbbDocCore& core, const CStringArray& texts, const CStringArray& formulas) {
    // The formulas are written along with the results, so one comparison covers both layers and a
    // single undo record holds them.
    return ApplyLayers(core, texts, &formulas, CQxbbDocCore::kFetchFormula, CQxbbDocCore::kCalculation);
}

BOOL CBbViewCommands::ApplyAudit(CQxbbDocCore& core, const CStringArray& texts, const CStringArray& auditFormulas) {
    return ApplyLayers(core, texts, &auditFormulas, CQxbbDocCore::kAuditFormula, CQxbbDocCore::kAudit);
}

BOOL CBbViewCommands::ApplyConsolidation(CQxbbDocCore& core, const CStringArray& texts) {
    // Without formulas the layer argument is not used; the 0 only fills its place.
    return ApplyLayers(core, texts, nullptr, 0, CQxbbDocCore::kCellBlock);
}

BOOL CBbViewCommands::ApplyPasswords(CQxbbDocCore& core, const CString& readPassword, const CString& writePassword) {
    CQxbbData& g = core.m_grid;
    // Equal passwords return before the counter is raised, so confirming unchanged values does not
    // count as a change to the settings.
    if (g.sReadPsd == readPassword && g.sWritePsd == writePassword) return FALSE;
    g.sReadPsd = readPassword;
    g.sWritePsd = writePassword;
    ++core.m_nChanges[kSettingsCounter];
    return TRUE;
}

BOOL CBbViewCommands::ApplyVariables(CQxbbDocCore& core, const CFormulaVarTable& table) {
    // The comparison must come before the assignment, which would make both tables equal and hide
    // the change.
    if (core.m_grid.varTable == table) return FALSE;
    core.m_grid.varTable = table;
    ++core.m_nChanges[kSettingsCounter];
    return TRUE;
}

// The settings are stored as given and counted as a change even when they equal the old ones; the
// checks have to be made beforehand.
void CBbViewCommands::ApplyPageSetup(CQxbbDocCore& core, const CBbPageSettings& settings) {
    settings.StoreInto(core.m_grid);
    ++core.m_nChanges[kSettingsCounter];
}

CString CBbViewCommands::BuildSumExpression(const CQxbbDocCore& core) {
    const CQxbbData& g = core.m_grid;
    CString expression;
    if (g.nSelMode == 0 || !HasGrid(g)) return expression;
    std::vector<Area> areas;
    // Mode 2 takes the selected rectangle, other modes except 0 only the current cell. The
    // additional areas are appended in either case.
    Area rect = g.nSelMode == 2 ? g.rcSel : Area{g.nCurCol, g.nCurRow, g.nCurCol, g.nCurRow};
    areas.push_back(rect);
    for (INT_PTR i = 0; i < g.arSelAreas.GetSize(); ++i) areas.push_back(g.arSelAreas[i]);
    // Each area is a copy, so ordering its corners leaves the selection in the grid as it was
    // drawn.
    for (Area a : areas) {
        OrderPair(a.left, a.right);
        OrderPair(a.top, a.bottom);
        // The loops stop at the grid's edges, so an area reaching beyond the last row or column
        // reads no missing cell.
        for (int r = std::max(a.top, 0); r <= a.bottom && r < g.nRowNum; ++r) {
            for (int c = std::max(a.left, 0); c <= a.right && c < g.nColNum; ++c) {
                CString text = CQxbbDocCore::StripCodes(core.GetCellLayerWithCodes(c, r, core.m_nEditState));
                ApplyTrimMode(text, 3);
                // Text must contain a digit as well as pass as a number, so cells without digits
                // add no term. Cells holding 12, nothing and 7 give "12+7" once the last plus sign
                // is cut off below.
                if (text.IsEmpty() || text.FindOneOf("0123456789") < 0 || !IsNumberText(text)) continue;
                expression += text;
                expression += '+';
            }
        }
    }
    if (!expression.IsEmpty()) expression = expression.Left(expression.GetLength() - 1);
    return expression;
}

BOOL CBbViewCommands::CalculatorTakesResult(const CQxbbDocCore& core) {
    return HasGrid(core.m_grid) && !core.m_bReadOnly;
}

void CBbViewCommands::ApplyCalculatorResult(CQxbbDocCore& core, const CString& result) {
    CQxbbData& g = core.m_grid;
    if (!CalculatorTakesResult(core)) return;
    // The current cell may lie outside the grid, so the selection is clamped first; the test that
    // follows still guards the writes.
    CBbEditCommands::ClampSelection(g);
    if (g.nCurCol < 0 || g.nCurRow < 0 || g.nCurCol >= g.nColNum || g.nCurRow >= g.nRowNum) return;
    // The product is formed in 64 bits so that it cannot overflow before it is compared with the
    // array size.
    const long long index = static_cast<long long>(g.nCurRow) * g.nColNum + g.nCurCol;
    CBbUndoRecord record;
    record.kind = CQxbbDocCore::kTyping;
    if (index < g.arCellText.GetSize()) record.text = g.arCellText[static_cast<INT_PTR>(index)];
    // The record must be added before the cell is written, since it keeps the stored text from
    // before the change. A cell beyond the stored texts is recorded as empty.
    core.AddUndoRecord(record, TRUE, TRUE, TRUE);
    const CString old = core.GetCellLayerWithCodes(g.nCurCol, g.nCurRow, core.m_nEditState);
    // In the mother layer the result is merged with the old text through ReplacePlainText; the
    // other layers take it as it is.
    core.SetCellLayer(g.nCurCol, g.nCurRow,
                      core.m_nEditState == 0 ? CQxbbDocCore::ReplacePlainText(old, result) : result);
}
