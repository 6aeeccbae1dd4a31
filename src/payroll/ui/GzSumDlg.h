#pragma once
// CGzSumDlg: the month, format and departments of the payroll summary
// (template 913, "工资汇总"). The caller presets the three results, runs the
// dialog and on OK reads them back.
//
//  1. It opens on the preset month (of the months that have employees), the
//     preset format and the preset departments selected. The department list
//     is in choosing mode: its clear command works on the chosen month and
//     format, and it changes departments or values only for an operator
//     holding right 0602.
//  2. OK (汇总, Enter, or a department opened) needs a month ("请选择要汇总
//     数据的月份！"), a format ("请选择要汇总数据的表格式！") and at least one
//     department ("请选择参与数据汇总的部门！"), each in a plain message box
//     with the focus on its control; the choices stay as they are.

#include "payroll/ui/GzDeptList.h"
#include "payroll/ui/GzMonthList.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CGzSumDlg : public CQxDlg {
public:
    explicit CGzSumDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    // The format chosen (combo closed).
    void OnFormatChosen();

    CGzMonthList m_monthList;
    CComboBox m_formatCombo;
    CGzDeptList m_deptList;

    // Preset before and read after the dialog: month "01".."12", format, departments.
    CString m_strMonth;
    CString m_strFormat;
    CStringArray m_departments;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnMonthChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The text of the selected month row; empty unless exactly one is selected.
    CString SelectedMonth();

    CDaoDatabase* m_pDatabase;
};
