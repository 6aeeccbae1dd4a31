#pragma once
// CBusinessMonthDlg: the business months of a year file (template 814).
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors.

#include "ui/QxDlg.h"

class CDaoDatabase;

class CBusinessMonthDlg : public CQxDlg {
public:
    CBusinessMonthDlg(CDaoDatabase* pDatabase, int nYear, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    int GetYear() const { return m_nYear; }

private:
    CDaoDatabase* m_pDatabase;
    int m_nYear;
};
