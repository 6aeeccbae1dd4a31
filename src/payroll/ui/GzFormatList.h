#pragma once
// CGzFormatList: the pay formats of the year file in the formats and items
// dialog (control 1000), one row each: code and name.
//
//  1. New repeats the format editor until it is cancelled, each stored
//     format selected; modify edits the first selected format. One log entry
//     (module 6, operation 0) names the formats added, changed or deleted;
//     a delete names only the formats really deleted and is logged whenever
//     one was.
//  2. Copy puts the selected codes with this file's path on the clipboard
//     (format 533); paste reads them from another year data file, inserting
//     each format with its items; a paste into its own file is refused
//     ("不能就地粘贴！"). Cut is never offered.

#include "payroll/GzFmtRecord.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CGzItemList;

class CGzFormatList : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 533;

    // Reads the formats again and shows them.
    void Reload();
    // Selects only the row of the code.
    void SelectCode(const CString& code);

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;

    CDaoDatabase* m_pDatabase = nullptr;
    CGzItemList* m_pItemList = nullptr;
    CGzFmtRecordArray m_records;
};
