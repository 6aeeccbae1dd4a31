#pragma once
// COperatorsDlg: the operators of the year file and the rights each holds (template 810).
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors.

#include "ui/QxDlg.h"

class CDaoDatabase;

class COperatorsDlg : public CQxDlg {
public:
    explicit COperatorsDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

private:
    CDaoDatabase* m_pDatabase;
};
