#pragma once
// CChReportQueryDlg: the criteria of the balance and turnover tables (dialog
// 914): the date range, goods or class, warehouse, business kind, customer,
// the remove-empty option and the row mode (by day or month in the
// chronological table, by goods or sub-class in the by-class one).
//
//  1. A refused criterion keeps the dialog open with its message and the
//     focus on the edit at fault; the dates are checked as calendar dates
//     (Gregorian leap years) and must lie inside the business year.
//  2. The customer applies to kinds 0..3 only: its edit and button are
//     enabled for those kinds; switching kinds does not clear it.

#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CChReportQueryDlg : public CQxDlg {
public:
    CChReportQueryDlg(CDaoDatabase* pDatabase, const CString& start, const CString& end, const CString& goods,
                      const CString& customer, const CString& warehouse, int byClass, CWnd* pParent = nullptr);

    void OnBrowseGoods();
    void OnBrowseCustomer();
    void OnKindCloseUp();

    CString m_strStartYear, m_strStartMonth, m_strStartDay, m_strEndYear, m_strEndMonth, m_strEndDay;
    CString m_strGoods, m_strCustomer, m_strWarehouse;
    int m_nKind = -1;
    int m_nByClass = 0;
    int m_nMode = 0;
    int m_nRemoveEmpty = 0;
    CString m_strStart, m_strEnd;
    CDaoDatabase* m_pDatabase;
    // Goods/class and customer codes: typing is held to hierarchical codes.
    CQxEdit m_goodsEdit, m_customerEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    DECLARE_MESSAGE_MAP()

private:
    int SelectedKindPosition();
    void EnableCustomer(bool on);
    BOOL Refuse(const char* message, UINT focus);
};
