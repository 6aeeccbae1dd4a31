#pragma once
// CLogInDlg: the log-in dialog (template 815), the only way into a year data
// file. The application's log-in builds it with the operator number, the file
// and the root folder to offer, gives it the operator who worked before, and
// runs it modally; after OK its own year file object holds the chosen file and
// operator, and its root folder the folder the user chose. Cancelling changes
// nothing outside the dialog.
//
// The dialog's window with its folder tree, operator list and password check
// stands on this class: its construction and results are fixed here, and it
// runs through the prompt hook (which tests answer with a file, an operator
// and a root folder, or a cancel). Until that window exists, the running
// program's log-in ends as cancelled.
//
//  1. The root folder never ends with "/": a root that does not contain the
//     offered file becomes the file's folder.
//  2. The dialog never keeps a year database open after it returns.

#include "admin/login/OperatorRecord.h"
#include "app/YearFileSession.h"
#include "ui/QxDlg.h"

class CLogInDlg : public CQxDlg {
public:
    static constexpr UINT kTemplateId = 815;

    CLogInDlg(const CString& operatorNo, const CString& filePath, const CString& rootFolder, CWnd* pParent);
    ~CLogInDlg() override;

    INT_PTR DoModal() override;

    // The operator who was logged in when the dialog opened (empty texts when nobody was).
    void SetPreviousOperator(const COperatorRecord& previous) { m_previous = previous; }
    const COperatorRecord& GetPreviousOperator() const { return m_previous; }

    // The dialog's year file object: after OK, the chosen file and operator.
    CYearFileSession& GetYearFile() { return m_yearFile; }
    // The root folder shown; after OK, the one the user chose.
    CString GetRootFolder() const { return m_strRootFolder; }
    void SetRootFolder(const CString& folder);
    // The operator to preselect; after OK, the chosen one.
    CString GetOperatorNo() const { return m_strOperatorNo; }

private:
    CString m_strOperatorNo;
    CString m_strRootFolder;
    CString m_strPassword;
    CYearFileSession m_yearFile;
    COperatorRecord m_previous;
};
