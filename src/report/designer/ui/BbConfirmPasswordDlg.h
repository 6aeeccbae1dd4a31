#pragma once
// CBbConfirmPasswordDlg: the new passwords typed a second time (template
// 837). A password passed empty is not being changed: its edit is disabled
// and matches. IDOK only when every enabled confirmation matches exactly.

#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CBbConfirmPasswordDlg : public CQxDlg {
public:
    CBbConfirmPasswordDlg(const CString& readPassword, const CString& writePassword, CWnd* pParent = nullptr);

    CString m_strRead;
    CString m_strWrite;
    CString m_strTypedRead;
    CString m_strTypedWrite;
    CQxEdit m_readEdit;
    CQxEdit m_writeEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};
