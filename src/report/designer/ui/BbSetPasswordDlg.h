#pragma once
// CBbSetPasswordDlg: sets a report's modify and read-only passwords
// (template 836). Every new or changed password is typed a second time in
// CBbConfirmPasswordDlg. The dialog stores nothing: after IDOK the caller
// takes m_strNewRead and m_strNewWrite; IDCANCEL means nothing to change.
//
//  1. Unchanged passwords close as cancelled; clearing both of a protected
//     report closes with IDOK at once, without a confirmation.
//  2. A read-only password needs a modify password: without one the user is
//     asked whether the modify password may be the same; No keeps the
//     dialog open on the modify edit.
//  3. Passwords are letters and digits, at most 20, compared exactly.
//  4. Enter never confirms: it moves to the next control, and from the
//     read-only edit it makes the confirm button the default one.

#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CBbSetPasswordDlg : public CQxDlg {
public:
    static constexpr int kMaxLength = 20;
    static constexpr const char* kInputFormat =
        "STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    CBbSetPasswordDlg(const CString& reportName, const CString& readPassword, const CString& writePassword,
                      CWnd* pParent = nullptr);

    CString m_strOldRead;
    CString m_strOldWrite;
    CString m_strName;
    CString m_strNewRead;
    CString m_strNewWrite;
    CQxEdit m_writeEdit;
    CQxEdit m_readEdit;
    int m_nLastFocus = 0;  // the edit that last had the focus

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnEnter();
    void OnConfirm();
    void OnWriteFocus();
    void OnReadFocus();
    DECLARE_MESSAGE_MAP()
};
