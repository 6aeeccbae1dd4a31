#pragma once
// CXmByDateDlg: the day of entry by date (template 881 "按日期录入数据"). It
// starts from the page's four remembered texts (year, month, day, "1" for
// read-only) and gives the date YYYYMMDD and the read-only request after OK.
//
//  1. A year file without cashier accounts: "本年度尚未设置任何账户", and the
//     dialog cancels itself.
//  2. When the fiscal year lies in one calendar year the year box is disabled.
//  3. The checks are CCashEntryRules::CheckDate: a refusal shows its message
//     in a warning box titled "Vexlor软件", puts the focus on its box and
//     keeps the dialog open.

#include "platform/base/StringArray.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CXmByDateDlg : public CQxDlg {
public:
    CXmByDateDlg(CDaoDatabase* pDatabase, const CStringArray& params, CWnd* pParent = nullptr);

    void OnEditChange();

    CDaoDatabase* m_pDatabase;
    CString m_strYear, m_strMonth, m_strDay;
    int m_bReadOnly = 0;
    CString m_strDate;  // after OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    // Until the boxes are filled from the members, their changes are not read back.
    bool m_bFilling = true;
};
