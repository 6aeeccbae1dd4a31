#pragma once
// CRateListCtrl: the dated exchange rates of one currency (control 1033 of
// the currency dialog): date, foreign amount and home amount, in date order.
//
//  1. The list shows the rates of m_strCode; an empty code shows none.
//  2. New needs exactly one currency selected in the currency list; new and
//     modify run the rate edit dialog, new repeating until it is cancelled. A
//     modify refused because the rate changed meanwhile reads the rows again.
//  3. Delete removes the selected rates as the list showed them: a rate that
//     another workstation changed or deleted since the list read it stays and
//     is named. One log entry names the dates really deleted, written only
//     when some were and rows remain.
//  4. It has no clipboard: cut, copy, paste, select all and invert selection
//     are left out of its menu, and a paste does nothing.

#include "ledger/accounts/RateRecord.h"
#include "ui/QxListCtrl.h"

class CCurrencyDlg;
class CDaoDatabase;

class CRateListCtrl : public CQxListCtrl {
public:
    // Reads the rates of m_strCode again and shows them.
    void Reload();
    // The row of the date (0 when it is missing), made visible, selected and focused.
    void SelectDate(const CString& date);

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    int GetColumnFormat(int nColumn) override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;

    CCurrencyDlg* m_pDlg = nullptr;
    CDaoDatabase* m_pDatabase = nullptr;
    CString m_strCode;
    CRateRecordArray m_records;
    CRateRecord m_current;
};
