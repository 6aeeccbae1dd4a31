/*
 * Computes the formula items of a pay sheet row by row and writes the results back through Cells.
 * Compute first matches items to columns, then prepares and sorts the formulas, fills a variable
 * table shared by the whole run, and finally evaluates the formulas for each row. Variables are
 * addressed by index, so the order in which they are added must fit the index arithmetic in
 * setItem and the totals loop.
 */
#include "payroll/GzSheetFormulas.h"

#include <utility>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/document/ColumnFormulas.h"
#include "formula/CaculateChild.h"
#include "platform/base/MessageBoxPort.h"

namespace {

// The variable type that accepts any result.
constexpr int kAnyValue = 100;

struct Formula {
    int column;     // shown column
    int item;       // item index
    int label = 0;
    CString text;
    bool department = false;  // whether the text names the row's department (#dw)
};

CString Quoted(const CString& text) { return "\"" + text + "\""; }

int FindColumn(const std::vector<CGzSheetFormulas::Column>& columns, int field) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field) return static_cast<int>(i);
    return -1;
}

// The ranges of a formula written out as sums: a pay item formula names both
// ends of a range (#c1:#c3) where the framework's expansion takes a bare
// number after the colon (#c1:3), so both forms are read.
CString ExpandRanges(const CString& formula) { return ExpandColumnRanges(ReplaceAll(formula, ":#c", ":")); }

}  // namespace

bool CGzSheetFormulas::PrepareFormula(CString& formula, int& label) {
    CCaculate reader;
    if (!reader.StripLineComments(formula) || !reader.StripBlock(formula, 0) || !reader.StripBlock(formula, 1))
        return false;
    label = reader.TakeLineLabel(formula);
    CString from, to;
    // Zero-padded numbers are shortened before ranges are expanded, so that #c01:05 becomes #c1:5
    // and the sums use the names in the variable table, which have no padding.
    for (int d = 0; d <= 9; ++d) {
        from.Format("#c0%d", d);
        to.Format("#c%d", d);
        formula = ReplaceAll(formula, from, to);
        from.Format(":0%d", d);
        to.Format(":%d", d);
        formula = ReplaceAll(formula, from, to);
    }
    formula = ExpandRanges(formula);
    for (int d = 0; d <= 9; ++d) {
        from.Format("#s0%d", d);
        to.Format("#s%d", d);
        formula = ReplaceAll(formula, from, to);
    }
    // The expansion knows #c alone, so the names trade places: #c is parked under a placeholder
    // containing neither #c nor #s, #s becomes #c, and the ranges are expanded. Thus #s1:#s3
    // passes as #c1:#c3 and comes back as the sum of #s1 to #s3. Ranges of real #c names must be
    // expanded before this point.
    formula = ReplaceAll(formula, "#c", "#tmpgzb");
    formula = ReplaceAll(formula, "#s", "#c");
    formula = ExpandRanges(formula);
    formula = ReplaceAll(formula, "#c", "#s");
    formula = ReplaceAll(formula, "#tmpgzb", "#c");
    return true;
}

bool CGzSheetFormulas::Compute(const CGzColRecordArray& items, const std::vector<Column>& columns,
                               Cells& cells) const {
    const int itemCount = static_cast<int>(items.GetSize());
    std::vector<int> itemColumn(itemCount, -1);
    // Each item's number, read once for the whole sheet.
    std::vector<int> itemNumber(itemCount, 0);
    for (int i = 0; i < itemCount; ++i) itemNumber[i] = TextToInt(items[i].KNO);
    std::vector<Formula> formulas;
    CString year;
    year.Format("%d", m_year);
    for (int i = 0; i < itemCount; ++i) {
        itemColumn[i] = FindColumn(columns, itemNumber[i]);
        // Items without a formula need a column too, since their cells feed the variables and
        // totals.
        if (itemColumn[i] < 0) {
            vx::ShowMessageBox("当前工资表的栏不完整，不能生成计算栏！", vx::kMbOk | vx::kMbIconError);
            return false;
        }
        if (items[i].FLA.IsEmpty()) continue;
        // Month and year are the same for the whole sheet and are filled in once; #dw differs by
        // row and stays in the text until evaluation.
        CString text = ReplaceAll(items[i].FLA, "#y", Quoted(m_month));
        text = ReplaceAll(text, "#n", Quoted(year));
        formulas.push_back({itemColumn[i], i, 0, text});
    }
    const int rowCount = cells.RowCount();
    if (formulas.empty() || rowCount == 0) return true;

    for (Formula& f : formulas) {
        const CString original = f.text;
        if (!PrepareFormula(f.text, f.label)) {
            vx::ShowMessageBox("栏公式：“" + original + "”出错！", vx::kMbOk);
            return false;
        }
        f.department = f.text.Find("#dw") >= 0;
    }
    // Equal labels may change their order, because the exchange reaches across entries: labels 1,
    // 1, 0 end with the two 1s reversed. A formula that needs another's result must therefore have
    // a higher label.
    for (size_t k = 0; k < formulas.size(); ++k)
        for (size_t j = k + 1; j < formulas.size(); ++j)
            if (formulas[j].label < formulas[k].label) std::swap(formulas[j], formulas[k]);

    CCaculateChild calc;
    calc.SetSelectedDatabase(m_pDatabase);
    calc.Prepare();
    const int last = itemCount > 0 ? itemNumber[itemCount - 1] : 0;
    CString name;
    // Numbers without an item get a variable too, which keeps the index computable: #cN is at N-1
    // and #sN at last+N-1. With last 12, #c3 is at 2 and #s3 at 14.
    for (int n = 1; n <= last; ++n) {
        name.Format("#c%d", n);
        calc.m_varTable.Add(name, CString(), kValueNumber, CString());
    }
    for (int n = 1; n <= last; ++n) {
        name.Format("#s%d", n);
        calc.m_varTable.Add(name, CString(), kValueNumber, CString());
    }
    auto setVariable = [&](int index, const CString& value, int type) { calc.m_varTable.SetValueAt(index, value, type); };
    // #cN of an item from its cell: a text item's text in quotes, a number item's text as it is.
    auto setItem = [&](int i, const CString& cell) {
        const int n = itemNumber[i];
        if (n < 1 || n > last) return;
        if (items[i].bStr)
            setVariable(n - 1, Quoted(cell), kAnyValue);
        else
            setVariable(n - 1, cell, kValueNumber);
    };

    for (int i = 0; i < itemCount; ++i) {
        const int n = itemNumber[i];
        if (n < 1 || n > last) continue;
        double total = 0;
        for (int r = 0; r < rowCount; ++r) {
            CString cell = cells.Get(r, itemColumn[i]);
            // Separators go before the conversion, so 1,234.50 is added as 1234.5.
            cell.Remove(',');
            total += TextToDouble(cell);
        }
        CString value;
        value.Format("%lf", total);
        setVariable(last + n - 1, value, kValueNumber);
    }

    for (int r = 0; r < rowCount; ++r) {
        // Formula items are loaded with their old cells as well, so a formula that runs before
        // theirs reads the value from before the computation.
        for (int i = 0; i < itemCount; ++i) setItem(i, cells.Get(r, itemColumn[i]));
        const CString department = Quoted(cells.Department(r));
        for (const Formula& f : formulas) {
            CString result;
            int type = kValueNumber;
            // The department goes into a temporary text, because the prepared formula must keep
            // #dw for the next row.
            if (!calc.Evaluate(f.department ? ReplaceAll(f.text, "#dw", department) : f.text, result, type)) {
                int code = 0, position = 0;
                CString message;
                calc.GetErrorMessage(code, message, position);
                vx::ShowMessageBox(message, vx::kMbOk);
                return false;
            }
            const Column& column = columns[f.column];
            CString cell = result;
            if (column.numeric) {
                cell = FormatNumber(TextToDouble(result), 0, 0, column.maxDecimals, false);
                cell.Remove(',');
            }
            cells.Set(r, f.column, cell);
            // Later formulas of the row read the text just stored, limited to the column's
            // decimals, rather than the evaluator's full result.
            setItem(f.item, cell);
        }
    }
    return true;
}
