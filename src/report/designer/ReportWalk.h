#pragma once
// The cell walks of the report calculation and the report audit, without a
// window: the areas taken from the grid's selection, the cell that is
// current, the evaluator that holds the report as its default report, and
// the texts the dialogs show. The dialogs only show what these hold and
// pass the user's commands on.
//
//  1. Areas: nothing selected gives the whole grid; text selected inside the
//     current cell that cell; a range of cells the extra areas in their
//     stored order, then the selection rectangle. Every area is put corner
//     first and cut to the grid, and an area wholly outside it is dropped,
//     so a selection read from another firm's file never walks cells the
//     grid does not have.
//  2. The walk moves right along a row, then to the area's next row, then
//     to the next area's top-left cell; nothing is current once the last
//     area is done.
//  3. Calculation passes: each area is walked with the pass label 0, 1, 2...
//     and a formula runs in the pass of its own line label. A cell counts
//     once per pass however often it is evaluated (a paused walk resumes on
//     the failing cell), and the area is done when every one of its cells
//     has counted, so a higher label always runs after the lower ones. A
//     label has at most two digits: after pass 99 the area is done.
//  4. Every computed value goes into the evaluator's copy of the report at
//     once, where later formulas read it; the grid itself is never touched.
//     The owner takes the texts and the formulas at the end.
//  5. Nothing here shows a message; evaluation errors become the hint (the
//     calculation) or a result row (the audit).

#include <vector>

#include "formula/CaculateChild.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "report/grid/QxbbData.h"

class CQxbbDocCore;

class CReportWalk {
public:
    using Area = CQxbbData::Area;

    virtual ~CReportWalk() = default;

    // The areas of the grid's selection (design note 1) and the first cell.
    void SetAreas(const CQxbbData& grid);
    // "多区域：共 %d 个区域", "单元格：B3" or "全部：A1 至 F20" / "单区域：...".
    CString GetAreaText() const;
    bool HasCurrent() const { return m_nArea < static_cast<int>(m_areas.size()); }
    // The current cell is the first area's top-left cell.
    bool AtStart() const;
    // The default button's caption: "&B.开始", "&C.继续" or "&S.确认".
    CString GetRunCaption() const;
    // "%s%d" of the column letters and the row from 1.
    static CString CellName(int column, int row);
    CString GetCellName() const { return CellName(m_nCol, m_nRow); }

    // The evaluator, with the report as its default report.
    CCaculateChild& Evaluator() { return m_calc; }
    // The computed texts, row after row.
    const CStringArray& GetTexts() const { return m_calc.m_defaultSnapshot.GetCells(); }

    std::vector<Area> m_areas;
    int m_nCol = 0;
    int m_nRow = 0;
    int m_nArea = 0;

protected:
    // Fills the evaluator: the report's text layer (child value for a child
    // table) as its loaded default report under the name, its variables.
    void PrepareEvaluator(const CQxbbDocCore& doc, const CString& name, bool labelPasses);
    // The cell's index in the row-major arrays; -1 outside the grid.
    int CurrentIndex() const;
    // Moves to the next cell of the area; false past its bottom row.
    bool StepInArea();
    // Makes the area at the index current (its top-left cell), or nothing.
    void EnterArea(int index);

    int m_nColumns = 0;
    int m_nRows = 0;
    CCaculateChild m_calc;
};

class CReportCalculation : public CReportWalk {
public:
    // Takes the fetch formulas, the texts, the number formats and the
    // variables of the document's grid; the report is the default report
    // under the name.
    void Open(const CQxbbDocCore& doc, const CString& name);

    // Loads the current cell: its formula, its name; the evaluator's
    // position; empty hint and result.
    void LoadCurrent();
    // Evaluates the current formula; false only for an evaluation error.
    bool EvaluateCurrent();
    // The next cell, pass or area; false when no area is left.
    bool Advance();
    // The default button while areas remain: the formula (as the user left
    // it) replaces the cell's, then cells run until the end, or until an
    // error with the pause flag on.
    void Run(const CString& editedFormula);
    // "&N.下一个": passes over the current cell and evaluates the next.
    void Next();

    const CStringArray& GetFormulas() const { return m_formulas; }
    bool m_bPause = false;
    int m_nPassLabel = 0;
    int m_nCounted = 0;
    CString m_strFormula;
    CString m_strHint;
    CString m_strResult;

private:
    // Counts the current cell when its label is the pass label, once a pass.
    void CountCurrent();
    void ResetPass();

    CStringArray m_formulas;
    CArray<CQxbbData::Pair, const CQxbbData::Pair&> m_numFormats;
    std::vector<char> m_counted;  // cells of the current area counted in this pass
};

class CReportAudit : public CReportWalk {
public:
    // One row of the result list: 单元格, 说明, 结果, 审核公式.
    struct Row {
        CString cell;
        CString note;
        CString result;
        CString formula;
    };

    // Takes the audit formulas, the texts and the variables of the grid.
    void Open(const CQxbbDocCore& doc, const CString& name);
    void LoadCurrent();
    // Audits the current cell; false only for an evaluation error. The row
    // it lists is m_nLastRow (-1 when it listed none).
    bool AuditCurrent();
    bool Advance();
    void Run();
    void Next();

    const CStringArray& GetFormulas() const { return m_formulas; }
    bool m_bPause = false;
    CString m_strFormula;
    std::vector<Row> m_rows;
    int m_nLastRow = -1;

private:
    CStringArray m_formulas;
};

// The cell formula dialog's test: the report as the calculation sees it,
// told the current cell, evaluates one formula without changing the report.
class CReportFormulaTest : public CReportWalk {
public:
    // False (nothing to show) for a formula of white space alone; else the
    // shown text: the result, or the evaluator's message ("错误!" when it has none).
    bool Test(const CQxbbDocCore& doc, const CString& name, CString formula, CString& shown);
};

