/*
 * Builds a read-only grid of payroll sums by department. Month, format and department codes live
 * both in members and in the settings list: InitDocument reads the list, QueryOpen lets the user
 * change the choice and writes it back, and LoadData queries with the members. DefaultColumns
 * gives an item column the item number plus 100 as its type, and LoadData takes the number back
 * with % 100 to match sums to cells. Rows hold one cell beyond the columns, which LoadData can
 * fill and GetNameExtra reads.
 */
#include "payroll/ui/SumGzDoc.h"

#include <vector>

#include "core/util/NumberFormat.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzValRecord.h"
#include "payroll/ui/GzSumDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

CFormFormula SumColumn(int code, int fact, int more, const CString& descriptor) {
    CFormFormula f;
    f.Set(code, fact, 0, more, descriptor);
    return f;
}

CFormHeadNote SumField(int tail, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, 0, place, 1, 0, prompt, words);
    return n;
}

}  // namespace

IMPLEMENT_DYNCREATE(CSumGzDoc, CQxDoc)

CSumGzDoc::CSumGzDoc() = default;
CSumGzDoc::~CSumGzDoc() = default;

void CSumGzDoc::OnCloseDocument() {
    // Reset before the base class runs, so that its closing work sees 0 and not the format number
    // QueryOpen put there.
    docEntry.nNumber = 0;
    CQxDoc::OnCloseDocument();
}

void CSumGzDoc::InitDocument() {
    // LoadData may write to row[nColCount], one past the last column, so rows need this additional
    // cell.
    nExtraCells = 1;
    CStringArray& settings = GetSettings();
    if (settings.GetSize() != 3) {
        settings.RemoveAll();
        settings.Add("01");
        settings.Add("1");
        settings.Add("01");
    }
    m_strMonth = settings[0];
    m_strFormat = settings[1];
    m_departments.RemoveAll();
    // Codes are cut two characters at a time: "010203" gives 01, 02 and 03. An odd last character
    // is dropped, and an empty text gives no departments.
    for (int at = 0; at + 2 <= settings[2].GetLength(); at += 2) m_departments.Add(settings[2].Mid(at, 2));
}

void CSumGzDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "工资汇总表";
    form.nTopNum = 2;
    form.nOpen = 0;
}

void CSumGzDoc::DefaultColumns(CFormTemplate& form) {
    CGzColRecordArray items;
    try {
        CGzColRecord::LoadForFormat(pDatabase, m_strFormat, items);
    } catch (const CDaoException& e) {
        AfxMessageBox("工资项目未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    form.formulas.Add(SumColumn(kCodeField, 606, 0, "部门代码/MDBSTRING/MID"));
    form.formulas.Add(SumColumn(kNameField, 606, 0, "部门名称/MDBSTRING/LEFT"));
    form.formulas.Add(SumColumn(kCountField, 606, 0, "人数/NUMBER/MID"));
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (items[i].bStr) continue;
        // Item 7 becomes type 107, and 107 % 100 gives 7 again. Item numbers have to stay within 1
        // to 96, because LoadData treats remainders from 97 up as the fixed columns.
        form.formulas.Add(SumColumn(atoi(items[i].KNO) + 100, 1010, 2, items[i].NA + "/NUMBER/RIGHT/0/0/"));
    }
    CQxDoc::DefaultColumns(form);
}

int CSumGzDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    return form.formulas[column].nType % 100 == kCodeField ? 1 : 2;
}

void CSumGzDoc::DefaultHeadFootFields(CFormTemplate& form) {
    // CSumGzView::GetFieldValue compares with the text 工资时间 to put in the date, so the two places
    // must change together.
    const CFormHeadNote fields[] = {
        SumField(0, 45, "工资时间", "系统生成"),
        SumField(1, 68, "复核", "复核：________"),
        SumField(1, 80, "制表", "制表："),
        SumField(1, 86, "操作员", "系统生成"),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CSumGzDoc::IsReadOnly() { return 1; }

int CSumGzDoc::OpenWithParams(CStringArrayEx) { return 0; }

int CSumGzDoc::QueryOpen(int) {
    CGzSumDlg dialog(pDatabase, AfxGetMainWnd());
    dialog.m_strMonth = m_strMonth;
    dialog.m_strFormat = m_strFormat;
    dialog.m_departments.Append(m_departments);
    // Any answer but OK leaves the members and the settings as they were.
    if (dialog.DoModal() != IDOK) return 0;
    m_strMonth = dialog.m_strMonth;
    m_strFormat = dialog.m_strFormat;
    m_departments.RemoveAll();
    m_departments.Append(dialog.m_departments);
    CString joined;
    // No separator is needed because InitDocument cuts the text into pairs again; this holds only
    // for codes of two characters.
    for (INT_PTR i = 0; i < m_departments.GetSize(); ++i) joined += m_departments[i];
    CStringArray& settings = GetSettings();
    settings.RemoveAll();
    settings.Add(m_strMonth);
    settings.Add(m_strFormat);
    settings.Add(joined);
    CGzColRecordArray items;
    try {
        CGzColRecord::LoadForFormat(pDatabase, m_strFormat, items);
    } catch (const CDaoException& e) {
        AfxMessageBox("工资项目未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return 0;
    }
    if (items.GetSize() == 0) {
        AfxMessageBox("请先定义工资项目！", MB_ICONERROR);
        return 0;
    }
    docEntry.nNumber = atoi(m_strFormat);
    return 1;
}

CString CSumGzDoc::GetNameExtra(int row) const {
    // A row out of range, or one without the extra cell, gives an empty text.
    if (row < 0 || row >= GetRowCount() || nColCount >= rows[row].GetSize()) return CString();
    return rows[row][nColCount];
}

void CSumGzDoc::LoadData() {
    CQxWaitDlg wait;
    CGzDwRecordArray departments;
    CGzValRecordArray sums;
    std::vector<int> counts;
    // Semicolons on both sides make the search below match whole codes: choosing 01 and 03 gives
    // ";01;03;", in which ";03;" is found. With nothing chosen no department matches and no rows
    // appear.
    CString chosen = ";";
    for (INT_PTR i = 0; i < m_departments.GetSize(); ++i) chosen += m_departments[i] + ";";
    try {
        CGzDwRecord::LoadList(pDatabase, departments, m_strFormat, m_strMonth);
        CGzValRecord::SumByDepartmentAndItem(pDatabase, m_strMonth, m_strFormat, sums);
        for (INT_PTR d = 0; d < departments.GetSize(); ++d)
            counts.push_back(CGzValRecord::CountEmployees(pDatabase, m_strMonth, departments[d].KNO, m_strFormat));
    } catch (const CDaoException& e) {
        wait.Hide();
        AfxMessageBox("工资汇总未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        // After a failure partway, counts can be shorter than departments; emptying the list keeps
        // the loop below from indexing past its end.
        departments.RemoveAll();
    }
    const int codeColumn = FindColumnOfField(kCodeField);
    const int nameColumn = FindColumnOfField(kNameField);
    const int countColumn = FindColumnOfField(kCountField);
    // Marks the sums already placed, so that one sum fills at most one cell. A second column for
    // the same item stays empty unless another matching sum is left.
    std::vector<bool> taken(static_cast<size_t>(sums.GetSize()), false);
    for (INT_PTR d = 0; d < departments.GetSize(); ++d) {
        const CGzDwRecord& department = departments[d];
        if (chosen.Find(";" + department.KNO + ";") < 0) continue;
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        if (codeColumn >= 0) row[codeColumn] = department.KNO;
        // Without a name column the name goes to the extra cell, from which the view draws it in
        // the code column.
        if (nameColumn >= 0) row[nameColumn] = department.NA;
        else row[nColCount] = department.NA;
        if (countColumn >= 0) row[countColumn].Format("%d", counts[static_cast<size_t>(d)]);
        for (int c = 0; c < nColCount; ++c) {
            // colIndex leads from the grid column to its formula in the template, whose order can
            // differ from the grid's.
            const int field = static_cast<int>(formTemplate.formulas[colIndex[c]].nType % 100);
            if (field < 1 || field >= kCodeField) continue;
            for (INT_PTR s = 0; s < sums.GetSize(); ++s) {
                if (taken[static_cast<size_t>(s)] || sums[s].DW != department.KNO || sums[s].COL != field) continue;
                taken[static_cast<size_t>(s)] = true;
                row[c] = FormatNumber(sums[s].My, 0, 0, 2, false);
                row[c].Remove(',');
                break;
            }
        }
        rows.Add(row);
        rowFlags.Add(flags);
    }
    NoteRowsChanged(0);
}

int CSumGzDoc::SaveData(int) { return 1; }
