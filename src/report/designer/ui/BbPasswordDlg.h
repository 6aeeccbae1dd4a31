#pragma once
// CBbPasswordDlg: asks for a report's password (template 835) before a
// protected report is opened or changed. The stored password is the user's
// data and is compared exactly as typed, letter case included; DoModal
// answers IDOK only once it has been typed. Nothing typed never matches.

#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CBbPasswordDlg : public CQxDlg {
public:
    static constexpr int kMaxLength = 20;

    CBbPasswordDlg(const CString& reportName, const CString& password, CWnd* pParent = nullptr);

    CQxEdit m_passwordEdit;
    CString m_strPrompt;
    CString m_strPassword;  // the stored one
    CString m_strTyped;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};
