#pragma once
// CGzDeptEditDlg: one payroll department added or changed (template 908):
// its code (two digits) and name (40 bytes, no "|", "[", "]" or apostrophe).
//
//  1. New mode proposes the next code (one above the largest, two digits).
//  2. OK checks the code 1..99 ("代码必须是 01～99之一!") and a name
//     ("名称不能为空!"), each failure focusing its field, writes the code with
//     two digits and stores the department through CGzDwRecord (insert, or
//     modify when something changed); a refusal keeps the dialog open with
//     the focus on the code.

#include "payroll/GzDwRecord.h"
#include "payroll/ui/GzRecordEditDlg.h"

class CGzDeptEditDlg : public CGzRecordEditDlg<CGzDwRecord> {
public:
    // bNew: 1 new, 0 modify the record.
    CGzDeptEditDlg(CDaoDatabase* pDatabase, BOOL bNew, const CGzDwRecord& record, CWnd* pParent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};
