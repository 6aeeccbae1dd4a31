/*
 * Works out the widest text a figure format can show and widens template columns that are too
 * narrow for it.
 */
#include "ledger/accounts/ui/FigureColumns.h"

#include <algorithm>

namespace {

constexpr int kMostIntegerDigits = 9;

}  // namespace

CString WidestFigure(int integerDigits, int decimals) {
    const int digits = integerDigits <= 0 ? kMostIntegerDigits : std::min(integerDigits, kMostIntegerDigits);
    CString text;
    // With nine digits, commas follow at i = 7 and i = 4, giving 999,999,999.
    for (int i = digits; i > 0; --i) {
        text += '9';
        if (i > 1 && (i - 1) % 3 == 0) text += ',';
    }
    if (decimals > 0) text += "." + CString('9', decimals);
    return text;
}

CString WidestFigureOfColumn(const CFormFormula& column) {
    CString name, type, align, formula;
    int kind = 0, scale = 0, total = 0;
    CFormFormula::ParseDescriptor(column.sFormula, name, type, align, kind, formula, scale, total);
    if (!CFormFormula::IsNumericType(type)) return CString();
    return WidestFigure(column.nFact % 100, column.nMore);
}

void FitFigureColumns(CFormTemplate& form) {
    for (INT_PTR i = 0; i < form.formulas.GetSize(); ++i) {
        CFormFormula& column = form.formulas[i];
        const int needed = WidestFigureOfColumn(column).GetLength();
        // nFact packs shown width times 100 plus edit width: 1012 with two decimals needs 14
        // characters and becomes 1412.
        if (column.nFact / 100 < needed) column.nFact = needed * 100 + column.nFact % 100;
    }
}
