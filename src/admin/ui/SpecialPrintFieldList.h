#pragma once
// CSpecialPrintFieldList: the print fields of one special print item, a row
// each: number, name, position, height, weight, italic, underline, face and
// print width. Its context menu adds 打印坐标图 and 恢复默认值 and has no
// cut, copy or paste.
//
//  1. While the item number is negative no command is offered and none acts.
//  2. Only user fields (1000 and up) are deleted, one at a time, without a
//     question; a module's field keeps its number and name.
//  3. An item without fields asks the modules for its defaults once per
//     filling (CQxWinApp::GetSpecialPrintItems with the item).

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

private:
    // Selects the row of the field number alone; its index or -1.
    int SelectNumber(LONG nNumber);
    void AskModules();

    DECLARE_MESSAGE_MAP()
};
