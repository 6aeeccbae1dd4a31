#pragma once
// CGzCopyMonthDlg: the copy of one month's payroll data to another month (template 912).
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors.

#include "ui/QxDlg.h"

class CDaoDatabase;

class CGzCopyMonthDlg : public CQxDlg {
public:
    explicit CGzCopyMonthDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

private:
    CDaoDatabase* m_pDatabase;
};
