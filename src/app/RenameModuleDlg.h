#pragma once
// CRenameModuleDlg: dialog 818 "修改软件模块名称", one field (control 1064) with
// a module's tab label. Any text is accepted, the empty one included.

#include "ui/QxDlg.h"

class CRenameModuleDlg : public CQxDlg {
    DECLARE_DYNAMIC(CRenameModuleDlg)
public:
    explicit CRenameModuleDlg(const CString& label, CWnd* pParent = nullptr);
    CString m_strLabel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
