#pragma once
// CGzSheetDoc: the pay slips (type 148, "工资发放单"): one slip per employee of
// one department, month and format, each with the item names and the
// employee's values. It builds no grid rows: CGzSheetView draws the slips.
//
//  1. The type's settings list holds exactly month, department and format
//     (reset to "01", "01", "1"). Dialog 910 chooses them, one department
//     only and without the offer to fill a month; the opening is refused
//     for a department that does not exist ("未选择合适的部门单位！"), a format
//     without items ("请先定义工资项目！") or a month without its employees
//     ("请先录入%s月的员工表！"). The template number is the format's value;
//     closing stores the choice under 0.
//  2. A slip's value texts: a text item's text; a number item's amount with
//     at most two decimals, no trailing zeros and no separators, nothing for
//     zero; nothing for an item without a value.
//  3. The layout comes from the template: item pairs per line (nTopNum, at
//     least 1), the name and amount cells (field codes 1 and 2: display
//     widths in characters, captions, alignments); a missing column gives 8
//     or 6 characters and an empty caption.

#include <vector>

#include "docframe/ui/document/QxDoc.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"

class CGzSheetDoc : public CQxDoc {
    DECLARE_DYNCREATE(CGzSheetDoc)
public:
    static constexpr int kNameField = 1, kAmountField = 2;

    CGzSheetDoc();
    ~CGzSheetDoc() override;

    void OnCloseDocument() override;
    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    int SaveData(int mode) override;

    // The value texts of an employee (invariant 2), one per item.
    const CStringArray& GetSlipTexts(int employee) const { return m_texts[static_cast<size_t>(employee)]; }
    int GetEmployeeCount() const { return static_cast<int>(m_employees.GetSize()); }

    CString m_strMonth;
    CString m_strFormat;
    CGzDwRecord m_department;
    CGzColRecordArray m_items;
    CGzMenRecordArray m_employees;
    std::vector<CStringArray> m_texts;
    // Invariant 3.
    int m_nPairs = 1;
    int m_nNameWidth = 8;
    int m_nAmountWidth = 6;
    CString m_strNameCaption;
    CString m_strAmountCaption;
    CString m_strNameAlign = "LEFT";
    CString m_strAmountAlign = "RIGHT";

private:
    // Reads the layout of invariant 3 from the template.
    void TakeLayout();
};
