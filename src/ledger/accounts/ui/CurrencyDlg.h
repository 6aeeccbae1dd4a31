#pragma once
// CCurrencyDlg: the foreign currencies of a year file beside the dated
// exchange rates of the selected currency (template 863). Every change goes
// through the currency data layer (Currencies.h) and is written to the
// operation log under the system operation 20 (外币账户设置).
//
//  1. One list is active at a time (1 currencies, 0 rates; 1 at the start),
//     set when a list takes the focus; 增加, 修改 and 删除 (and Enter, which
//     modifies) act on it. Its marker, bitmap 413 or 414, is drawn at the
//     top-left corner of control 1034.
//  2. Buttons after every change: 修改 when the active list has rows and one
//     is selected; 删除 when it has rows; 增加 always for currencies, for
//     rates only while exactly one currency is selected.
//  3. The rate list shows the rates of the first selected currency; it
//     reloads only when that currency's code differs from the one it shows.

#include "ledger/accounts/ui/CurrencyListCtrl.h"
#include "ledger/accounts/ui/RateListCtrl.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CCurrencyDlg : public CQxEditDlg {
public:
    // The system operation of the log entries of the currency dialogs.
    static constexpr int kLogOperation = 20;

    explicit CCurrencyDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    // 1 currencies, 0 rates.
    int GetActiveList() const { return m_nActiveList; }
    void SetActiveList(int nActive);
    // The bitmap of the marker now drawn.
    UINT GetMarkerBitmap() const;
    // Enables 增加, 修改 and 删除 (rule 2).
    void UpdateButtons();
    // The rate list shows the rates of the code, reloaded when it is another.
    void ShowRatesOf(const CString& code);

    CCurrencyListCtrl m_currencyList;
    CRateListCtrl m_rateList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnPaint() override;
    void OnNewEntry();
    void OnModifyEntry();
    void OnDeleteEntry();
    void OnCurrencyChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CQxListCtrl& ActiveList();
    void DrawMarker();

    CDaoDatabase* m_pDatabase;
    int m_nActiveList = 1;
    CPoint m_ptMarker;
};
