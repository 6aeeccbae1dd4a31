#pragma once
// CEntryTemplateDlg: the entry templates and their lines (mode 0 maintains them, another mode picks one for a voucher)
// (template 872). The window is its template with 确定 and 取消 so far; it runs modally through the prompt hook, and
// the constructor keeps what its callers give it, readable through the accessors.

#include "ui/QxDlg.h"

class CDaoDatabase;

class CEntryTemplateDlg : public CQxDlg {
public:
    CEntryTemplateDlg(CDaoDatabase* pDatabase, int nMode, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    int GetMode() const { return m_nMode; }

private:
    CDaoDatabase* m_pDatabase;
    int m_nMode;
};
