#pragma once
// CReportFunctions: the report module's formula functions, which the report
// descriptor answers for the accounting evaluator (CCaculateChild): cells of
// the report being calculated or of other reports (get, sum, count), the
// cell being calculated (row, col, char), the cell a group function visits
// (horz, vert), names and numbers taken from the report's reference (dir,
// dirt, dirn, bbxh, bbna) and the page placeholders (page, totalpage).
//
// Names are compared with their case, in this order: bbxh, dir, bbna, dirn,
// dirt, vert, horz, row, col, char, sum, count, get, page, totalpage.
//
// Design notes:
//  1. An answer is 0 (not a report function: the next module is asked), 1
//     (done; type 4 number, 5 text, 100 for bbxh) or -1 (failed; the
//     evaluator holds the error code, or keeps the one it had where a failure
//     has no message of its own). bbna with more than one argument answers
//     0, so that the evaluator reports a wrong function name.
//  2. The cell being calculated is the default snapshot's position; the
//     group cell is the evaluator's current cell (m_nCurCol, m_nCurRow),
//     which sum and count set on the caller and on the one copy that tests
//     their condition, and leave at the last cell visited.
//  3. Every argument that is evaluated is evaluated by a nested evaluator of
//     the caller's class; an unconditional sum or count reads each cell
//     without any evaluation, and reports named again come from the
//     evaluator's snapshots.
//  4. References use "/" between their parts ("\" read as "/"); a mother
//     table ends with the separator. bbna reads the catalogue of the open
//     year file with the child number through SqlQuote, stored with "\"
//     between its levels as the catalogue keeps it.
//  5. Any text gives a value or an error code: ranges are cut to the grid,
//     a database error fails with -204, nothing is written anywhere.

#include "platform/base/String.h"

class CCaculateChild;

class CReportFunctions {
public:
    // Answers the function (design note 1).
    static int Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result, int& type);

    explicit CReportFunctions(CCaculateChild& calc) : m_calc(calc) {}

private:
    int Dispatch(const CString& name, const CString& args, CString& result, int& type);

    bool Position(int value, const CString& args, CString& result, int& type);
    bool Char(const CString& args, CString& result, int& type);
    bool PagePlaceholder(char code, const CString& args, CString& result, int& type);
    bool Dir(const CString& args, CString& result, int& type);
    bool DirTail(const CString& args, CString& result, int& type);
    bool DirNumber(const CString& args, CString& result, int& type);
    int CatalogPlace(const CString& args, CString& result, int& type);
    int CatalogName(const CString& args, CString& result, int& type);
    bool Get(const CString& args, CString& result, int& type);
    bool SumCount(bool sum, const CString& args, CString& result, int& type);

    // Evaluates an argument text in a nested evaluator; its failure is taken over.
    bool EvaluateText(const CString& raw, CString& result, int* type = nullptr);
    // Evaluates an argument that must be a number (-14) and reads its integer
    // as "%d"; the fallback stays when the text holds none.
    bool EvaluateInt(const CString& raw, int& value, int fallback);
    // Reads a range text (trimmed) with both corners; -200 for a bad one.
    bool ReadRange(const CString& text, int& c1, int& r1, int& c2, int& r2);
    // The displayed text of a cell of the current snapshot: false outside its grid.
    bool CurrentCellText(int column, int row, CString& text) const;
    bool Fail(int code);

    CCaculateChild& m_calc;
};
