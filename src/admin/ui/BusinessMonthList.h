#pragma once
// CBusinessMonthList: the rows of a year file's business-month calendar in
// the business-month dialog (list 1011 of CBusinessMonthDlg): label and
// date, at most thirteen rows. 修改 (Ctrl+M, a double click, Enter) opens the
// dialog's date edit with the day selected; SetMonthDate changes one date.
//
//  1. SetMonthDate checks the date (CBusinessMonthChange), lets the dialog
//     apply it (the modules' consent, their changes and the calendar row),
//     logs "修改业务月" + old + "为：" + new and then shows it; every refusal
//     is a message box and changes nothing; the row's own date again and an
//     index outside the list change nothing silently.
//  2. The calendar in memory and the list's rows change only together.
//  3. Its context menu offers 修改 over the lower part of the list menu,
//     from 全选 on; 修改 needs exactly one selected row.

#include "admin/BusinessMonths.h"
#include "ui/QxListCtrl.h"

class CBusinessMonthDlg;
class CDaoDatabase;

class CBusinessMonthList : public CQxListCtrl {
public:
    explicit CBusinessMonthList(CBusinessMonthDlg* pDlg);

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnOpen() override;
    void OnModify() override;

    // Reads the calendar and shows one row per calendar row, at most thirteen.
    void Refresh();
    // Changes the date of the row at nIndex to the text (invariant 1); TRUE when changed.
    BOOL SetMonthDate(int nIndex, const CString& date);

    // Fields, in the order of the list's data model.
    int m_nYear = 0;
    CDaoDatabase* m_pDatabase = nullptr;
    CBusinessMonths m_months;

private:
    CBusinessMonthDlg* m_pDlg;
};
