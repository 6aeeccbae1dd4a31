#pragma once
// CYearFilesDlg: the year data files of an account-set folder (template 813
// "建立新年度数据文件"): lists them, creates a new one and deletes one. A new
// year file gets every table (CQxWinApp::CreateYearTables); the first file of
// a folder gets the default rows (operators 101 and 102, the calendar of its
// year), any other starts from the nearest earlier year (or the earliest when
// all are later): its SYSTAB row with MM 0, its system tables and its
// business-month calendar moved by the difference in years; the user may then
// carry every module's data groups forward into it.
//
// Opened by the application's command (administrator only) and by the log-in
// dialog's New, which presets the folder and afterwards reads the created
// folder and year.
//
//  1. The folder of a new file is an absolute path ("/" first, a "\" taken as
//     "/") with none of * : ? " < > | and no "//"; it gets a final "/" and its
//     missing folders are created. Anything else is "账套文件夹名无效！".
//  2. A creation that fails part-way removes the half-made file; the dialog
//     stays open after every creation and every failure, only 关闭 closes it.
//  3. Delete removes a listed year file only while the administrator "101" is
//     logged in to an open year file, and never that open file; the platform
//     refuses too while any program holds the file open.
//  4. Years are listed by the files' real names (any letter case of the
//     extension) and those files are the ones opened and deleted.
//  5. Every text reaches SQL through SqlQuote; the rows copied from the
//     source year are written in one transaction, and so is the carry-forward
//     of the groups (CYearEndCarry::CarryAll), which an engine error undoes whole.

#include <map>

#include "platform/win/ListBox.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CYearFilesDlg : public CQxDlg {
public:
    explicit CYearFilesDlg(CWnd* pParent = nullptr);
    ~CYearFilesDlg() override;

    // The folder of a new year file as typed made usable (invariant 1), with
    // its missing folders created; FALSE when it is not usable.
    static BOOL NormalizeFolder(const CString& typed, CString& folder);
    // Copies SYSTAB (the new year, MM 0), the system tables and the business
    // months moved by the years between into the new file; FALSE without a
    // SYSTAB row in the source.
    BOOL CopyYearData(CDaoDatabase* pSource, CDaoDatabase* pTarget, int nSourceYear);

    void OnBrowse();
    void OnChangeFolder();
    void OnChangeYear();
    void FillYearList();
    int OnVKeyToItem(UINT nKey, CListBox* pListBox, UINT nIndex) override;

    // The years listed, with the path of each file.
    const std::map<CString, CString>& GetYearFiles() const { return m_files; }

    CListBox m_yearList;
    CQxEdit m_folderEdit;
    CQxEdit m_yearEdit;
    CString m_strFolder;         // exchanged with the folder edit
    CString m_strYear;           // exchanged with the year edit
    CString m_strCreatedFolder;  // of the last file created here (normalised), else empty
    CString m_strCreatedYear;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    // Fills the controls from the texts without running their change handlers.
    void FillControls();
    BOOL CanCreateYear() const;
    // The steps of a creation after the question; FALSE after its message.
    BOOL CreateYearFile(const CString& folder);
    // Every module's groups, in one transaction of the new file; FALSE after an engine error.
    BOOL CarryForward(CDaoDatabase* pSource, CDaoDatabase* pTarget, CString& error);
    void DeleteSelectedYear();

    std::map<CString, CString> m_files;  // year -> path
    bool m_bFilling = false;

    DECLARE_MESSAGE_MAP()
};
