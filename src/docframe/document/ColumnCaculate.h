#pragma once
// CColumnCaculate: the evaluator of a table document's computed columns. It is
// the accounting evaluator with one value per shown column: "#c1" .. "#cN"
// name the cells of the row being computed (N counted from 1 in display
// order).
//
//  1. Cells reach the engine as values, never as formula text: a numeric
//     column's cell (type 4) loses its "," and must then be a number (blank
//     reads as 0, anything else fails the formula that uses it with the type
//     error); a text column's cell (type 5) is its text as it is, quotes and
//     all, so no cell can change a formula.
//  2. Names other than "#c1".."#cN" go to the accounting evaluator.
//  3. Nested evaluations (function arguments) see the same values.
//  4. PrepareFormula applies the script features once per formula (line and
//     block comments, the note, the line label) and expands column ranges;
//     EvaluateRow then evaluates the prepared formulas in script mode with
//     the label filter on, so a label never skips a column.

#include <vector>

#include "core/util/LongArray.h"
#include "formula/CaculateChild.h"
#include "platform/base/StringArray.h"

class CColumnCaculate : public CCaculateChild {
    DECLARE_DYNCREATE(CColumnCaculate)

public:
    bool GetVariable(const CString& name, CString& result, int& type) override;
    void CopyContextTo(CCaculate& other) override;

    // One variable per shown column, each of type kValueNumber or kValueText; values empty.
    void SetColumnCount(int count);
    int GetColumnCount() const { return static_cast<int>(m_values.size()); }
    void SetColumnType(int column, int type);
    int GetColumnType(int column) const { return m_values[static_cast<size_t>(column)].type; }
    // The value of column `column` (from 0), read as invariant 1 says.
    void SetColumnValue(int column, const CString& cell);
    // The variables' values from the cells of a row (extra cells ignored).
    void LoadRow(const CStringArray& row);

    // Removes comments and the note, takes the line label as the key and
    // expands column ranges. False (the formula as far as it was processed)
    // when the removal fails or a quote is left unmatched.
    bool PrepareFormula(CString& formula, int& key);
    // Computes the computed cells of one row in the given order: cell
    // indexes[k] := formulas[k] evaluated (empty on an engine error; kept when
    // the formula is empty), and its variable follows so later columns see it.
    void EvaluateRow(const CLongArray& indexes, const CStringArray& formulas, CStringArray& row);

private:
    struct Value {
        CString text;
        int type = kValueNumber;
        bool valid = true;  // false: a numeric cell that is no number
    };
    // The column of a name "#c<N>" with 1 <= N <= count, else -1.
    int ColumnOfName(const CString& name) const;

    std::vector<Value> m_values;
};
