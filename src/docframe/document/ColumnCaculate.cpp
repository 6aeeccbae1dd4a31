/*
 * Evaluates the computed cells of a table row, with the row's own cells open to the formulas as
 * variables. The column count comes first, then the types, then the values, because storing a
 * value depends on its column's type. PrepareFormula readies a formula's text, and EvaluateRow
 * loads a row and runs the formulas in list order, so that order decides which results a later
 * formula can see.
 */
#include "docframe/document/ColumnCaculate.h"

#include "core/util/NumberFormat.h"
#include "docframe/document/ColumnFormulas.h"

IMPLEMENT_DYNCREATE(CColumnCaculate, CCaculateChild)

int CColumnCaculate::ColumnOfName(const CString& name) const {
    const int length = name.GetLength();
    // At most ten digits follow "#c", so n cannot overflow. With five columns "#c3" gives 2, while
    // "#c0" and "#c6" give -1 and are passed on as ordinary names.
    if (length < 3 || length > 12 || name[0] != '#' || name[1] != 'c') return -1;
    long long n = 0;
    for (int i = 2; i < length; ++i) {
        const char ch = name[i];
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    return n >= 1 && n <= static_cast<long long>(m_values.size()) ? static_cast<int>(n - 1) : -1;
}

bool CColumnCaculate::GetVariable(const CString& name, CString& result, int& type) {
    const int column = ColumnOfName(name);
    if (column < 0) return CCaculateChild::GetVariable(name, result, type);
    const Value& v = m_values[static_cast<size_t>(column)];
    if (!v.valid) return Fail(kCalcErrTypeMismatch);
    result = v.text;
    type = v.type;
    return true;
}

void CColumnCaculate::CopyContextTo(CCaculate& other) {
    CCaculateChild::CopyContextTo(other);
    if (auto* columns = dynamic_cast<CColumnCaculate*>(&other)) columns->m_values = m_values;
}

void CColumnCaculate::SetColumnCount(int count) {
    // Every element is replaced, so earlier types and values are lost and the types must be set
    // again afterwards.
    m_values.assign(static_cast<size_t>(count > 0 ? count : 0), Value());
}

void CColumnCaculate::SetColumnType(int column, int type) {
    m_values[static_cast<size_t>(column)].type = type == kValueText ? kValueText : kValueNumber;
}

void CColumnCaculate::SetColumnValue(int column, const CString& cell) {
    Value& v = m_values[static_cast<size_t>(column)];
    if (v.type == kValueText) {
        v.text = cell;
        v.valid = true;
        return;
    }
    v.text = cell;
    // " 1,250 " is stored as "1250"; a text that is still no number is kept but marked invalid,
    // and fails only when a formula reads it.
    if (v.text.Find(',') >= 0) v.text.Remove(',');
    v.text.Trim(' ');
    v.valid = IsNumberText(v.text);
}

void CColumnCaculate::LoadRow(const CStringArray& row) {
    const int n = static_cast<int>(row.GetSize()) < GetColumnCount() ? static_cast<int>(row.GetSize())
                                                                       : GetColumnCount();
    for (int j = 0; j < n; ++j) SetColumnValue(j, row[j]);
    // Columns beyond a short row are emptied, so no value of the previous row stays visible.
    for (int j = n; j < GetColumnCount(); ++j) SetColumnValue(j, CString());
}

bool CColumnCaculate::PrepareFormula(CString& formula, int& key) {
    key = 0;
    // Comments go before the quotes are counted, so a quote inside a comment does not make the
    // formula fail.
    if (!StripLineComments(formula) || !StripBlock(formula, 0) || !StripBlock(formula, 1)) return false;
    // A quote left open anywhere (no trail byte of a double-byte character is a quote).
    int quotes = 0;
    for (int i = 0; i < formula.GetLength(); ++i)
        if (formula[i] == '"') ++quotes;
    if (quotes % 2) return Fail(kCalcErrUnpairedQuote);
    key = TakeLineLabel(formula);
    formula = ExpandColumnRanges(formula);
    return true;
}

void CColumnCaculate::EvaluateRow(const CLongArray& indexes, const CStringArray& formulas, CStringArray& row) {
    LoadRow(row);
    m_nWantedLabel = 0;
    m_nLineLabel = 0;
    CString result;
    // k indexes both arrays, so formulas must hold at least as many elements as indexes.
    for (INT_PTR k = 0; k < indexes.GetSize(); ++k) {
        const int c = indexes[k];
        if (c < 0 || c >= row.GetSize()) continue;
        result = row[c];
        if (!formulas[k].IsEmpty()) {
            int type = kValueNumber;
            if (!Evaluate(formulas[k], result, type)) result.Empty();
        }
        row[c] = result;
        // A formula reading a column that comes later in the list still gets the cell as LoadRow
        // found it.
        if (c < GetColumnCount()) SetColumnValue(c, result);
    }
}
