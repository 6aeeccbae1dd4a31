/*
 * Holds one month's pay sheet of one format for the chosen departments. QueryOpen asks for the
 * choice and keeps it in the settings, DefaultColumns turns the format's pay items into columns,
 * and LoadData makes one row per employee from the stored values. SaveData goes the other way: it
 * computes the formula columns, collects the cells into value records and hands them to the store
 * together with what was loaded. A column's field is its formula type modulo 100, and this links
 * cells, pay items and value records throughout.
 */
#include "payroll/ui/GzEditDoc.h"

#include <cmath>
#include <vector>

#include "app/QxWinApp.h"
#include "core/util/NumberFormat.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzSheetFormulas.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollSql.h"
#include "payroll/ui/GzSelectDeptMonthDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Prompts.h"
#include "res/ModuleIds.h"
#include "ui/QxWaitDlg.h"

namespace {

CFormFormula SheetColumn(int code, int fact, int more, const CString& descriptor) {
    CFormFormula f;
    f.Set(code, fact, 0, more, descriptor);
    return f;
}

CFormHeadNote SheetField(int tail, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, 0, place, 1, 0, prompt, words);
    return n;
}

// Grouping commas are taken out, so a cell holds "1234.5" and not "1,234.5".
CString PlainNumber(double value, int least, int most) {
    CString text = FormatNumber(value, 0, least, most, false);
    text.Remove(',');
    return text;
}

// The sheet's rows as the formula computation reads and writes them.
class SheetCells : public CGzSheetFormulas::Cells {
public:
    explicit SheetCells(CGzEditDoc& doc) : m_doc(doc) {}
    int RowCount() const override { return m_doc.GetRowCount(); }
    // A position outside the sheet, or a row with fewer cells, reads as empty text, so a formula
    // cannot run past the rows.
    CString Get(int row, int column) const override {
        if (row < 0 || row >= m_doc.GetRowCount() || column < 0 || column >= m_doc.rows[row].GetSize()) return "";
        return m_doc.rows[row][column];
    }
    // Writes outside the sheet are dropped; a write that succeeds is reported to the document for
    // its row.
    void Set(int row, int column, const CString& text) override {
        if (row < 0 || row >= m_doc.GetRowCount() || column < 0 || column >= m_doc.rows[row].GetSize()) return;
        m_doc.rows[row][column] = text;
        m_doc.NoteRowChanged(row);
    }
    CString Department(int row) const override { return m_doc.GetExtra(row, CGzEditDoc::kDeptExtra); }

private:
    CGzEditDoc& m_doc;
};

}  // namespace

IMPLEMENT_DYNCREATE(CGzEditDoc, CQxDoc)

BEGIN_MESSAGE_MAP(CGzEditDoc, CQxDoc)
    ON_UPDATE_COMMAND_UI(vxres::ID_FILE_SAVE_AS, OnUpdateSaveAs)
END_MESSAGE_MAP()

CGzEditDoc::CGzEditDoc() = default;
CGzEditDoc::~CGzEditDoc() = default;

void CGzEditDoc::OnUpdateSaveAs(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CGzEditDoc::OnCloseDocument() {
    // QueryOpen put the format's number into the entry; it goes back to 0 here. The base call
    // comes last, since closing a document can delete it.
    docEntry.nNumber = 0;
    CQxDoc::OnCloseDocument();
}

void CGzEditDoc::InitDocument() {
    // Each row gets two cells behind its visible columns, which LoadData uses for the name and the
    // department.
    nExtraCells = 2;
    CStringArray& settings = GetSettings();
    // The settings hold month, format and then the departments: "03", "1", "02", "05" is month 03,
    // format 1, departments 02 and 05. With fewer than two entries month "01" and format "1" are
    // taken, without departments.
    if (settings.GetSize() < 2) {
        settings.RemoveAll();
        settings.Add("01");
        settings.Add("1");
    }
    m_strMonth = settings[0];
    m_strFormat = settings[1];
    m_departments.RemoveAll();
    for (INT_PTR i = 2; i < settings.GetSize(); ++i) m_departments.Add(settings[i]);
}

void CGzEditDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "工资表";
    form.nTopNum = 2;
    form.nOpen = 0;
}

void CGzEditDoc::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(SheetColumn(kCodeField, 606, 0, "代码/MDBSTRING/LEFT"));
    form.formulas.Add(SheetColumn(kNameField, 606, 0, "姓名/MDBSTRING/LEFT"));
    form.formulas.Add(SheetColumn(kBankField, 606, 0, "银行账号/MDBSTRING/LEFT"));
    CGzColRecordArray items;
    // If the items cannot be read, the user is told and the layout goes on without pay item
    // columns.
    try {
        CGzColRecord::LoadForFormat(pDatabase, m_strFormat, items);
    } catch (const CDaoException& e) {
        AfxMessageBox("工资项目未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const CGzColRecord& item = items[i];
        CString descriptor;
        descriptor.Format("%s/%s/0/0/", item.NA.GetString(), CGzColRecord::KindAndAlignment(item.bStr).GetString());
        // Item "05" gets code 105, and modulo 100 gives field 5 again, the number under which its
        // values are stored. Text and amount items differ in the second and third arguments.
        form.formulas.Add(SheetColumn(atoi(item.KNO) + 100, item.bStr ? 4040 : 1010, item.bStr ? 0 : 2, descriptor));
    }
    CQxDoc::DefaultColumns(form);
}

int CGzEditDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    // The code column is the only one answered with 1; SaveData refuses to work without it. Column
    // numbers out of range get 2 like the others.
    return form.formulas[column].nType % 100 == kCodeField ? 1 : 2;
}

void CGzEditDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        SheetField(0, 0, "部门前导", "部门："),        SheetField(0, 10, "部门", "系统生成"),
        SheetField(0, 45, "工资时间", "系统生成"),     SheetField(1, 68, "复核", "复核：________"),
        SheetField(1, 80, "制表", "制表："),           SheetField(1, 86, "操作员", "系统生成"),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CGzEditDoc::IsReadOnly() { return IsEditType() ? 0 : 1; }

int CGzEditDoc::OpenWithParams(CStringArrayEx) { return 0; }

int CGzEditDoc::QueryOpen(int) {
    CGzSelectDeptMonthDlg dialog(pDatabase, AfxGetMainWnd());
    dialog.m_strMonth = m_strMonth;
    dialog.m_strFormat = m_strFormat;
    dialog.m_departments.Append(m_departments);
    dialog.m_bSeveral = TRUE;
    dialog.m_bEditForm = IsEditType() ? TRUE : FALSE;
    // A cancelled dialog returns before anything is changed, so the former choice remains in the
    // document and its settings.
    if (dialog.DoModal() != IDOK) return 0;
    m_strMonth = dialog.m_strMonth;
    m_strFormat = dialog.m_strFormat;
    m_departments.RemoveAll();
    m_departments.Append(dialog.m_departments);
    CStringArray& settings = GetSettings();
    // Month and format must come first and the departments after them, as InitDocument reads them
    // in that order.
    settings.RemoveAll();
    settings.Add(m_strMonth);
    settings.Add(m_strFormat);
    settings.Append(m_departments);
    // A name is kept only for a single department; with several, or when the department cannot be
    // read, it stays empty. GetExportFileName uses it.
    m_strDeptName.Empty();
    if (m_departments.GetSize() == 1) {
        try {
            CGzDwRecord department;
            if (department.Load(pDatabase, m_departments[0])) m_strDeptName = department.NA;
        } catch (const CDaoException&) {
            m_strDeptName.Empty();
        }
    }
    // Format "2" gives the entry number 2 while the document is open.
    docEntry.nNumber = atoi(m_strFormat);
    return 1;
}

void CGzEditDoc::GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                         int& maxDecimals, int entering) {
    // The base class fills in the cell first; afterwards only the edit width is narrowed.
    CQxDoc::GetCell(row, column, region, text, type, editWidth, maxDecimals, entering);
    if (!region || CString(region) != "TEXT" || column < 0 || column >= colIndex.GetSize()) return;
    // colIndex leads from the sheet's column to the template's formula, and types and decimals are
    // stored by formula. Using the column number directly would pick the wrong entry whenever the
    // two orders differ.
    const int t = colIndex[column];
    if (t < 0 || t >= colTypes.GetSize()) return;
    const int field = static_cast<int>(formTemplate.formulas[t].nType % 100);
    // A pay text holds what its value's store holds, whatever edit width the layout gives the column:
    // typing and pasting stop there, as at any cell's width.
    if (field >= 1 && field < kCodeField && !CFormFormula::IsNumericType(colTypes[t]) &&
        (editWidth <= 0 || editWidth > CGzValRecord::kTextWidth))
        editWidth = CGzValRecord::kTextWidth;
}

CString CGzEditDoc::GetExtra(int row, int extra) const {
    // The extra cells follow the visible ones: with 10 columns, extra 1 is cell 11. A row too
    // short for it gives an empty text.
    const int cell = nColCount + extra;
    if (row < 0 || row >= GetRowCount() || cell >= rows[row].GetSize()) return CString();
    return rows[row][cell];
}

void CGzEditDoc::LoadData() {
    CQxWaitDlg wait;
    // What the page loaded stays with it: the save compares it with what is stored then.
    m_loaded = CGzSheetRows();
    try {
        CGzValRecord::LoadSheet(pDatabase, m_strMonth, m_departments, m_strFormat, m_loaded);
    } catch (const CDaoException& e) {
        // The wait window is hidden first so that it does not cover the message.
        wait.Hide();
        AfxMessageBox("工资表未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    const CGzMenRecordArray& employees = m_loaded.employees;
    const CGzValRecordArray& values = m_loaded.values;
    // A field without a column in the layout gives a negative number, which is why each use below
    // is checked.
    const int codeColumn = FindColumnOfField(kCodeField);
    const int nameColumn = FindColumnOfField(kNameField);
    const int bankColumn = FindColumnOfField(kBankField);
    // Marks the values already placed, so that each fills one cell at most. If field 5 has two
    // columns but one stored value, the first column shows it and the second stays empty.
    std::vector<bool> taken(static_cast<size_t>(values.GetSize()), false);
    for (INT_PTR e = 0; e < employees.GetSize(); ++e) {
        const CGzMenRecord& employee = employees[e];
        CStringArrayEx row;
        CString flags;
        // The empty row must already include the extra cells, since the department is written
        // behind the last column.
        MakeEmptyRow(row, flags);
        if (bankColumn >= 0) row[bankColumn] = employee.BANK;
        if (codeColumn >= 0) row[codeColumn] = employee.KNO;
        // Without a name column the name is kept in its extra cell. The department always goes to
        // an extra cell, from which formulas and saving read it.
        if (nameColumn >= 0) row[nameColumn] = employee.NA;
        else row[nColCount + kNameExtra] = employee.NA;
        row[nColCount + kDeptExtra] = employee.DW;
        for (int c = 0; c < nColCount; ++c) {
            const int field = static_cast<int>(formTemplate.formulas[colIndex[c]].nType % 100);
            // Code, name and bank account were filled above; only pay items are looked up among
            // the values.
            if (field < 1 || field >= kCodeField) continue;
            for (INT_PTR v = 0; v < values.GetSize(); ++v) {
                if (taken[static_cast<size_t>(v)] || values[v].KNO != employee.KNO || values[v].COL != field)
                    continue;
                taken[static_cast<size_t>(v)] = true;
                // The column's type decides which part of the value is shown: the text Sy for a
                // text column, the amount My for a numeric one.
                if (!CFormFormula::IsNumericType(colTypes[colIndex[c]])) row[c] = values[v].Sy;
                else row[c] = PlainNumber(values[v].My, 0, 2);
                break;
            }
        }
        rows.Add(row);
        rowFlags.Add(flags);
    }
    NoteRowsChanged(0);
}

void CGzEditDoc::GenerateFormulaColumns() {
    if (!CGzSheetFormulas::ComputesFormulas(nFlag)) return;
    std::vector<CGzSheetFormulas::Column> columns;
    // Every column is described, also those without a pay item, so that an entry's position equals
    // the column number SheetCells expects.
    for (int c = 0; c < nColCount; ++c) {
        CGzSheetFormulas::Column column;
        const int t = colIndex[c];
        column.field = static_cast<int>(formTemplate.formulas[t].nType % 100);
        column.numeric = CFormFormula::IsNumericType(colTypes[t]);
        column.maxDecimals = colMaxDecimals[t];
        columns.push_back(column);
    }
    CQxWinApp* app = GetTheApp();
    // Without an application object the year is passed as 0.
    const int year = app ? app->GetYearFileSession().GetYear() : 0;
    try {
        CGzColRecordArray items;
        CGzColRecord::LoadForFormat(pDatabase, m_strFormat, items);
        SheetCells cells(*this);
        CGzSheetFormulas(pDatabase, m_strMonth, year).Compute(items, columns, cells);
    } catch (const CDaoException& e) {
        AfxMessageBox("工资项目未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
}

void CGzEditDoc::CollectValues(CGzValRecordArray& values) {
    const int codeColumn = FindColumnOfField(kCodeField);
    for (int row = 0; row < GetRowCount(); ++row) {
        const CString code = codeColumn >= 0 ? rows[row][codeColumn] : CString();
        const CString department = GetExtra(row, kDeptExtra);
        for (int c = 0; c < nColCount; ++c) {
            const int t = colIndex[c];
            const int field = static_cast<int>(formTemplate.formulas[t].nType % 100);
            // Only pay item fields 1 to 96 become values; code, name and bank account columns are
            // skipped.
            if (field < 1 || field > 96) continue;
            CGzValRecord value;
            value.KNO = code;
            value.DW = department;
            value.COL = field;
            if (!CFormFormula::IsNumericType(colTypes[t])) {
                // Stored as the cell shows it: a text the store cannot hold is refused by the save.
                value.Sy = rows[row][c];
                // An empty text makes no record, and neither does an amount closer to zero than
                // 0.001: 0.0004 is left out, 0.01 and -0.5 are kept.
                if (value.Sy.IsEmpty()) continue;
            } else {
                CString text = rows[row][c];
                // A typed "1,234.50" becomes 1234.50 before it is converted.
                text.Remove(',');
                value.My = TextToDouble(text);
                if (std::fabs(value.My) < 0.001) continue;
            }
            values.Add(value);
        }
    }
}

// Returns 1 when the sheet was stored and 0 when it was not; a read-only sheet also answers 1,
// after its message. Any mode other than 0 returns 0 without storing.
int CGzEditDoc::SaveData(int mode) {
    RefreshReadOnly();
    if (bReadOnly) {
        AfxMessageBox("该文档是只读的，不能存盘！", MB_ICONERROR);
        return 1;
    }
    if (mode != 0) return 0;
    // Without the code column no value could be written back under its employee.
    if (FindColumnOfField(kCodeField) < 0) {
        AfxMessageBox("工资表格式中没有代码栏，不能存盘！", MB_ICONERROR);
        return 0;
    }
    CQxWaitDlg wait;
    // The formulas are computed before the cells are collected, so the computed columns go to the
    // store with their current results.
    GenerateFormulaColumns();
    CGzValRecordArray values;
    CollectValues(values);
    // The columns are listed apart from the values, because a column whose cells are all empty or
    // zero yields no value record and would otherwise go unnamed. Field 5 is listed as "05".
    CStringArray columns;
    for (int c = 0; c < nColCount; ++c) {
        const int field = static_cast<int>(formTemplate.formulas[colIndex[c]].nType % 100);
        if (field < 1 || field > 96) continue;
        CString number;
        number.Format("%02d", field);
        columns.Add(number);
    }
    // The store tells its refusals itself: the wait window must not cover them (the wait cursor stays).
    wait.Hide();
    bool saved = false;
    try {
        // m_loaded is the state from LoadData, which lets the store compare the sheet as it was
        // read with what is there now.
        saved = CGzValRecord::SaveSheet(pDatabase, m_strMonth, m_strFormat, m_departments, columns, values, m_loaded);
    } catch (const CDaoException& e) {
        wait.Hide();
        AfxMessageBox("工资表未能存盘：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return 0;
    }
    return saved ? 1 : 0;
}

int CGzEditDoc::HasChanges(CString&) {
    // The read-only state is brought up to date before the edits are asked for, as in SaveData.
    RefreshReadOnly();
    return HasUnsavedEdits();
}

// For department "财务部" and month "03" the name is "A:\财务部_03月.TXT"; with several departments the
// part before the underscore is empty.
CString CGzEditDoc::GetExportFileName() const { return "A:\\" + m_strDeptName + "_" + m_strMonth + "月.TXT"; }
