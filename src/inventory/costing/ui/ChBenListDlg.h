#pragma once
// CChBenListDlg: the month list of the issue-cost sheets (dialog 932) with its
// list CChBenList (1012): it opens a costed month's sheet, deletes the latest
// one, and serves the balance comparison with the ledger as its month picker
// (the comparison flag), where its open command picks the balance mode and
// "逐个凭证检测" the voucher mode (the close mode).
//
//  1. Under monthly costing it lists the costed months with the operator who
//     saved each; under per-transaction costing the months up to the last one
//     with an issue document; for the comparison the months up to the last
//     voucher month of the stock lines.
//  2. Only the operator who saved the latest sheet may delete it, and only
//     while no later month is costed and no issue of it has a voucher; the
//     costs it wrote stay in the stock lines.

#include "ui/QxDlg.h"
#include "ui/QxListCtrl.h"

class CDaoDatabase;
class CChBenListDlg;

class CChBenList : public CQxListCtrl {
public:
    static constexpr UINT kCmdVoucherCheck = 43006;

    void Fill();

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

    CChBenListDlg* m_pDlg = nullptr;
};

class CChBenListDlg : public CQxDlg {
public:
    CChBenListDlg(int month, const CString& title, UINT icon, CDaoDatabase* pDatabase, BOOL bCompare,
                  CWnd* pParent = nullptr);

    int m_nMonth;
    CString m_strTitle;
    UINT m_nIcon;
    CDaoDatabase* m_pDatabase;
    BOOL m_bCompare;
    int m_nCloseMode = 0;  // 0 open, 1 the comparison's per-voucher check
    CChBenList m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};
