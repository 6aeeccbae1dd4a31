#pragma once
// CYearInfoDlg: the information of the open year file (template 816
// "年度文件信息"): its describing texts (entity, legal representative,
// supervisor, identification code), the installation's operation-log switch
// and the settings of the scheduled backup. Opened by the application's
// command (administrator only) with the application's open year file.
//
//  1. OK checks the texts (CYearInfoTexts: entity, legal representative and
//     supervisor must hold more than blanks) and then, in this order, writes
//     them into SYSTAB, replaces the year file object's copies (its T13 kept),
//     logs the change, sets the log switch and saves the backup settings.
//     Cancel changes nothing.
//  2. The log entry is written while the switch still has its old state: it
//     is lost when the switch is turned on and kept when it is turned off.
//     Turning the switch off stores its row and ends the log task; turning it
//     on removes the row and begins a task.
//  3. With 手动 the period, the folder and its button are disabled, but their
//     values are saved all the same.
//  4. The texts reach SQL through SqlQuote; the edits refuse | [ ] and the
//     apostrophe all the same, and the folder edit * ? " < > |.

#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CYearFileSession;

class CYearInfoDlg : public CQxDlg {
public:
    explicit CYearInfoDlg(CYearFileSession* pYearFile, CWnd* pParent = nullptr);

    CYearFileSession* GetYearFile() const { return m_pYearFile; }

    // Reads the backup settings and the year file's texts into the controls.
    void LoadFields();
    // Enables the period, the folder and its button exactly while 自动 is chosen.
    void OnBackupModeChanged();
    // The folder chooser at the backup folder.
    void OnBrowseBackupFolder();

    // Fields, in the order of the dialog's data model.
    CQxEdit m_supervisorEdit;
    CQxEdit m_entityEdit;
    CQxEdit m_codeEdit;
    CQxEdit m_legalEdit;
    CString m_strYear;
    CString m_strSupervisor;
    CString m_strEntity;
    CString m_strFile;
    CString m_strCode;
    CString m_strLegal;
    CComboBox m_periodList;
    int m_nPeriod = 1;  // 0 daily, 1 weekly, 2 monthly
    int m_nAutomatic = 1;
    int m_nManual = 0;
    CQxEdit m_folderEdit;
    CString m_strFolder;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    CYearFileSession* m_pYearFile;

    DECLARE_MESSAGE_MAP()
};
