#pragma once
// CVoucherClassDlg: the voucher classes of a year file (template 875).
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors.

#include "ui/QxDlg.h"

class CDaoDatabase;

class CVoucherClassDlg : public CQxDlg {
public:
    explicit CVoucherClassDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

private:
    CDaoDatabase* m_pDatabase;
};
