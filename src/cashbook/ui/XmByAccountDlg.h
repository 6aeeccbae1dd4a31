#pragma once
// CXmByAccountDlg: the account and month of entry by account (template 880
// "按账户录入数据"). It starts from the page's four remembered texts (year,
// month, account code, "1" for read-only) and gives the period YYYYMM, the
// code and the read-only request after OK.
//
//  1. "&O.打开" is enabled only while year, month and code are all given.
//  2. The checks are CCashEntryRules::CheckAccountPeriod: a refusal shows its
//     message in a warning box titled "Vexlor软件", puts the focus on its box
//     and keeps the dialog open. The code box takes account codes only.
//  3. "浏览..." chooses the account in the account directory on the cashier
//     accounts, starting at the code in the box.

#include "platform/base/StringArray.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CXmByAccountDlg : public CQxDlg {
public:
    CXmByAccountDlg(CDaoDatabase* pDatabase, const CStringArray& params, CWnd* pParent = nullptr);

    void OnBrowse();
    void OnEditChange();

    CDaoDatabase* m_pDatabase;
    CQxEdit m_accountEdit;
    CString m_strYear, m_strMonth, m_strCode;
    int m_bReadOnly = 0;
    CString m_strPeriod;  // after OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    void EnableOpen();
    // Until the boxes are filled from the members, their changes are not read back.
    bool m_bFilling = true;
};
