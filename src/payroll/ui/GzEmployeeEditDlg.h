#pragma once
// CGzEmployeeEditDlg: one employee of a month added or changed (template
// 909): code (digits, at most the file's code length), name (20 bytes), bank
// account (30 bytes), department and format chosen from the file's own.
//
//  1. New mode proposes the next code over every month (one above the
//     largest, zero-padded to the code length); both combos select the
//     proposal's department and format.
//  2. OK checks a code of at least 1 ("代码不能为空或小于1!"), a name
//     ("姓名不能为空!"), writes the code zero-padded to the length, then needs
//     a format ("未选择工资表格式!") and a department ("未选择部门!"), each
//     failure focusing its field; the employee is stored through CGzMenRecord
//     (insert, or modify of the code before editing), a refusal keeping the
//     dialog open with the focus on the code.

#include "payroll/GzMenRecord.h"
#include "platform/win/ComboBox.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CGzEmployeeEditDlg : public CQxEditDlg {
public:
    // The record's TT is the month edited.
    CGzEmployeeEditDlg(CDaoDatabase* pDatabase, BOOL bNew, int nCodeLength, const CGzMenRecord& record,
                       CWnd* pParent = nullptr);

    const CGzMenRecord& GetRecord() const { return m_result; }

    CQxEdit m_codeEdit;
    CQxEdit m_nameEdit;
    CQxEdit m_bankEdit;
    CComboBox m_deptCombo;
    CComboBox m_formatCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    BOOL Refuse(const char* text, UINT nField);
    // Selects the entry that begins with the code (by the entry's code width).
    static void SelectByCode(CComboBox& combo, const CString& code, int width);

    CDaoDatabase* m_pDatabase;
    BOOL m_bNew;
    int m_nCodeLength;
    CGzMenRecord m_before;
    CGzMenRecord m_result;
};
