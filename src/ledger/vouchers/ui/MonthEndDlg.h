#pragma once
// CMonthEndDlg: the month-end closing (template 879). It shows the month that
// can be closed, asks, and shows the answer; the checks and the raising of
// SysTab.MM are the data layer's (MonthEndClosing.h), made again inside the
// closing's own transaction after every question.
//
//  1. Opening reads the month to close; after month 12 it says so and ends.
//  2. OK is disabled at once, so the closing cannot start twice. An empty
//     month is closed only when the user insists; any other month shows its
//     first refusal, or asks for confirmation and then closes.
//  3. A closed month is written to the operation log (ledger operation 4,
//     "MM 月份结账"); refusals and answers No write nothing. A database error
//     is shown, and the dialog ends with the month still open.

#include "ui/QxDlg.h"

class CDaoDatabase;

class CMonthEndDlg : public CQxDlg {
public:
    explicit CMonthEndDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    // The month to close, "01".."12" (a later one when the year is closed).
    const CString& GetMonth() const { return m_strMonth; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // Closes the month through the data layer and logs it; false when refused or failed.
    bool CloseMonth();

    CDaoDatabase* m_pDatabase;
    CString m_strMonth;
};
