#pragma once
// CGzItemEditDlg: one pay item of a format added or changed (template 907):
// number 01..96, name (20 bytes), formula (240 bytes, what the item's formula
// column holds), number or text, and whether its values carry into the next
// month.
//
//  1. New mode proposes the next number of the format (one above the
//     largest, at most 96); the static above the fields names the format.
//  2. OK checks the number 1..96 (letters read as 0: "序号必须是 1～96之一!",
//     focus on the number) and a name ("名称不能为空!", focus on the name),
//     writes the number with two digits, then stores the item through
//     CGzColRecord (insert, or modify when something changed); a refusal
//     keeps the dialog open with the focus on the number.

#include "payroll/GzColRecord.h"
#include "payroll/ui/GzRecordEditDlg.h"

class CGzItemEditDlg : public CGzRecordEditDlg<CGzColRecord> {
public:
    // The most bytes of a formula.
    static constexpr int kFormulaBytes = 240;

    // bNew: 1 new, 0 modify; the record's FMT is the format edited.
    CGzItemEditDlg(CDaoDatabase* pDatabase, BOOL bNew, const CGzColRecord& record, CWnd* pParent = nullptr);

    CQxEdit m_formulaEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};
