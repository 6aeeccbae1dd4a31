#pragma once
// CRightsList: the right items of one rights group for one operator, each row
// with a check box that says whether the operator holds the right (control
// 1046 of the operators and rights dialog).
//
//  1. Ticking or clearing a box writes PWR at once and then logs the change
//     (system operation 10, 操作员管理); a write that fails is shown and the
//     box keeps its state. Changes made while the list fills are not writes.
//  2. The administrator "101" is shown 系统管理 alone, ticked, on every
//     group, and every change of its boxes is refused; an ordinary operator is
//     never offered 系统管理 (OperatorChanges.h).
//  3. 收授操作权 (43116) turns the box of every selected row, row by row, each
//     through the same check as a click.

#include "platform/base/StringArray.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;

class CRightsList : public CQxListCtrl {
public:
    // Fills the right items (codes and names) from the application.
    void LoadRightItems();
    // Rows of the current group for the operator.
    void Refresh();

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;

    int m_nCurrentTab = 0;
    CDaoDatabase* m_pDatabase = nullptr;
    BOOL m_bRefreshing = FALSE;
    CString m_strOperatorNo;
    CStringArray m_groupPrefixes;  // per tab: the two characters its right codes begin with
    CStringArray m_rightCodes;
    CStringArray m_rightNames;
    CStringArray m_shownCodes;  // the code of each row

protected:
    void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnToggleRights();
    DECLARE_MESSAGE_MAP()
};
