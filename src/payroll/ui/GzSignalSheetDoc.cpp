/*
 * Shows one employee's year of pay as twelve month rows and works out formula columns from the
 * stored values. QueryOpen fills the department and the employee list and resets the current
 * index; LoadData reads the year of the employee that index points to, then hands the same items
 * and value grid to ComputeFormulaColumns. The default methods describe a new layout, in which a
 * column's nType is its field number plus 100, so nType % 100 gives the field back. A database
 * error while items or values are read ends in a message box and is not passed to the caller.
 */
#include "payroll/ui/GzSignalSheetDoc.h"

#include <utility>
#include <vector>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "formula/CaculateChild.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzSheetFormulas.h"
#include "payroll/GzValRecord.h"
#include "payroll/ui/GzOpenAnnualDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

// Takes out any comma FormatNumber puts in, so the cell text carries no digit grouping; most caps
// the decimals.
CString PlainNumber(double value, int most) {
    CString text = FormatNumber(value, 0, 0, most, false);
    text.Remove(',');
    return text;
}

CFormHeadNote AnnualField(int tail, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, 0, place, 1, 0, prompt, words);
    return n;
}

}  // namespace

IMPLEMENT_DYNCREATE(CGzSignalSheetDoc, CQxDoc)

CGzSignalSheetDoc::CGzSignalSheetDoc() = default;
CGzSignalSheetDoc::~CGzSignalSheetDoc() = default;

void CGzSignalSheetDoc::InitDocument() {
    CStringArray& settings = GetSettings();
    // Anything but exactly one entry is replaced, so settings[0] below can be read without a
    // bounds check.
    if (settings.GetSize() != 1) {
        settings.RemoveAll();
        settings.Add(CString());
    }
    m_department.KNO = settings[0];
}

void CGzSignalSheetDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "个人年度工资表";
    form.nOpen = 0;
    form.nTopNum = 2;
}

void CGzSignalSheetDoc::DefaultColumns(CFormTemplate& form) {
    CFormFormula month;
    // Field 97 becomes type 197, and IsColumnShown finds it again as 197 % 100 = 97.
    month.Set(kMonthField + 100, 404, 0, 0, "月份/MDBSTRING/MID");
    form.formulas.Add(month);
    CGzColRecordArray items;
    try {
        CGzColRecord::LoadAllItems(pDatabase, items);
    } catch (const CDaoException& e) {
        AfxMessageBox("工资项目未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // After a read error the loop still makes columns for whatever items were added before it; the
    // month column is in place either way.
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const CGzColRecord& item = items[i];
        CString descriptor;
        descriptor.Format("%s/%s/0/0/%s", item.NA.GetString(), CGzColRecord::KindAndAlignment(item.bStr).GetString(),
                          item.FLA.GetString());
        CFormFormula column;
        column.Set(atoi(item.KNO) + 100, 510, 0, item.bStr ? 0 : 2, descriptor);
        form.formulas.Add(column);
    }
    CQxDoc::DefaultColumns(form);
}

// Answers 1 for the month column alone; an item column, or an index outside the template, gets 2.
int CGzSignalSheetDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    return form.formulas[column].nType % 100 == kMonthField ? 1 : 2;
}

void CGzSignalSheetDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        AnnualField(0, 0, "部门前导", "部门："),   AnnualField(0, 10, "部门", "系统生成"),
        AnnualField(0, 70, "姓名前导", "姓名："),  AnnualField(0, 80, "姓名", "系统生成"),
        AnnualField(1, 68, "复核", "复核：________"), AnnualField(1, 80, "制表", "制表："),
        AnnualField(1, 86, "操作员", "系统生成"),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CGzSignalSheetDoc::IsReadOnly() { return 1; }

int CGzSignalSheetDoc::QueryOpen(int) {
    CGzOpenAnnualDlg dialog(pDatabase, AfxGetMainWnd());
    dialog.m_strPresetCode = m_department.KNO;
    // Cancelling returns before anything is copied, so the department, employees and setting stay
    // as they were.
    if (dialog.DoModal() != IDOK) return 0;
    m_department = dialog.m_department;
    m_employees.RemoveAll();
    m_employees.Append(dialog.m_employees);
    // The old position could lie beyond the end of a shorter new list.
    m_nCurrent = 0;
    CStringArray& settings = GetSettings();
    settings.RemoveAll();
    settings.Add(m_department.KNO);
    return 1;
}

// The pointer leads into m_employees, so it must not be kept across a change of that array. An
// empty list gives null, as index 0 is already past its end.
const CGzMenRecord* CGzSignalSheetDoc::GetCurrentEmployee() const {
    if (m_nCurrent < 0 || m_nCurrent >= m_employees.GetSize()) return nullptr;
    return &m_employees[m_nCurrent];
}

void CGzSignalSheetDoc::LoadData() {
    CQxWaitDlg wait;
    rows.RemoveAll();
    rowFlags.RemoveAll();
    // The old rows go before the first early return, so a missing employee, a failed read or a
    // missing month column leaves an empty sheet and not the rows shown before.
    NoteRowsChanged(0);
    const CGzMenRecord* employee = GetCurrentEmployee();
    if (!employee) return;
    CGzColRecordArray items;
    CStringArray grid;
    try {
        CGzValRecord::LoadEmployeeYear(pDatabase, employee->KNO, items, grid);
    } catch (const CDaoException& e) {
        wait.Hide();
        AfxMessageBox("个人年度工资未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return;
    }
    const int monthColumn = FindColumnOfField(kMonthField);
    if (monthColumn < 0) return;
    const int itemCount = static_cast<int>(items.GetSize());
    for (int month = 1; month <= 12; ++month) {
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        row[monthColumn].Format("%d", month);
        for (int i = 0; i < itemCount; ++i) {
            const int column = FindColumnOfField(atoi(items[i].KNO));
            if (column < 0) continue;
            // The grid holds month after month, each with one value per item: with 10 items,
            // March's value of the item at i = 4 is at 2 * 10 + 4 = 24.
            const CString& value = grid[(month - 1) * itemCount + i];
            row[column] = items[i].bStr ? value : (value.IsEmpty() ? CString() : PlainNumber(TextToDouble(value), 2));
        }
        rows.Add(row);
        rowFlags.Add(flags);
    }
    NoteRowsChanged(0);
    // Runs last because the results are written into the rows just added.
    ComputeFormulaColumns(items, grid);
}

// Prepares and sorts the formulas, declares one variable per item number, then fills the variables
// and evaluates month by month. c counts display columns, while colKinds, colFormulas and
// colMaxDecimals are indexed by the template column colIndex[c].
void CGzSignalSheetDoc::ComputeFormulaColumns(const CGzColRecordArray& items, const CStringArray& grid) {
    struct Formula {
        int column;
        int label;
        CString text;
    };
    std::vector<Formula> formulas;
    for (int c = 0; c < nColCount; ++c) {
        const int t = colIndex[c];
        if (colKinds[t] != CFormFormula::kFormula) continue;
        formulas.push_back({c, 0, colFormulas[t]});
    }
    if (formulas.empty() || GetRowCount() == 0) return;
    for (Formula& f : formulas) {
        // PrepareFormula works on f.text itself, so the wording for the message is kept first. All
        // formulas are prepared before one is evaluated: a single unreadable one leaves every
        // month uncomputed.
        const CString original = f.text;
        if (!CGzSheetFormulas::PrepareFormula(f.text, f.label)) {
            AfxMessageBox("栏公式：“" + original + "”出错！", MB_OK);
            return;
        }
    }
    // Exchange sort by ascending label: 3, 1, 2 becomes 1, 3, 2 in the first pass and 1, 2, 3 in
    // the second.
    for (size_t k = 0; k < formulas.size(); ++k)
        for (size_t j = k + 1; j < formulas.size(); ++j)
            if (formulas[j].label < formulas[k].label) std::swap(formulas[j], formulas[k]);

    // The items and their columns: each month's variables come from the stored values.
    std::vector<std::pair<int, int>> itemColumns;  // item number, display column
    // Becomes the highest item number among shown columns and stored items: columns up to 12 and a
    // stored item 20 give 20. Stored items count too, so a formula can use an item that has no
    // column.
    int last = 0;
    for (int c = 0; c < nColCount; ++c) {
        const int field = static_cast<int>(formTemplate.formulas[colIndex[c]].nType % 100);
        if (field < 1 || field > 96) continue;
        itemColumns.emplace_back(field, c);
        if (field > last) last = field;
    }
    const int itemCount = static_cast<int>(items.GetSize());
    for (int i = 0; i < itemCount; ++i)
        if (atoi(items[i].KNO) > last) last = atoi(items[i].KNO);

    CCaculateChild calc;
    calc.SetSelectedDatabase(pDatabase);
    calc.Prepare();
    CString name;
    // The names run from 1 without a gap, so #c5 sits at index 4; the n - 1 lookups below depend
    // on this order.
    for (int n = 1; n <= last; ++n) {
        name.Format("#c%d", n);
        calc.m_varTable.Add(name, ".00", kValueNumber, CString());
    }
    for (int row = 0; row < GetRowCount() && row < 12; ++row) {
        for (int i = 0; i < itemCount; ++i) {
            const int n = atoi(items[i].KNO);
            if (n < 1 || n > last) continue;
            CString value;
            value.Format("%lf", TextToDouble(grid[row * itemCount + i]));
            CFormulaVar var = calc.m_varTable.GetAt(n - 1);
            // var is a separate object, so the new value reaches the table only through SetAt.
            // Each item is set again for every month, even when its cell is empty, so no value of
            // the month before remains.
            var.m_strExpression = value;
            calc.m_varTable.SetAt(n - 1, var);
        }
        for (const Formula& f : formulas) {
            CString result;
            int type = kValueNumber;
            // The first failure ends the whole computation: earlier months keep their results and
            // later ones are not tried.
            if (!calc.Evaluate(f.text, result, type)) {
                int code = 0, position = 0;
                CString message;
                calc.GetErrorMessage(code, message, position);
                AfxMessageBox(message, MB_OK);
                return;
            }
            rows[row][f.column] = PlainNumber(TextToDouble(result), colMaxDecimals[colIndex[f.column]]);
        }
        NoteRowChanged(row);
    }
}

int CGzSignalSheetDoc::SaveData(int) { return 1; }
