#pragma once
// CXmReconcileDlg: the conditions of the reconciliation statement (template
// 882 "Vexlor软件(余额调节)"): the start and end dates, the cashier account
// and the balance the other party reports. It starts from the statement's
// eight remembered texts (start year, month, day, end year, month, day,
// account, balance) and gives the dates, the account and the balance after
// OK.
//
//  1. A year file without cashier accounts cannot open the statement: the
//     dialog warns "本年度尚未设置账户" and cancels itself.
//  2. When the fiscal year lies in one calendar year and the start year is
//     the open file's, the two year boxes are disabled.
//  3. "&S.确认" checks the conditions (CReconcileConditions): a refusal shows
//     its message in an error box, puts the focus on its box and keeps the
//     dialog open. The balance reads as "%lf" does, 0 when it is no number.

#include "cashbook/ReconcileStatement.h"
#include "platform/base/StringArray.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CXmReconcileDlg : public CQxDlg {
public:
    // params: the eight remembered texts (fewer read as empty).
    CXmReconcileDlg(CDaoDatabase* pDatabase, const CStringArray& params, CWnd* pParent = nullptr);

    // Button 1226: the account directory on the cashier accounts chooses the account.
    void OnBrowse();
    // Any edit changed: the members follow the boxes.
    void OnEditChange();

    CDaoDatabase* m_pDatabase;
    CReconcileConditions m_conditions;  // the boxes as typed
    CQxEdit m_accountEdit;
    CQxEdit m_balanceEdit;
    // After OK.
    CString m_strStart, m_strEnd;
    double m_dBalance = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    // Until the boxes are filled from the members, their changes are not read back.
    bool m_bFilling = true;
};
