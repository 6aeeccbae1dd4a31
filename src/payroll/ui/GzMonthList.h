#pragma once
// CGzMonthList: the months that have employees, one row each ("月份"), in the
// summary selection dialog (control 1027, one selection). It offers no
// command that changes or copies rows.

#include "ui/QxListCtrl.h"

class CDaoDatabase;

class CGzMonthList : public CQxListCtrl {
public:
    // Reads the months again and shows them.
    void Reload();

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;

    CDaoDatabase* m_pDatabase = nullptr;
};
