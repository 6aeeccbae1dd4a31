#pragma once
// CBusinessMonthDlg: the business months of a year file (template 814,
// caption "设置业务月"): the thirteen rows of the calendar, one date changed
// at a time. 修改 on a row opens the date edit; typing enables 确认, which
// applies the date; selecting another row gives up an edit in progress. The
// checks and the change itself are CBusinessMonthChange's
// (admin/BusinessMonthChange.h).
//
//  1. A calendar of 1 to 12 rows is damaged: the dialog offers to rebuild the
//     default calendar of the year ("警告：\n\n\t月份参数已被破坏，是否恢复默认值?")
//     and otherwise shows the rows as they are; a calendar without rows is
//     rebuilt without a question.
//  2. A change goes to every module first (CheckPeriodChange: the first that
//     refuses ends it and has said why), then every module applies it and the
//     calendar row is written, all in one transaction.
//  3. The dialog has no OK: Enter does nothing, and only the close box or
//     Escape closes it.
//  4. Viewing: the edit and 确认 are disabled. Only typing (not filling the
//     edit with the selected row's date) enables 确认.

#include "admin/ui/AppAdminHost.h"
#include "admin/ui/BusinessMonthList.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CBusinessMonthDlg : public CQxDlg {
public:
    CBusinessMonthDlg(CDaoDatabase* pDatabase, int nYear, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    int GetYear() const { return m_nYear; }
    int GetSelectedRow() const { return m_nSelected; }

    // Applies the change of calendar row nRow (CsN) with the modules' consent
    // (invariant 2); FALSE when a module refused.
    virtual BOOL ApplyMonthChange(int nRow, const CString& newDate, const CString& oldDate);

    void OnDateChanged();
    void OnConfirm();
    void OnRowChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // Opens the date edit on the selected row's date with the day selected.
    void BeginEdit();

    // Fields, in the order of the dialog's data model.
    CBusinessMonthList m_list;
    CString m_strDate;
    CQxEdit m_dateEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // OK never closes the dialog (invariant 3).
    BOOL CanCloseOK() override;

private:
    // Enables or disables the edit and 确认 together.
    void EnableEdit(BOOL bEnable);

    CDaoDatabase* m_pDatabase;
    int m_nSelected = -1;
    int m_nYear;
    CString m_strWord = "业务";
    CAppAdminHost m_host;
    bool m_bFilling = false;  // the program fills the edit: no typing

    DECLARE_MESSAGE_MAP()
};
