/*
 * Walks the cells of a selection and evaluates one formula per cell, either to compute texts or to
 * list audit results. Open cuts the areas, loads one formula layer and gives the evaluator a
 * snapshot of the report. LoadCurrent must run before a cell is evaluated, since it sets both the
 * formula and the evaluator's position. Run and Next repeat loading, evaluating and Advance. The
 * calculation writes its results back into the snapshot and goes over an area in label passes,
 * while the audit goes over it once and gathers rows. The formula test only borrows the evaluator
 * setup.
 */
#include "report/designer/ReportWalk.h"

#include <algorithm>
#include <cmath>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "report/designer/QxbbDocCore.h"

namespace {

// Line labels have at most two digits.
constexpr int kLastPassLabel = 99;

bool SameArea(const CQxbbData::Area& a, const CQxbbData::Area& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Both edges are inclusive, hence the + 1: columns 1 to 3 and rows 1 to 4 make 3 * 4 = 12 cells.
long long CellCount(const CQxbbData::Area& a) {
    return static_cast<long long>(a.right - a.left + 1) * (a.bottom - a.top + 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// The walk

CString CReportWalk::CellName(int column, int row) {
    CString name;
    name.Format("%s%d", ColumnIndexToLetters(column).GetString(), row + 1);
    return name;
}

void CReportWalk::SetAreas(const CQxbbData& grid) {
    m_nColumns = std::max(grid.nColNum, 0);
    m_nRows = std::max(grid.nRowNum, 0);
    m_areas.clear();
    // An empty grid gives a right or bottom edge of -1 here, so the cut below drops whatever was
    // wanted and nothing becomes current.
    const Area whole{0, 0, m_nColumns - 1, m_nRows - 1};
    std::vector<Area> wanted;
    if (grid.nSelMode == 1) {
        wanted.push_back(Area{grid.nCurCol, grid.nCurRow, grid.nCurCol, grid.nCurRow});
    } else if (grid.nSelMode == 2) {
        for (INT_PTR i = 0; i < grid.arSelAreas.GetSize(); ++i) wanted.push_back(grid.arSelAreas[i]);
        wanted.push_back(grid.rcSel);
    } else {
        wanted.push_back(whole);
    }
    for (Area a : wanted) {
        // The corners are put in order before the cut. In a 10-column grid an area from column 12
        // back to 2 becomes 2..12 and is cut to 2..9; cutting first would leave 12 as an edge.
        if (a.left > a.right) std::swap(a.left, a.right);
        if (a.top > a.bottom) std::swap(a.top, a.bottom);
        a.left = std::max(a.left, 0);
        a.top = std::max(a.top, 0);
        a.right = std::min(a.right, whole.right);
        a.bottom = std::min(a.bottom, whole.bottom);
        if (a.left <= a.right && a.top <= a.bottom) m_areas.push_back(a);
    }
    EnterArea(0);
}

CString CReportWalk::GetAreaText() const {
    CString text;
    if (m_areas.size() > 1) {
        text.Format("多区域：共 %d 个区域", static_cast<int>(m_areas.size()));
        return text;
    }
    if (m_areas.empty()) return text;
    const Area& a = m_areas.front();
    if (a.left == a.right && a.top == a.bottom) return "单元格：" + CellName(a.left, a.top);
    const bool whole = SameArea(a, Area{0, 0, m_nColumns - 1, m_nRows - 1});
    text.Format("%s：%s 至 %s", whole ? "全部" : "单区域", CellName(a.left, a.top).GetString(),
                CellName(a.right, a.bottom).GetString());
    return text;
}

bool CReportWalk::AtStart() const {
    return HasCurrent() && m_nArea == 0 && m_nCol == m_areas.front().left && m_nRow == m_areas.front().top;
}

CString CReportWalk::GetRunCaption() const {
    if (!HasCurrent()) return "&S.确认";
    return AtStart() ? "&B.开始" : "&C.继续";
}

// The position is row-major: column 2 of row 1 in a 5-column grid is 1 * 5 + 2 = 7.
int CReportWalk::CurrentIndex() const {
    if (!HasCurrent() || m_nCol < 0 || m_nRow < 0 || m_nCol >= m_nColumns || m_nRow >= m_nRows) return -1;
    return m_nRow * m_nColumns + m_nCol;
}

// On false the row already stands one past the bottom edge, so the caller has to go through
// EnterArea before the cell is used again.
bool CReportWalk::StepInArea() {
    const Area& a = m_areas[static_cast<size_t>(m_nArea)];
    if (++m_nCol > a.right) {
        m_nCol = a.left;
        ++m_nRow;
    }
    return m_nRow <= a.bottom;
}

// An index equal to the number of areas ends the walk: HasCurrent turns false, and the column and
// row are left alone.
void CReportWalk::EnterArea(int index) {
    m_nArea = index;
    if (!HasCurrent()) return;
    m_nCol = m_areas[static_cast<size_t>(index)].left;
    m_nRow = m_areas[static_cast<size_t>(index)].top;
}

void CReportWalk::PrepareEvaluator(const CQxbbDocCore& doc, const CString& name, bool labelPasses) {
    CStringArray texts;
    doc.GetLayerTexts(texts, doc.m_bChildTable ? CQxbbDocCore::kChildText : CQxbbDocCore::kMotherText);
    // The layer is brought to exactly one text per grid cell, to match the row and column counts
    // given to the snapshot.
    texts.SetSize(static_cast<INT_PTR>(m_nColumns) * m_nRows);
    m_calc.m_defaultSnapshot.SetCells(name, m_nRows, m_nColumns, texts);
    m_calc.m_varTable = doc.m_grid.varTable;
    m_calc.m_bScriptMode = 1;
    m_calc.m_bLabelFilter = labelPasses ? 1 : 0;
    m_calc.m_nWantedLabel = 0;
    m_calc.Prepare();
}

// ---------------------------------------------------------------------------
// Calculation

void CReportCalculation::Open(const CQxbbDocCore& doc, const CString& name) {
    SetAreas(doc.m_grid);
    doc.GetLayerTexts(m_formulas, CQxbbDocCore::kFetchFormula);
    m_formulas.SetSize(static_cast<INT_PTR>(m_nColumns) * m_nRows);
    m_numFormats.Copy(doc.m_grid.arNumFormat);
    PrepareEvaluator(doc, name, true);
    m_bPause = false;
    m_nPassLabel = 0;
    // ResetPass sizes its flags from the current area, so it has to follow SetAreas.
    ResetPass();
    if (HasCurrent()) LoadCurrent();
}

void CReportCalculation::ResetPass() {
    m_nCounted = 0;
    m_counted.assign(HasCurrent() ? static_cast<size_t>(CellCount(m_areas[static_cast<size_t>(m_nArea)])) : 0, 0);
}

void CReportCalculation::LoadCurrent() {
    const int index = CurrentIndex();
    m_strFormula = index >= 0 ? m_formulas[index] : CString();
    m_calc.m_defaultSnapshot.m_nPosCol = m_nCol;
    m_calc.m_defaultSnapshot.m_nPosRow = m_nRow;
    m_strHint.Empty();
    m_strResult.Empty();
}

bool CReportCalculation::EvaluateCurrent() {
    // A blank formula returns before the evaluator runs. Clearing the label first lets
    // CountCurrent count such a cell in pass 0, and not under the label left by the cell before
    // it.
    m_calc.m_nLineLabel = 0;
    m_calc.m_nWantedLabel = m_nPassLabel;
    m_strResult.Empty();
    CString bare = m_strFormula;
    bare.Remove(' ');
    if (bare.IsEmpty()) {
        m_strHint = "无公式!";
        return true;
    }
    CString result;
    int type = 0;
    if (!m_calc.Evaluate(m_strFormula, result, type)) {
        int code = 0, position = 0;
        CString message;
        m_calc.GetErrorMessage(code, message, position);
        m_strHint = message.IsEmpty() ? CString("错误!") : message;
        return false;
    }
    if (m_calc.m_nLineLabel != m_nPassLabel) return true;  // another pass's formula
    m_strHint = "正确!";
    const int index = CurrentIndex();
    if (type == kValueNumber) {
        // The pair is the minimum and maximum handed to FormatNumber, forced into 0..6 with the
        // maximum not below the minimum: {2, 1} becomes 2 and 2, {0, 9} becomes 0 and 6. A cell
        // beyond the stored formats gets 0 and 6.
        CQxbbData::Pair format{0, 6};
        if (index >= 0 && index < m_numFormats.GetSize()) format = m_numFormats[index];
        const int minimum = std::clamp(format.first, 0, 6);
        const int maximum = std::clamp(format.second, minimum, 6);
        result = FormatNumber(CCaculate::ReadNumber(result.str()), 0, minimum, maximum, false);
        result.Remove(',');
    }
    m_strResult = result;
    m_calc.m_defaultSnapshot.SetCell(index, result);
    return true;
}

void CReportCalculation::CountCurrent() {
    if (m_calc.m_nLineLabel != m_nPassLabel || !HasCurrent()) return;
    const Area& a = m_areas[static_cast<size_t>(m_nArea)];
    // The flag index is relative to the area: in columns 1..3 from row 1 on, the cell at column 2,
    // row 2 has (2 - 1) * 3 + (2 - 1) = 4.
    const size_t i = static_cast<size_t>(m_nRow - a.top) * (a.right - a.left + 1) + (m_nCol - a.left);
    // Run evaluates once more the cell that a pause or Next left current; the flag keeps it from
    // counting twice.
    if (i >= m_counted.size() || m_counted[i]) return;
    m_counted[i] = 1;
    ++m_nCounted;
}

bool CReportCalculation::Advance() {
    if (!HasCurrent()) return false;
    if (StepInArea()) return true;
    const Area& a = m_areas[static_cast<size_t>(m_nArea)];
    if (m_nCounted >= CellCount(a) || m_nPassLabel >= kLastPassLabel) {
        // Labels start afresh in each area, so the next one begins with pass 0.
        m_nPassLabel = 0;
        EnterArea(m_nArea + 1);
    } else {
        ++m_nPassLabel;
        EnterArea(m_nArea);
    }
    // This follows EnterArea because the flags are sized from the area that is now current.
    ResetPass();
    return HasCurrent();
}

void CReportCalculation::Run(const CString& editedFormula) {
    if (!HasCurrent()) return;
    const int index = CurrentIndex();
    // The edited text goes into the list first, because LoadCurrent reads the formula back from
    // there.
    if (index >= 0) m_formulas[index] = editedFormula;
    while (HasCurrent()) {
        LoadCurrent();
        const bool ok = EvaluateCurrent();
        CountCurrent();
        // Leaving before Advance keeps the failing cell current with its hint, so the next Run
        // starts on it with the corrected formula. Without the pause flag the walk goes on past
        // errors.
        if (!ok && m_bPause) return;
        Advance();
    }
}

void CReportCalculation::Next() {
    if (!HasCurrent()) return;
    // When the walk ends here, the last cell's formula, hint and result remain for display.
    if (!Advance()) return;
    LoadCurrent();
    EvaluateCurrent();
    CountCurrent();
}

// ---------------------------------------------------------------------------
// Audit

void CReportAudit::Open(const CQxbbDocCore& doc, const CString& name) {
    SetAreas(doc.m_grid);
    doc.GetLayerTexts(m_formulas, CQxbbDocCore::kAuditFormula);
    m_formulas.SetSize(static_cast<INT_PTR>(m_nColumns) * m_nRows);
    PrepareEvaluator(doc, name, false);
    m_bPause = false;
    m_rows.clear();
    m_nLastRow = -1;
    if (HasCurrent()) LoadCurrent();
}

void CReportAudit::LoadCurrent() {
    const int index = CurrentIndex();
    m_strFormula = index >= 0 ? m_formulas[index] : CString();
    m_calc.m_defaultSnapshot.m_nPosCol = m_nCol;
    m_calc.m_defaultSnapshot.m_nPosRow = m_nRow;
}

bool CReportAudit::AuditCurrent() {
    m_nLastRow = -1;
    if (CCaculate::IsBlankText(m_strFormula.str())) return true;
    m_calc.m_nLineLabel = 0;
    double value = 0;
    const bool ok = m_calc.EvaluateNumber(m_strFormula, value);
    // A formula with a line label other than 0 gets no row, and returning true keeps even a failed
    // one from pausing Run.
    if (m_calc.m_nLineLabel != 0) return true;

    Row row;
    row.cell = GetCellName();
    row.note = m_calc.GetNote();
    row.formula = m_strFormula;
    if (!ok) {
        int code = 0, position = 0;
        CString message;
        m_calc.GetErrorMessage(code, message, position);
        row.result = "公式错误：" + message;
    } else {
        // The fraction is cut off before the test: 0.9 counts as 0 and gives 错误!, while 1 or -1
        // gives 正确!.
        row.result = std::trunc(value) != 0 ? "正确!" : "错误!";
    }
    // A cell can be audited again after a pause, after Next or through overlapping areas; its row
    // is then overwritten, so the list holds one row per cell name.
    auto same = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.cell == row.cell; });
    if (same != m_rows.end()) {
        *same = row;
        m_nLastRow = static_cast<int>(same - m_rows.begin());
    } else {
        m_rows.push_back(row);
        m_nLastRow = static_cast<int>(m_rows.size()) - 1;
    }
    return ok;
}

bool CReportAudit::Advance() {
    if (!HasCurrent()) return false;
    if (!StepInArea()) EnterArea(m_nArea + 1);
    return HasCurrent();
}

void CReportAudit::Run() {
    while (HasCurrent()) {
        LoadCurrent();
        const bool ok = AuditCurrent();
        if (!ok && m_bPause) return;
        Advance();
    }
}

void CReportAudit::Next() {
    if (!HasCurrent() || !Advance()) return;
    LoadCurrent();
    AuditCurrent();
}

bool CReportFormulaTest::Test(const CQxbbDocCore& doc, const CString& name, CString formula, CString& shown) {
    shown.Empty();
    formula.TrimRight();
    if (formula.IsEmpty()) return false;
    // SetAreas is not called, so there is no current cell; PrepareEvaluator needs just the grid
    // size.
    m_nColumns = std::max(doc.m_grid.nColNum, 0);
    m_nRows = std::max(doc.m_grid.nRowNum, 0);
    PrepareEvaluator(doc, name, false);
    m_calc.m_defaultSnapshot.m_nPosCol = doc.m_grid.nCurCol;
    m_calc.m_defaultSnapshot.m_nPosRow = doc.m_grid.nCurRow;
    CString result;
    int type = 0;
    if (!m_calc.Evaluate(formula, result, type)) {
        int code = 0, position = 0;
        CString message;
        m_calc.GetErrorMessage(code, message, position);
        shown = message.IsEmpty() ? CString("错误!") : message;
        // A failed evaluation also returns true, since there is a message to show.
        return true;
    }
    if (type == kValueNumber) {
        result = FormatNumber(CCaculate::ReadNumber(result.str()), 0, 0, 6, false);
        result.Remove(',');
    }
    shown = result;
    return true;
}

