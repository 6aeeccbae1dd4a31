#pragma once
// CGzFormatEditDlg: one pay format added or changed (template 906): its
// number (one byte) and its name (40 bytes, without blanks, "|", "[", "]" or
// apostrophes, which cannot be typed).
//
//  1. New mode proposes the next number (one above the largest, at most 9)
//     and keeps the proposed name; modify mode shows the record.
//  2. OK checks the number "1".."9" ("格式号必须是１～９之一!", focus on the
//     number) and a name ("格式名不能为空!", focus on the name), then stores
//     the format through CGzFmtRecord (insert, or modify when something
//     changed); a refusal keeps the dialog open with the focus on the number.

#include "payroll/GzFmtRecord.h"
#include "payroll/ui/GzRecordEditDlg.h"

class CGzFormatEditDlg : public CGzRecordEditDlg<CGzFmtRecord> {
public:
    // bNew: 1 new, 0 modify the record.
    CGzFormatEditDlg(CDaoDatabase* pDatabase, BOOL bNew, const CGzFmtRecord& record, CWnd* pParent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};
