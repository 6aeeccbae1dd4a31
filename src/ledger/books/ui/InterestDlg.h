#pragma once
// CInterestDlg: the conditions of the interest table (template 866
// "Vexlor软件(利息计算)") for the general ledger or the cashier book.
//
//  1. A year file without accounts ("本年度未建立账户无需计息！") or without
//     a posted record ("本年度无任何数据，无需计息！") cancels the dialog.
//  2. The rate is shown in its kind (daily, monthly as 30 days, yearly as
//     twelve such months); choosing another kind converts the shown rate
//     through the daily rate.
//  3. "&S.确认" checks the conditions (CInterestConditions): a refusal shows
//     its message, puts the focus on its box and keeps the dialog open. The
//     general ledger shows 包含未复核凭证, the cashier book 本账 and 对方账户.

#include "ledger/books/Interest.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CInterestDlg : public CQxDlg {
public:
    // start and end: YYYYMMDD; dailyRate in per mille.
    CInterestDlg(int ledger, CDaoDatabase* pDatabase, const CString& start, const CString& end, const CString& code,
                 double dailyRate, int rateKind, int direction, int method, int level, int include, int ownBook,
                 int removeZero, CWnd* pParent = nullptr);

    void OnBrowse();
    void OnEditChange();
    void OnRateKindCloseUp();
    // The rate as entered, as the daily rate.
    double DailyRate() const;

    int m_nLedger;
    CDaoDatabase* m_pDatabase;
    CInterestConditions m_conditions;
    int m_nDirection, m_nMethod, m_nLevel, m_nInclude, m_nOwnBook, m_nRemoveZero, m_nRateKind;
    CQxEdit m_edits[8];  // start y m d, end y m d, code, rate

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    int m_nMethodRadio = 0, m_nDirectionRadio = 0;
    int m_nCounter = 0;  // the cashier book's 对方账户
    bool m_bFilling = true;
};

// CInterestPostDlg: the date and the summary of an interest posting (template
// 867 "Vexlor软件(利息记账)"). "&S.确认" is enabled only while the year,
// month, day and summary are all filled; it checks them
// (CInterestPostConditions) and keeps the dialog open on a refusal.
class CInterestPostDlg : public CQxDlg {
public:
    // defaultDate: YYYYMMDD, shown without leading zeros in month and day.
    CInterestPostDlg(CDaoDatabase* pDatabase, const CString& defaultDate, CWnd* pParent = nullptr);

    void OnEditChange();

    CDaoDatabase* m_pDatabase;
    CString m_strDate;  // YYYYMMDD after OK
    CQxEdit m_summaryEdit;
    CInterestPostConditions m_conditions;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    bool m_bFilling = true;
};
