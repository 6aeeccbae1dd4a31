#pragma once
// CSpecialPrintFieldList: the print fields of one special print item, a row
// each: number, name, position, height, weight, italic, underline, face and
// print width. Its context menu adds 打印坐标图 and 恢复默认值 and has no
// cut, copy or paste.
//
//  1. While the item number is negative no command is offered and none acts.
//  2. Only user fields (1000 and up) are deleted, one at a time, without a
//     question; a module's field keeps its number and name. The list keeps the
//     rows it read (m_rows): a field another workstation changed or deleted
//     since stays, the user is told so, and the list reads its rows again.
//  3. An item without fields asks the modules for its defaults once per
//     filling (CQxWinApp::GetSpecialPrintItems with the item).

#include "core/db/SysCsTabRecord.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;

class CSpecialPrintFieldList : public CQxListCtrl {
public:
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCoordinateChart();
    void OnRestoreDefaults();

    // Fills the rows of the item's fields (invariant 3).
    void Fill();

    CDaoDatabase* m_pDatabase = nullptr;
    LONG m_nItem = -1;
    // The item's rows as the last filling read them, the paper's included.
    CSysCsTabRecordArray m_rows;

private:
    int FieldRowCount() const;
    // Selects the row of the field number alone; its index or -1.
    int SelectNumber(LONG nNumber);
    void AskModules();

    DECLARE_MESSAGE_MAP()
};
