#pragma once
// CRateEditDlg: one dated exchange rate of a currency added or changed
// (template 864): the date as year, month and day, and the foreign and home
// amounts whose quotient is the rate.
//
//  1. Add mode proposes the year of the open file, today's month and day and
//     100 foreign; modify mode shows the record's date, remembered as the old
//     date, and its amounts with two decimals (blank when zero).
//  2. OK checks, in order, each failure showing its message and focusing its
//     field: year 1990..9999, month 1..12, day within that month, both
//     amounts numbers of at least 0.000001.
//  3. Add stores the rate (InsertRate); modify replaces the rate of the old
//     date in one transaction (ReplaceRate). A date that already has another
//     rate changes nothing and keeps the dialog open; so does a database
//     error, which is reported. A stored rate is written to the operation log.
//  4. A change goes only to the rate the list showed: one another workstation
//     changed or deleted meanwhile is left as it is, the user is told so and
//     the dialog ends cancelled and stale (IsStale), so that the list reads
//     its rows again.

#include "ledger/accounts/RateRecord.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CRateEditDlg : public CQxEditDlg {
public:
    // bAdd: 1 add, 0 modify the record of the currency.
    CRateEditDlg(CDaoDatabase* pDatabase, const CString& code, BOOL bAdd, const CRateRecord& record,
                 CWnd* pParent = nullptr);

    // The rate as stored after OK.
    const CRateRecord& GetRecord() const { return m_record; }
    // Whether the dialog ended because the list's rate had changed (note 4).
    BOOL IsStale() const { return m_bStale; }

    CDaoDatabase* m_pDatabase;
    CString m_strCode;
    BOOL m_bAdd;
    CRateRecord m_record;
    CString m_strOldDate;
    CString m_strYear;     // edit 1009
    CString m_strMonth;    // edit 1062
    CString m_strDay;      // edit 1063
    CString m_strForeign;  // edit 1010
    CString m_strHome;     // edit 1011
    CQxEdit m_yearEdit;
    CQxEdit m_monthEdit;
    CQxEdit m_dayEdit;
    CQxEdit m_foreignEdit;
    CQxEdit m_homeEdit;

protected:
    BOOL m_bStale = FALSE;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnConfirm();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the error and puts the focus on the field; FALSE.
    BOOL Refuse(const char* text, int nField);
};
