#pragma once
// CPasswordDlg: the logged-in operator sets, changes or clears the own
// password (template 812 "操作员口令设置"). One window, two steps: first the
// old password is asked and checked against the stored text in OPR; then the
// same window asks for the new password twice and stores it.
//
//  1. The stored text is read from the year file when it is checked, never
//     kept by the dialog or the application; the check accepts a hash and the
//     clear forms of older files (CheckOperatorPassword).
//  2. A new password is stored as its salted hash, an empty one as the mark
//     alone (StoreOperatorPassword); both are logged (system operation 3)
//     without the password. Typed passwords are digits and lower-case letters,
//     at most nine.
//  3. A wrong old password or two different new ones keep the dialog open in
//     its step; Cancel changes nothing at any step.

#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CPasswordDlg : public CQxDlg {
public:
    CPasswordDlg(CDaoDatabase* pDatabase, const CString& operatorNo, CWnd* pParent = nullptr);
    ~CPasswordDlg() override;

    // 0 while the old password is asked, 1 while the new one is.
    int GetStep() const { return m_nStep; }

    CString m_strFirst;   // the old password in step 0, the new one in step 1 (edit 1005)
    CString m_strSecond;  // the new password repeated (edit 1006)
    CQxEdit m_firstEdit;
    CQxEdit m_secondEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    BOOL CheckOldPassword();
    BOOL StoreNewPassword();
    void FocusOn(int nID);

    CDaoDatabase* m_pDatabase;
    CString m_strOperatorNo;
    int m_nStep = 0;
};
