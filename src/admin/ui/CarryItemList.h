#pragma once
// CCarryItemList: the data groups of the year-end carry-forward (list 1026 of
// CYearEndDlg), one row per group, several rows selectable. Image 0 marks a
// group whose tables are all empty in the open year file, image 1 one that
// already holds rows there. Its context menu offers 结转 (the open command,
// which runs the dialog's OK) over the lower part of the list menu, from 全选 on.

#include "ui/QxListCtrl.h"

class CDialog;

class CCarryItemList : public CQxListCtrl {
public:
    explicit CCarryItemList(CDialog* pDlg);

    void AddMenuItems(CMenu* pPopup) override;
    void GetIcons(CUIntArray& icons) override;
    void OnOpen() override;

private:
    CDialog* m_pDlg;
};
