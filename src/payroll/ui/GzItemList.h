#pragma once
// CGzItemList: the pay items of one format in the formats and items dialog
// (control 1001): number, name, formula, "文字" or "数值", "复制" or "不复制".
//
//  1. It shows the items of m_strFormat in number order, nothing without a
//     format. New needs exactly one selected format; new repeats the item
//     editor until it is cancelled. Every change is logged once (module 6,
//     operation 0); a delete names only the items really deleted.
//  2. Copy (format 535) carries the format as the first text, then the
//     selected numbers; paste inserts those items of the source format into
//     this format, from this file or another year data file, refusing the
//     same format of the same file ("不能就地粘贴！"). Cut is never offered.
//  3. 44105 empties the selected items' values of every month after the user
//     agrees, in one transaction that checks right 0601 inside it.

#include "payroll/GzColRecord.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CGzFormatList;

class CGzItemList : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 535;

    // Shows the items of the format (none for the empty text).
    void ShowFormat(const CString& format);
    // Reads the items again and shows them.
    void Reload();
    void SelectCode(const CString& code);

    BOOL CopyToClipboard(BOOL bCut) override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;
    // 44105 (invariant 3).
    void OnClearValues();

    CDaoDatabase* m_pDatabase = nullptr;
    CGzFormatList* m_pFormatList = nullptr;
    CString m_strFormat;
    CGzColRecordArray m_records;

protected:
    DECLARE_MESSAGE_MAP()
};
