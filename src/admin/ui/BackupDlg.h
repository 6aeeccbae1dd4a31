#pragma once
// CBackupDlg: the backup (mode 0) and restore (mode 1) of the open year file
// (template 817).
//
// A backup has two stages: OK unloads the year file into a backup set beside
// it ("<year file>.bak", the unload file), then copies that file, as often as
// the user likes, into a chosen folder under the proposed dated name
// ("<entity><calendar year><MMDD>_<year>_<extension>.bak"). A restore searches
// a chosen folder and its subfolders for sets of this product and year,
// describes the one selected, keeps a safety copy of the year file, rebuilds
// the file from the set and puts the safety copy back when the rebuild failed.
//
//  1. States: 0 unload, 1 and 2 copy (backup); 10 restore, 11 log in again
//     (restore). Only state 11 closes the dialog with OK.
//  2. The remembered folder is SysCsTab Cs=9006 CsN=1 of the parameter
//     database, with a trailing "/"; without one, the scheduled backup's
//     default folder (CYearFileSession::DefaultBackupFolder).
//  3. The safety copy of a restore is "<year file>.before-restore", a name the
//     restore search never lists, so neither the unload set nor the set being
//     restored is overwritten by it.
//  4. A restore that failed after it closed or replaced the year file
//     (CQxMDBBak::Touched) puts the safety copy back and reopens the year
//     file, whatever identification code the set had.
//  5. A file of length 0 is no usable set here, although it passes the set's
//     own checks (template files rely on that).
//  6. The entity name is made safe for a file name (CYearFileSession::SafeNamePart).
//  7. The copy goes where the target text names: a file path, a file name in
//     the shown folder, or a folder (ending with "/" or existing), which takes
//     the proposed name; a target typed before the unload is kept for the
//     copy. The folder of a successful copy is remembered, so that a restore
//     looks there first. The default folder is made when first needed (a
//     copy or a browse in it); any other missing folder is refused.
//  8. Every restore that does not succeed, whatever stopped it (a set no
//     longer usable, no safety copy, a question answered No, a failed or
//     refused rebuild), logs "数据恢复失败。"; only a restore declined at the
//     identification-code question, which tried nothing, logs nothing.
//  9. A restore that went on past rows it could not bring back (the continue
//     question answered Yes) is never called a success: the message lists
//     the rows lost by table and names the safety copy as the way back, and
//     the log says what was lost. The user logs in again all the same, since
//     the file was replaced.
// 10. A rebuild without the administrator "101" (and so also one without
//     any operator, in which nobody could log in) never replaces the year
//     file: the restore is refused with the file as it was.

#include <memory>

#include "admin/backup/QxMDBBak.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CBackupDlg : public CQxDlg {
public:
    explicit CBackupDlg(int nMode, CWnd* pParent = nullptr);
    ~CBackupDlg() override;

    int GetMode() const { return m_nMode; }
    int GetState() const { return m_nState; }
    CString GetProposedName() const { return m_strProposedName; }
    CString GetUnloadFile() const { return m_strUnloadFile; }
    // The safety copy of a restore of the year file at the path (invariant 3).
    static CString SafetyCopyOf(const CString& yearFile);
    // The remembered folder, with a trailing "/" (invariant 2).
    static CString RememberedFolder();
    // The backup sets under the folder and its subfolders, in search order,
    // for the data extension (links to folders are not followed).
    static void FindBackupFiles(const CString& folder, const CString& dataExtension, CStringArray& files);

    // Steps of OK by state.
    BOOL CanCloseOK() override;
    void Unload();
    void CopyToTarget();
    void RestoreSelected();
    // Message handlers.
    void OnBrowse();
    void OnFileBox();
    void OnCloseupSetList();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    // Fills the controls from the texts.
    void FillControls();
    // Checks the file with mode 0, then 1 on the set; FALSE for a file of length 0 (invariant 5).
    static BOOL IsUsableSet(CQxMDBBak& set, const CString& path);
    // The selected set's path; FALSE (after the warning) when none is selected.
    BOOL GetSelectedSet(CString& path);
    // The file length in kilobytes as the prompts show it.
    static CString KilobytesOf(const CString& path);
    // The copy's target for the typed text and the shown folder (invariant 7).
    CString TargetOf(const CString& typed, const CString& folder) const;
    // Remembers the folder in the parameter database.
    static void RememberFolder(const CString& folder);

    int m_nMode;
    int m_nState;
    CComboBox m_setList;
    CQxEdit m_targetEdit;
    CString m_strPrompt;
    CString m_strTarget;
    CString m_strOkCaption;
    CString m_strFolder;
    CString m_strUnloadFile;
    CString m_strProposedName;

    DECLARE_MESSAGE_MAP()
};
