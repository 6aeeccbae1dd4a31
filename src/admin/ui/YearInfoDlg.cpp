/*
 * Shows the open year file's data and writes the edited values back when the dialog closes with
 * OK. Values travel from the session object into the member texts, and UpdateData then moves them
 * between members and controls through DoDataExchange. The operation-log buttons stay outside that
 * exchange and are set and read directly. CanCloseOK works on the members, so the controls must
 * have been exchanged before it runs.
 */
#include "admin/ui/YearInfoDlg.h"

#include "admin/YearInfoTexts.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/SetupDialogResources.h"
#include "res/YearDialogResources.h"
#include "ui/QxFolderDlg.h"

namespace {

// The operation-log entry of the year file information (年度文件信息).
constexpr int kYearInfoOperation = 2;

// Each limit feeds both the input format of its edit and the DDV check in DoDataExchange, so a
// change here moves the two together.
constexpr int kSupervisorChars = 8;
constexpr int kEntityChars = 40;
constexpr int kCodeChars = 10;
constexpr int kLegalChars = 8;
constexpr int kFolderChars = 260;

// The list receives the periods in this order and the selected index is the value saved, so
// reordering them would change the meaning of settings already stored.
const char* const kPeriods[] = {"每天一次", "每周一次", "每月一次"};

}  // namespace

BEGIN_MESSAGE_MAP(CYearInfoDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_INFO_BACKUP_AUTO, OnBackupModeChanged)
    ON_BN_CLICKED(vxres::IDC_INFO_BACKUP_MANUAL, OnBackupModeChanged)
    ON_BN_CLICKED(vxres::IDC_INFO_BACKUP_BROWSE, OnBrowseBackupFolder)
END_MESSAGE_MAP()

CYearInfoDlg::CYearInfoDlg(CYearFileSession* pYearFile, CWnd* pParent)
    : CQxDlg((vxres::InstallYearDialogResources(), vxres::IDD_YEAR_INFO),
             pParent),
      m_pYearFile(pYearFile) {}

// Each DDV line must directly follow the DDX_Text of its own field, because a failing check puts
// the focus on the control exchanged last. The two backup buttons are exchanged as separate flags,
// not as one radio index.
void CYearInfoDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_INFO_SUPERVISOR, m_supervisorEdit);
    DDX_Control(pDX, vxres::IDC_INFO_ENTITY, m_entityEdit);
    DDX_Control(pDX, vxres::IDC_INFO_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_INFO_LEGAL, m_legalEdit);
    DDX_Control(pDX, vxres::IDC_INFO_BACKUP_PERIOD, m_periodList);
    DDX_Control(pDX, vxres::IDC_INFO_BACKUP_FOLDER, m_folderEdit);
    DDX_Text(pDX, vxres::IDC_INFO_YEAR, m_strYear);
    DDX_Text(pDX, vxres::IDC_INFO_SUPERVISOR, m_strSupervisor);
    DDV_MaxChars(pDX, m_strSupervisor, kSupervisorChars);
    DDX_Text(pDX, vxres::IDC_INFO_ENTITY, m_strEntity);
    DDV_MaxChars(pDX, m_strEntity, kEntityChars);
    DDX_Text(pDX, vxres::IDC_INFO_FILE, m_strFile);
    DDX_Text(pDX, vxres::IDC_INFO_CODE, m_strCode);
    DDV_MaxChars(pDX, m_strCode, kCodeChars);
    DDX_Text(pDX, vxres::IDC_INFO_LEGAL, m_strLegal);
    DDV_MaxChars(pDX, m_strLegal, kLegalChars);
    DDX_CBIndex(pDX, vxres::IDC_INFO_BACKUP_PERIOD, m_nPeriod);
    DDX_Check(pDX, vxres::IDC_INFO_BACKUP_AUTO, m_nAutomatic);
    DDX_Check(pDX, vxres::IDC_INFO_BACKUP_MANUAL, m_nManual);
    DDX_Text(pDX, vxres::IDC_INFO_BACKUP_FOLDER, m_strFolder);
    DDV_MaxChars(pDX, m_strFolder, kFolderChars);
}

// The base call comes first because its initial exchange attaches the edit members to their
// controls; SetInputFormat needs them attached.
BOOL CYearInfoDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_supervisorEdit.SetInputFormat("MDBSTRING", kSupervisorChars, -1);
    m_entityEdit.SetInputFormat("MDBSTRING", kEntityChars, -1);
    m_codeEdit.SetInputFormat("MDBSTRING", kCodeChars, -1);
    m_legalEdit.SetInputFormat("MDBSTRING", kLegalChars, -1);
    m_folderEdit.SetInputFormat("STRING NOT *?\"<>|", kFolderChars, -1);
    m_periodList.SetExtendedUI(TRUE);
    LoadFields();
    // Without an application object the dialog shows the log as off.
    const CQxWinApp* app = GetTheApp();
    const BOOL logOn = app && app->m_bLogSwitch;
    CheckDlgButton(vxres::IDC_INFO_LOG_ON, logOn ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(vxres::IDC_INFO_LOG_OFF, logOn ? BST_UNCHECKED : BST_CHECKED);
    return TRUE;
}

void CYearInfoDlg::LoadFields() {
    m_pYearFile->LoadBackupSettings(m_nAutomatic, m_nPeriod, m_strFolder);
    m_nManual = m_nAutomatic ? 0 : 1;
    // The list is emptied first so that a repeated load does not double the entries, and it is
    // filled before UpdateData(FALSE), which can only select an index that exists.
    m_periodList.ResetContent();
    for (const char* period : kPeriods) m_periodList.AddString(period);
    m_strYear = FormatString("%d", m_pYearFile->GetYear());
    m_strSupervisor = m_pYearFile->GetSupervisor();
    m_strEntity = m_pYearFile->GetEntityName();
    m_strCode = m_pYearFile->GetIdentificationCode();
    m_strFile = m_pYearFile->GetFilePath();
    m_strLegal = m_pYearFile->GetSysTabT1();
    UpdateData(FALSE);
    // Setting the buttons by exchange raises no click, so the enabled state has to be brought in
    // line here.
    OnBackupModeChanged();
}

// Serves both buttons. A click changes only the controls, so the flags are read back before they
// are tested.
void CYearInfoDlg::OnBackupModeChanged() {
    UpdateData(TRUE);
    const BOOL automatic = m_nAutomatic != 0;
    m_periodList.EnableWindow(automatic);
    m_folderEdit.EnableWindow(automatic);
    GetDlgItem(vxres::IDC_INFO_BACKUP_BROWSE)->EnableWindow(automatic);
}

void CYearInfoDlg::OnBrowseBackupFolder() {
    // Takes in what the user has typed so far; otherwise the UpdateData(FALSE) below would put the
    // old member texts back into all the edits.
    UpdateData(TRUE);
    CQxFolderDlg dlg(m_strFolder, this);
    if (dlg.DoModal() != IDOK) return;
    m_strFolder = dlg.GetFolder();
    UpdateData(FALSE);
}

BOOL CYearInfoDlg::CanCloseOK() {
    const CYearInfoTexts texts(m_strEntity, m_strLegal, m_strSupervisor, m_strCode);
    CString message;
    const CYearInfoTexts::Field blank = texts.FindBlankRequired(message);
    if (blank != CYearInfoTexts::kNoField) {
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        // The field value found blank indexes this array, so its order must follow the numbering
        // of the required fields in CYearInfoTexts. The identification code may be blank and has
        // no place here.
        CQxEdit* edits[] = {&m_entityEdit, &m_legalEdit, &m_supervisorEdit};
        GotoDlgCtrl(edits[blank]);
        return FALSE;
    }

    texts.Write(m_pYearFile->GetDatabase());
    m_pYearFile->SetSysTabTexts(m_strEntity, m_strSupervisor, m_strLegal, m_pYearFile->GetSysTabT13());
    m_pYearFile->SetIdentificationCode(m_strCode);
    COperationLog(0, kYearInfoOperation, "修改主体及主管名为：" + m_strEntity + " 和 " + m_strSupervisor);

    // The log switch (invariant 2).
    if (CQxWinApp* app = GetTheApp()) {
        const BOOL logOn = IsDlgButtonChecked(vxres::IDC_INFO_LOG_ON) == BST_CHECKED;
        // Both sides are brought to TRUE or FALSE before comparing, so an unchanged choice neither
        // touches the stored row nor begins or ends a log task.
        if (logOn != (app->m_bLogSwitch ? TRUE : FALSE)) {
            app->m_bLogSwitch = logOn;
            // While the parameter database is closed, the new state holds only in the running
            // application.
            if (app->GetParamDatabase()->IsOpen()) CYearInfoTexts::WriteLogSwitch(app->GetParamDatabase(), logOn);
            if (logOn) app->m_logTask.BeginWork(COperationLog::GetCurrentOperatorText());
            else app->m_logTask.EndWork(CString());
        }
    }
    m_pYearFile->SaveBackupSettings(m_nAutomatic, m_nPeriod, m_strFolder);
    return TRUE;
}
