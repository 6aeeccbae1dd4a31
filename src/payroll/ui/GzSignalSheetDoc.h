#pragma once
// CGzSignalSheetDoc: the annual sheet of one employee (type 173, "个人年度
// 工资表"): one row per month (field code 97) with the value of every item
// number of any format (field code = item number), and a total row. It
// stores nothing back; CGzSignalSheetView steps through the chosen employees.
//
//  1. The type's settings list holds the department code (reset to one empty
//     text). Dialog 951 chooses the department and the employees; the sheet
//     shows the current one (the first at opening).
//  2. An item column is made for every item number of any format, from the
//     lowest format that has it; its formula travels in the column, computed
//     only where the layout turns the column into a formula column.
//  3. A month without a value shows an empty cell; values of any department
//     and format count. Without the month column no row is shown.
//  4. Formula columns are computed for every month from that month's stored
//     values (0 for an item without one), in the order of their labels;
//     results are not fed back, so a formula never sees another's result. A
//     formula that cannot be read or evaluated is told and stops the
//     computation, the months keeping what they hold.

#include "docframe/ui/document/QxDoc.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"

class CGzSignalSheetDoc : public CQxDoc {
    DECLARE_DYNCREATE(CGzSignalSheetDoc)
public:
    static constexpr int kMonthField = 97;

    CGzSignalSheetDoc();
    ~CGzSignalSheetDoc() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int IsReadOnly() override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    int SaveData(int mode) override;

    // The employee shown; null when none was chosen.
    const CGzMenRecord* GetCurrentEmployee() const;

    CGzDwRecord m_department;
    CGzMenRecordArray m_employees;
    int m_nCurrent = 0;

private:
    // Invariant 4, from the employee's items and their values month by month.
    void ComputeFormulaColumns(const CGzColRecordArray& items, const CStringArray& grid);
};
