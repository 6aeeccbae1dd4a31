#pragma once
// CGzCodeLengthDlg: the number of digits of the employee codes of the year
// file (template 911, caption "设置员工代码长度").
//
//  1. The combo offers 1 to 6 and opens on the file's current length
//     (CPayrollTables::GetEmployeeCodeLength: 4 for a stored length below 1).
//  2. OK changes the length through CGzMenRecord::SetEmployeeCodeLength,
//     which checks the operator's right and the longest code inside its
//     transaction; a refusal keeps the dialog open.

#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CGzCodeLengthDlg : public CQxDlg {
public:
    explicit CGzCodeLengthDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    CComboBox m_lengthCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    CDaoDatabase* m_pDatabase;
};
