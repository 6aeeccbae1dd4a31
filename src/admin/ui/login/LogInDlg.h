#pragma once
// CLogInDlg: the log-in dialog (template 815 "打开Vexlor数据文件"), the only
// way into a year data file. The user picks a root folder, a year data file in
// the folder tree (CBookDirTree), an operator of that file and types the
// password; OK tests all that can be tested before the real opening. From here
// the user also creates a year file (the year data files dialog), searches the
// disks for account sets and deletes a year file.
//
// The application's log-in builds it with the operator number, the file and
// the root folder to offer, gives it the operator who worked before, and runs
// it modally; after OK its own year file object holds the chosen file and
// operator, and its root folder the folder the user chose. Cancelling changes
// nothing outside the dialog.
//
//  1. The root folder never ends with "/": a root that does not contain the
//     offered file becomes the file's folder.
//  2. The dialog never keeps a year database open after a handler returns,
//     nor after it ends.
//  3. OK answers only for the operator chosen in the box: when the file lacks
//     that operator (the open falls back to another), it is refused.
//  4. The typed password is checked only through CheckOperatorPassword, is
//     never logged or shown, and is wiped when the dialog ends. It is skipped
//     only for the operator already logged in (same name and stored password)
//     with an empty password box.
//  5. A year file is deleted only with the administrator "101" chosen and its
//     password typed, while "101" is logged in to the application, and never
//     the application's open year file.

#include "admin/login/OperatorRecord.h"
#include "admin/ui/login/BookDirTree.h"
#include "app/YearFileSession.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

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

    // Fills the tree's path array with the item texts from the root down to the file.
    void SetPathToSelect(const CString& filePath);
    // Shows the year file of the folder (a created or found one) with the administrator preselected.
    void SelectFolderAndYear(const CString& folder, const CString& year);

    // The operations of the buttons and of the tree's commands.
    void OnBrowseRoot();
    void OnNewYearFile();
    void OnSearch();
    void DeleteYearFile();
    // The tree's Open: the log-in as by OK.
    void OpenSelected() { OnOK(); }
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnOperatorCloseUp();

    CQxEdit m_passwordEdit;
    CComboBox m_operatorBox;
    CBookDirTree m_tree;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    // The number of the operator chosen in the box; empty when none is.
    CString ChosenOperator() const;
    // Checks the opened file's data version; FALSE (after its message) to stay open.
    BOOL CheckDataVersion();
    void WipePassword();

    CString m_strOperatorNo;
    CString m_strRootFolder;
    CString m_strPassword;
    CYearFileSession m_yearFile;
    COperatorRecord m_previous;

    DECLARE_MESSAGE_MAP()
};
