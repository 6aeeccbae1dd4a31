#pragma once
// CGzSelectDeptMonthDlg: the departments, format and month of a pay sheet or
// of the pay slips (template 910, "选择部门和月份"). The caller presets the
// results and the two flags, runs it and on OK reads the results back;
// Cancel opens nothing.
//
//  1. The department list is in choosing mode: opening departments sends OK;
//     its clear command works on the chosen month and format, and it changes
//     departments or values only for an operator holding right 0602.
//  2. OK needs departments ("没有选择部门!"; one only when several are not
//     allowed: "只能选择一个部门!"), a format ("请选择工资表格式!") and a
//     month ("请选择月份!").
//  3. For an editable pay sheet a month without employees is offered a copy
//     of the latest month's employees and carried values ("%s月的员工表尚未
//     生成，需要从%s月份复制工资信息吗？"); No keeps the dialog open, Yes
//     copies through CopyMonth (right 0604, only into a month still empty).
//  4. It closes only when a chosen department has employees of the format
//     in the month, else "被选部门无此格式的工资表！".

#include "payroll/ui/GzDeptList.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CGzSelectDeptMonthDlg : public CQxDlg {
public:
    explicit CGzSelectDeptMonthDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    // The month and the format chosen (combos closed).
    void OnMonthChosen();
    void OnFormatChosen();

    CGzDeptList m_deptList;
    CComboBox m_monthCombo;
    CComboBox m_formatCombo;

    // Preset before and read after the dialog.
    CString m_strMonth;
    CString m_strFormat;
    CStringArray m_departments;
    BOOL m_bSeveral = TRUE;
    BOOL m_bEditForm = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL Refuse(const char* text, CWnd* pFocus);
    // Offers the copy into an empty month (invariant 3); FALSE keeps the dialog open.
    BOOL OfferCopy(const CString& month);

    CDaoDatabase* m_pDatabase;
};
