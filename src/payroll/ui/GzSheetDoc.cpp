/*
 * Gathers the data of the pay slips and keeps it in memory for a view that draws them. QueryOpen
 * runs the selection dialog, remembers the choice in the settings list and loads the department,
 * the items and the employees. LoadData then joins the month's values to them, giving one text per
 * employee and item, and finishes by reading the cell layout from the template. It depends on the
 * item and employee arrays that QueryOpen filled, and the texts are indexed in the same order as
 * those arrays.
 */
#include "payroll/ui/GzSheetDoc.h"

#include "core/util/NumberFormat.h"
#include "payroll/GzValRecord.h"
#include "payroll/ui/GzSelectDeptMonthDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

IMPLEMENT_DYNCREATE(CGzSheetDoc, CQxDoc)

CGzSheetDoc::CGzSheetDoc() = default;
CGzSheetDoc::~CGzSheetDoc() = default;

void CGzSheetDoc::OnCloseDocument() {
    // Set before the base call, which does the closing and may destroy the document.
    docEntry.nNumber = 0;
    CQxDoc::OnCloseDocument();
}

void CGzSheetDoc::InitDocument() {
    CStringArray& settings = GetSettings();
    // The three entries are read by position, in the order QueryOpen writes them, so a list of
    // another length is replaced as a whole.
    if (settings.GetSize() != 3) {
        settings.RemoveAll();
        settings.Add("01");
        settings.Add("01");
        settings.Add("1");
    }
    m_strMonth = settings[0];
    m_department.KNO = settings[1];
    m_strFormat = settings[2];
}

void CGzSheetDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "工资发放单";
    form.nOpen = 0;
    form.nTopNum = 1;
}

void CGzSheetDoc::DefaultColumns(CFormTemplate& form) {
    CFormFormula name;
    name.Set(kNameField + 100, 2008, 0, 0, "项目/MDBSTRING/LEFT");
    form.formulas.Add(name);
    CFormFormula amount;
    amount.Set(kAmountField + 100, 2006, 0, 2, "金额/NUMBER/RIGHT");
    form.formulas.Add(amount);
    CQxDoc::DefaultColumns(form);
}

int CGzSheetDoc::IsColumnShown(CFormTemplate&, int) { return 1; }

int CGzSheetDoc::QueryOpen(int) {
    CGzSelectDeptMonthDlg dialog(pDatabase, AfxGetMainWnd());
    dialog.m_strMonth = m_strMonth;
    dialog.m_strFormat = m_strFormat;
    if (!m_department.KNO.IsEmpty()) dialog.m_departments.Add(m_department.KNO);
    dialog.m_bSeveral = FALSE;
    dialog.m_bEditForm = FALSE;
    if (dialog.DoModal() != IDOK || dialog.m_departments.GetSize() == 0) return 0;
    m_strMonth = dialog.m_strMonth;
    m_strFormat = dialog.m_strFormat;
    m_department.Clear();
    m_department.KNO = dialog.m_departments[0];
    // The choice is remembered before anything is loaded, so it is preset again next time even
    // when the opening is refused below.
    CStringArray& settings = GetSettings();
    settings.RemoveAll();
    settings.Add(m_strMonth);
    settings.Add(m_department.KNO);
    settings.Add(m_strFormat);
    // CGzSheetView picks its print format by this number, so each sheet format can have its own
    // page set-up.
    docEntry.nNumber = atoi(m_strFormat);
    try {
        if (!m_department.Load(pDatabase, m_department.KNO)) {
            AfxMessageBox("未选择合适的部门单位！", MB_ICONERROR);
            return 0;
        }
        CQxWaitDlg wait;
        m_items.RemoveAll();
        if (CGzColRecord::LoadForFormat(pDatabase, m_strFormat, m_items) == 0) {
            wait.Hide();
            AfxMessageBox("请先定义工资项目！", MB_ICONERROR);
            return 0;
        }
        m_employees.RemoveAll();
        if (CGzMenRecord::LoadMonth(pDatabase, m_strMonth, m_department.KNO, m_strFormat, m_employees) == 0) {
            wait.Hide();
            CString message;
            message.Format("请先录入%s月的员工表！", m_strMonth.GetString());
            AfxMessageBox(message, MB_ICONERROR);
            return 0;
        }
    } catch (const CDaoException& e) {
        AfxMessageBox("工资发放单未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return 0;
    }
    return 1;
}

void CGzSheetDoc::LoadData() {
    CQxWaitDlg wait;
    CGzValRecordArray values;
    try {
        CGzValRecord::LoadMonth(pDatabase, m_strMonth, m_department.KNO, m_strFormat, values);
    } catch (const CDaoException& e) {
        wait.Hide();
        AfxMessageBox("工资发放单未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
    }
    // Each value is used once. If two items carry the same number, or two rows the same employee
    // code, the first takes the first matching value and the next one the following match.
    std::vector<bool> taken(static_cast<size_t>(values.GetSize()), false);
    // Sized by employee even when the read failed, so that GetSlipTexts stays in range and the
    // slips show blanks.
    m_texts.assign(static_cast<size_t>(m_employees.GetSize()), CStringArray());
    for (INT_PTR e = 0; e < m_employees.GetSize(); ++e) {
        CStringArray& texts = m_texts[static_cast<size_t>(e)];
        for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
            CString text;
            // Values refer to their item by number, so an item code "05" matches COL 5.
            const int number = atoi(m_items[i].KNO);
            for (INT_PTR v = 0; v < values.GetSize(); ++v) {
                if (taken[static_cast<size_t>(v)] || values[v].KNO != m_employees[e].KNO || values[v].COL != number)
                    continue;
                taken[static_cast<size_t>(v)] = true;
                if (m_items[i].bStr) {
                    text = values[v].Sy;
                } else {
                    text = FormatNumber(values[v].My, 0, 0, 2, false);
                    text.Remove(',');
                }
                break;
            }
            texts.Add(text);
        }
    }
    TakeLayout();
}

void CGzSheetDoc::TakeLayout() {
    // The view divides the item count by this number, so it must never be 0.
    m_nPairs = formTemplate.nTopNum > 0 ? formTemplate.nTopNum : 1;
    m_nNameWidth = 8;
    m_nAmountWidth = 6;
    m_strNameCaption.Empty();
    m_strAmountCaption.Empty();
    m_strNameAlign = "LEFT";
    m_strAmountAlign = "RIGHT";
    for (INT_PTR i = 0; i < formTemplate.formulas.GetSize(); ++i) {
        const CFormFormula& f = formTemplate.formulas[i];
        // Types below 100 are not slip columns. For the others the last two digits are the field
        // code, so 101 is the name column and 102 the amount column.
        if (f.nType < 100) continue;
        CString name, type, align, formula;
        int kind = 0, scale = 0, total = 0;
        CFormFormula::ParseDescriptor(f.sFormula, name, type, align, kind, formula, scale, total);
        if (f.nType % 100 == kNameField) {
            // The hundreds of nFact hold the width in characters: 2008 gives 20.
            m_nNameWidth = f.nFact / 100;
            m_strNameCaption = name;
            m_strNameAlign = align;
        } else if (f.nType % 100 == kAmountField) {
            m_nAmountWidth = f.nFact / 100;
            m_strAmountCaption = name;
            m_strAmountAlign = align;
        }
    }
}

// The slips are only shown and printed, so there is nothing to write and success is reported.
int CGzSheetDoc::SaveData(int) { return 1; }
