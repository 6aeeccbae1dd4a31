/*
 * Leads the user through a backup or a restore of the open year file, with the OK button as the
 * step button. CanCloseOK picks the step from m_nState. A backup first unloads the database into a
 * file beside it and then copies that file to a target as often as wanted. A restore needs a
 * folder to be browsed first; it then checks the chosen set, saves a copy of the year file,
 * restores, and puts the copy back if a failed restore touched the file. The steps share the text
 * members, which are read from the controls at the start and written back by FillControls.
 */
#include "admin/ui/BackupDlg.h"

#include <optional>
#include <vector>

#include "admin/OperatorChanges.h"
#include "admin/login/OperatorRecord.h"
#include "admin/ui/AppBackupSet.h"
#include "admin/ui/YearFileScan.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/TextHelpers.h"
#include "platform/base/File.h"
#include "platform/base/FileFind.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/BackupResources.h"
#include "ui/CommonFileBox.h"
#include "ui/QxFolderDlg.h"
#include "ui/QxWaitDlg.h"

namespace {

// The remembered folder in SysCsTab of the parameter database.
constexpr LONG kFolderCs = 9006;
constexpr LONG kFolderCsN = 1;
// The operation-log entries of the system module.
constexpr int kBackupOperation = 22;
constexpr int kRestoreOperation = 23;

// The constructor computes the first state as mode times 10, so unloading must stay 0 and
// restoring 10. A backup goes from 0 to 1 and, after the first copy, to 2, where it stays for
// further copies. A restore goes from 10 to 11 once the year file has been replaced.
constexpr int kStateUnload = 0;
constexpr int kStateCopy = 1;
constexpr int kStateCopyAgain = 2;
constexpr int kStateRestore = 10;
constexpr int kStateLogInAgain = 11;

const char kNotASet[] = "所选择源文件，不是可用备份件！";
const char kNoneSelected[] = "未选择源文件！";

// Every "%4s" of the prompts is filled with the empty text: four blanks.
CString Indented(const char* format, const CString& value = CString()) {
    // A format without a second placeholder leaves the value unused, so the helper serves both
    // kinds of line.
    return FormatString(format, "", value.GetString());
}

// An empty folder would become "/", the root, which is why RememberedFolder puts the default in
// its place first.
CString WithSlash(const CString& folder) { return folder.Right(1) == "/" ? folder : folder + "/"; }

// The default backup folder is made when it is first needed (invariant 7).
void MakeDefaultFolder(const CString& folder) {
    CString bare = folder;
    while (bare.GetLength() > 1 && bare.Right(1) == "/") bare = bare.Left(bare.GetLength() - 1);
    // Only the default folder is created. Another folder that does not exist is left alone, so
    // that CopyToTarget can report a mistyped one instead of creating it.
    if (bare == CYearFileSession::DefaultBackupFolder() && !vx::FolderExists(bare)) vx::CreateFolderTree(bare);
}

CDaoDatabase* YearDatabase() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetCurrentDatabase() : nullptr;
}

// The facts of a restore of the open year file: a rebuild without the
// administrator, with whom every other operator goes, never replaces it (invariant 10).
CBackupSetFacts YearFileRestoreFacts() {
    CBackupSetFacts facts = CAppBackupSet::Facts();
    // The callback answers with the reason for a refusal; an empty text lets the rebuilt file
    // through.
    facts.refuseRebuild = [](CDaoDatabase* rebuilt) {
        COperatorRecord administrator;
        BOOL found = FALSE;
        try {
            found = LoadOperator(kAdministratorNo, administrator, rebuilt);
        } catch (CDaoException&) {
            // A rebuilt file whose operators cannot be read counts as one without the
            // administrator, so a database error refuses the replacement too.
            found = FALSE;
        }
        return found ? CString()
                     : CString("恢复出的数据中没有系统管理员（101），不能用它替换当前数据文件！\n"
                               "  当前数据文件未作改动。");
    };
    return facts;
}

// What a restore that went on past rows it could not bring back tells (invariant 9).
CString LostRowsMessage(const std::vector<CQxMDBBak::LostRows>& lost, const CString& safety) {
    CString tables;
    for (const CQxMDBBak::LostRows& l : lost) tables += FormatString("    %s表：%d行\n", l.table.GetString(), l.rows);
    return "数据恢复不完整！\n  下列数据未能恢复：\n" + tables + "  恢复前的数据文件已保存为：\n" + safety +
           "\n  若要复原原数据，请退出系统后用该文件替换当前数据文件。\n  否则请退出重新注册。";
}

// The log's note of such a restore.
CString LostRowsNote(const std::vector<CQxMDBBak::LostRows>& lost) {
    CString note = "数据恢复不完整，未能恢复";
    for (size_t i = 0; i < lost.size(); ++i)
        note += FormatString("%s%s表%d行", i > 0 ? "，" : "", lost[i].table.GetString(), lost[i].rows);
    return note + "。";
}

}  // namespace

BEGIN_MESSAGE_MAP(CBackupDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_BACKUP_BROWSE, OnBrowse)
    ON_BN_CLICKED(vxres::IDC_BACKUP_FILE_BOX, OnFileBox)
    ON_CBN_CLOSEUP(vxres::IDC_BACKUP_SETS, OnCloseupSetList)
END_MESSAGE_MAP()

CBackupDlg::CBackupDlg(int nMode, CWnd* pParent)
    : CQxDlg((vxres::InstallBackupResources(), vxres::IDD_BACKUP), pParent), m_nMode(nMode), m_nState(nMode * 10) {
    CString entity, extension = YearDataExtension();
    int year = 0;
    if (CQxWinApp* app = GetTheApp()) {
        entity = CYearFileSession::SafeNamePart(app->GetYearFileSession().GetEntityName());
        year = app->GetYearFileSession().GetYear();
    }
    const CTime now = CTime::GetCurrentTime();
    // Adding 10000 keeps the leading zero of the month, and Mid(1) below drops the extra 1. On 5
    // March 2025, with year file 2024, the text is "10305_2024_" plus the extension and ".bak",
    // and the whole name is the entity followed by "20250305_2024_" and the rest. The extension
    // must stay last before ".bak", because FindBackupFiles recognises a set by it.
    const CString dated = FormatString("%d_%d_%s.bak", 10000 + now.GetMonth() * 100 + now.GetDay(), year,
                                       extension.GetString());
    m_strProposedName = FormatString("%s%d", entity.GetString(), now.GetYear()) + dated.Mid(1);
}

CBackupDlg::~CBackupDlg() = default;

CString CBackupDlg::SafetyCopyOf(const CString& yearFile) { return yearFile + ".before-restore"; }

// Returns the remembered folder with a closing slash, on which TargetOf relies when it appends a
// name. A closed parameter database, a failed read and a blank value all lead to the default
// folder.
CString CBackupDlg::RememberedFolder() {
    CString folder;
    if (CQxWinApp* app = GetTheApp(); app && app->GetParamDatabase()->IsOpen()) {
        CSysCsTabRecord record(app->GetParamDatabase());
        try {
            folder = record.GetValue(kFolderCs, kFolderCsN);
        } catch (CDaoException&) {
            folder.Empty();
        }
        folder.Trim();
    }
    if (folder.IsEmpty()) folder = CYearFileSession::DefaultBackupFolder();
    return WithSlash(folder);
}

void CBackupDlg::RememberFolder(const CString& folder) {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->GetParamDatabase()->IsOpen()) return;
    CDaoDatabase* db = app->GetParamDatabase();
    CSysCsTabRecord record(db);
    CSysCsTabRecord row;
    row.Set(kFolderCs, kFolderCsN, "", folder);
    // The old row is deleted and the new one inserted inside one transaction. If either step
    // throws, Commit is not reached.
    CDaoTransaction transaction(db);
    record.Delete(kFolderCs, kFolderCsN);
    record.Insert(row);
    transaction.Commit();
}

void CBackupDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_BACKUP_SETS, m_setList);
    DDX_Control(pDX, vxres::IDC_BACKUP_TARGET, m_targetEdit);
    DDX_Text(pDX, vxres::IDC_BACKUP_PROMPT, m_strPrompt);
    DDX_Text(pDX, vxres::IDC_BACKUP_TARGET, m_strTarget);
    DDX_Text(pDX, vxres::IDC_BACKUP_FOLDER, m_strFolder);
}

BOOL CBackupDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_targetEdit.SetInputFormat("STRING NOT :*?\"<>|", 260, -1);
    if (m_nMode == 1) {
        SetWindowText("数据恢复");
        m_targetEdit.ShowWindow(SW_HIDE);
        m_targetEdit.EnableWindow(FALSE);
        // OK stays disabled until OnBrowse has found at least one usable set.
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        m_strOkCaption = "&S.拷贝";
        m_strFolder = RememberedFolder();
        m_strPrompt = Indented("%4s恢复数据前应当先从存储介质中选择备份文件，请按“浏览”按扭选择备份文件所处的位置"
                               "（即所处的文件夹）。");
    } else {
        SetWindowText("数据备份");
        m_setList.ShowWindow(SW_HIDE);
        m_setList.EnableWindow(FALSE);
        // Browsing is held back until Unload has produced a file to copy.
        GetDlgItem(vxres::IDC_BACKUP_BROWSE)->EnableWindow(FALSE);
        m_strOkCaption = "&S.卸出数据";
        // The unload file lies beside the year file and appends to its full name, so "a.ext" gives
        // "a.ext.bak".
        if (CDaoDatabase* db = YearDatabase()) m_strUnloadFile = db->GetName() + ".bak";
        m_strTarget = m_strUnloadFile;
        m_strFolder = GetFolderPart(m_strTarget) + "/";
        m_strPrompt = Indented("%4s备份数据前应当先从数据库中卸出数据，请按“卸出数据”按扭卸出数据。");
    }
    FillControls();
    return TRUE;
}

void CBackupDlg::FillControls() {
    UpdateData(FALSE);
    // The caption is not part of the data exchange and has to be set separately.
    SetDlgItemText(IDOK, m_strOkCaption);
}

// FALSE keeps the dialog open, so a press of OK performs one step and leaves the next to another
// press. Only the state after a completed restore lets the dialog close.
BOOL CBackupDlg::CanCloseOK() {
    switch (m_nState) {
        case kStateUnload: Unload(); break;
        case kStateCopy:
        case kStateCopyAgain: CopyToTarget(); break;
        case kStateRestore: RestoreSelected(); break;
        case kStateLogInAgain: return TRUE;
        default: break;
    }
    return FALSE;
}

CString CBackupDlg::KilobytesOf(const CString& path) {
    CFileStatus status;
    const ULONGLONG length = CFile::GetStatus(path, status) ? status.m_size : 0;
    // The integer division drops the remainder before the conversion: 2600 bytes show as 2 and
    // 1023 as 0. A file whose status cannot be read also shows as 0.
    return FormatNumber(static_cast<double>(length / 1024), 0, 0, 0, true);
}

// Turns the typed text into a full file path; folder must end with a slash. With folder "/b/", an
// empty text gives "/b/" plus the proposed name, and "x.bak" gives "/b/x.bak". The folder test
// comes after the prefix is added, so "sub" gives "/b/sub/" plus the proposed name when that
// folder exists.
CString CBackupDlg::TargetOf(const CString& typed, const CString& folder) const {
    CString target = typed;
    target.Trim();
    if (target.IsEmpty()) return folder + m_strProposedName;
    if (target.Find('/') < 0) target = folder + target;
    if (target.Right(1) == "/" || vx::FolderExists(target)) target = WithSlash(target) + m_strProposedName;
    return target;
}

void CBackupDlg::Unload() {
    CDaoDatabase* db = YearDatabase();
    if (!db || !db->IsOpen()) return;
    UpdateData(TRUE);
    // A target typed before the unload is kept for the copy (invariant 7).
    CString typed = m_strTarget;
    typed.Trim();
    // The edit starts out with the unload file's own path. If it still holds that, nothing was
    // typed, and the copy gets the proposed name in the remembered folder instead of pointing at
    // its own source.
    if (typed == m_strUnloadFile) typed.Empty();
    {
        CQxWaitDlg wait;
        CQxMDBBak set(db, CAppBackupSet::Facts());
        // On failure the state stays at unloading, so OK can be pressed again.
        if (!set.Backup(m_strUnloadFile)) return;
    }
    GetDlgItem(vxres::IDC_BACKUP_BROWSE)->EnableWindow(TRUE);
    m_targetEdit.EnableWindow(TRUE);
    m_strOkCaption = "&S.拷贝";
    m_strPrompt = Indented("%4s已成功地卸出数据！\r\n") +
                  Indented("%4s备份件长度为：%s千字节。\r\n", KilobytesOf(m_strUnloadFile)) +
                  Indented("%4s准备好备份介质，系统为您默认3.5英寸1.4M软盘，") +
                  "若不是默认备份介质，请按“浏览”按扭找出您的备份文件存放位置。" +
                  "然后请按“拷贝”按扭拷贝备份文件。\r\n" +
                  Indented("%4s此时您也可以使用其它备份工具将文件“%s”拷贝到您的介质上", m_strUnloadFile) +
                  "(如光盘刻录程序)，若这样，现在您即可退出！";
    m_strFolder = RememberedFolder();
    // The typed text is resolved against the remembered folder first. Only then does the folder
    // shown follow the target, which may lie elsewhere.
    m_strTarget = TargetOf(typed, m_strFolder);
    if (!typed.IsEmpty()) m_strFolder = GetFolderPart(m_strTarget) + "/";
    m_nState = kStateCopy;
    FillControls();
}

void CBackupDlg::CopyToTarget() {
    UpdateData(TRUE);
    // The copy goes where the target text says: a typed folder takes the proposed name.
    m_strTarget = TargetOf(m_strTarget, m_strFolder);
    const CString folder = GetFolderPart(m_strTarget) + "/";
    // This has to come before the existence check, or the first backup into the default folder
    // would be reported as missing.
    MakeDefaultFolder(folder);
    if (!vx::FolderExists(folder)) {
        AfxMessageBox(FormatString("“%s”不存在！", folder.GetString()), MB_ICONWARNING);
        FillControls();
        return;
    }
    if (vx::FileExists(m_strTarget) &&
        AfxMessageBox(FormatString("“%s”已存在，覆盖它吗？", m_strTarget.GetString()), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
        return;
    BOOL copied = FALSE;
    {
        CQxWaitDlg wait;
        // FALSE lets the copy overwrite an existing file, which the user has agreed to by this
        // point.
        copied = ::CopyFile(m_strUnloadFile, m_strTarget, FALSE);
    }
    if (!copied) {
        COperationLog(0, kBackupOperation, "数据备份失败。");
        AfxMessageBox(
            FormatString("从“%s”到“%s”拷贝文件失败！", m_strUnloadFile.GetString(), m_strTarget.GetString()),
            MB_ICONWARNING);
        return;
    }
    COperationLog(0, kBackupOperation, "成功地进行了数据备份。");
    // The restore looks first where the last copy went.
    if (folder != RememberedFolder()) RememberFolder(folder);
    m_strFolder = folder;
    m_strPrompt = Indented("%4s备份成功，若还想拷贝一个备件，请更换存储介质(或位置)后，再按“拷贝”按扭拷贝！");
    m_nState = kStateCopyAgain;
    FillControls();
}

void CBackupDlg::OnBrowse() {
    UpdateData(TRUE);
    MakeDefaultFolder(m_strFolder);
    CQxFolderDlg dlg(m_strFolder, this);
    if (dlg.DoModal() != IDOK) return;
    m_strFolder = WithSlash(dlg.GetFolder());
    m_strTarget = m_strFolder + m_strProposedName;
    RememberFolder(m_strFolder);
    FillControls();
    // During a backup, browsing only sets the target. The search for sets below belongs to the
    // restore.
    if (m_nState != kStateRestore) return;
    {
        CQxWaitDlg wait;
        m_setList.ResetContent();
        CStringArray files;
        FindBackupFiles(m_strFolder, YearDataExtension(), files);
        CDaoDatabase* db = YearDatabase();
        for (INT_PTR i = 0; i < files.GetSize() && db; ++i) {
            // A new set for each file keeps header values read from one file from showing up with
            // the next.
            CQxMDBBak set(db, CAppBackupSet::Facts());
            if (IsUsableSet(set, files[i])) m_setList.AddString(files[i]);
        }
    }
    // With nothing usable found, Browse stays enabled and OK disabled, so another folder can be
    // chosen.
    if (m_setList.GetCount() == 0) return;
    m_setList.SetCurSel(0);
    GetDlgItem(vxres::IDC_BACKUP_BROWSE)->EnableWindow(FALSE);
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    m_strOkCaption = "&S.恢复数据";
    // Selecting an item from code sends no close-up notification, so the handler that describes
    // the set is called directly.
    OnCloseupSetList();
}

// Collects the candidates of the whole tree by name alone; IsUsableSet judges their contents
// later.
void CBackupDlg::FindBackupFiles(const CString& folder, const CString& dataExtension, CStringArray& files) {
    CFileFind find;
    BOOL more = find.FindFile(WithSlash(folder) + "*.*");
    CString extension = dataExtension;
    extension.MakeUpper();
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots()) continue;
        if (find.IsDirectory()) {
            // Links to folders are not followed, as one that points back up the tree would make
            // the recursion endless.
            if (!find.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT)) FindBackupFiles(find.GetFilePath(), dataExtension, files);
            continue;
        }
        CString name = find.GetFileName();
        name.MakeUpper();
        const int dot = name.ReverseFind('.');
        if (dot < 0 || name.Mid(dot + 1) != "BAK") continue;
        const CString title = name.Left(dot);
        // The comparison ignores letter case, because the name and the extension are both
        // upper-cased copies. The path added keeps its real spelling.
        if (title.GetLength() >= 3 && title.Right(extension.GetLength()) == extension) files.Add(find.GetFilePath());
    }
}

BOOL CBackupDlg::IsUsableSet(CQxMDBBak& set, const CString& path) {
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || status.m_size == 0) return FALSE;
    // The header is read only when the signature fits. After TRUE the set carries the header
    // values that OnCloseupSetList shows.
    return set.Restore(path, CQxMDBBak::kSignatureOnly) && set.Restore(path, CQxMDBBak::kHeaderOnly);
}

// Reports a missing selection itself, so callers just return on FALSE; path is then unchanged.
// They test for an empty list beforehand, which keeps that case silent.
BOOL CBackupDlg::GetSelectedSet(CString& path) {
    const int selected = m_setList.GetCurSel();
    if (selected < 0) {
        AfxMessageBox(kNoneSelected, MB_ICONWARNING);
        return FALSE;
    }
    m_setList.GetLBText(selected, path);
    return TRUE;
}

void CBackupDlg::OnCloseupSetList() {
    CString path;
    if (m_setList.GetCount() == 0 || !GetSelectedSet(path)) return;
    CDaoDatabase* db = YearDatabase();
    if (!db) return;
    CQxMDBBak set(db, CAppBackupSet::Facts());
    if (!IsUsableSet(set, path)) {
        AfxMessageBox(kNotASet, MB_ICONWARNING);
        return;
    }
    m_strPrompt = Indented("%4s这是一个可用备份件：\r\n") +
                  Indented("%4s备份件长度为：%s千字节。\r\n", KilobytesOf(path)) +
                  Indented("%4s原始数据文件名：%s\r\n", set.m_strDatabaseName) +
                  Indented("%4s数据文件的主体：%s\r\n", set.m_strEntityName) +
                  Indented("%4s原备份人：%s\r\n", set.m_strBacker) + Indented("%4s备份时间：%s\r\n", set.m_strTime) +
                  Indented("%4s请按“恢复数据”按扭即可将所选备份件中的数据") + "替换您当前年度文件中的数据！";
    FillControls();
}

void CBackupDlg::RestoreSelected() {
    CString path;
    if (m_setList.GetCount() == 0 || !GetSelectedSet(path)) return;
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* db = YearDatabase();
    if (!app || !db) return;
    // Every restore that does not succeed is in the log, whatever stopped it (invariant 8).
    const auto logFailure = [] { COperationLog(0, kRestoreOperation, "数据恢复失败。"); };
    CQxMDBBak set(db, YearFileRestoreFacts());
    // The set is checked again because its file may have changed or gone since it was listed.
    if (!IsUsableSet(set, path)) {
        logFailure();
        AfxMessageBox(kNotASet, MB_ICONWARNING);
        return;
    }
    // The path is taken while the database is open, since it is needed again to reopen the file
    // after CloseDatabase.
    const CString yearFile = db->GetName();
    const CString safety = SafetyCopyOf(yearFile);
    // Held in an optional so that the wait window can be removed before a message box appears, not
    // just at the end of the method.
    std::optional<CQxWaitDlg> wait(std::in_place);
    // The copy must exist before the restore starts, as it is what a failed restore is undone
    // with. It replaces the copy left by an earlier restore.
    if (!::CopyFile(yearFile, safety, FALSE)) {
        wait.reset();
        logFailure();
        AfxMessageBox(FormatString("复制当前数据文件：\n%s\n\t成\n%s\n时出错，请退出查看该文件！", yearFile.GetString(),
                                   safety.GetString()),
                      MB_ICONERROR);
        return;
    }
    const BOOL restored = set.Restore(path, CQxMDBBak::kRestore);
    wait.reset();
    if (restored) {
        // The file was replaced: whole or not, the user logs in again.
        const std::vector<CQxMDBBak::LostRows>& lost = set.GetLostRows();
        if (lost.empty())
            AfxMessageBox("数据恢复成功！\n  请退出重新注册。", MB_ICONINFORMATION);
        else
            AfxMessageBox(LostRowsMessage(lost, safety), MB_ICONWARNING);
        m_nState = kStateLogInAgain;
        // With Cancel disabled, OK is the button left to leave by, and it ends the dialog with the
        // answer that tells the caller to log in again.
        GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
        m_setList.EnableWindow(FALSE);
        m_strOkCaption = "&S.重新注册";
        COperationLog(0, kRestoreOperation, lost.empty() ? CString("成功地进行了数据恢复") : LostRowsNote(lost));
        FillControls();
        return;
    }
    // Declined at the identification-code question: nothing was tried.
    if (set.CodeDeclined()) return;
    logFailure();
    // If the set did not touch the year file, there is nothing to put back and the database stays
    // open as it was.
    if (!set.Touched()) return;
    AfxMessageBox("数据恢复失败！\n  系统将试图复原原数据！", MB_ICONERROR);
    // The database is closed before its file is overwritten, so that no open connection works on
    // replaced contents.
    app->GetYearFileSession().CloseDatabase();
    if (!::CopyFile(safety, yearFile, FALSE)) {
        AfxMessageBox("复原原数据失败！\n  当前数据文件被破坏，您只有新建一套账，\n然后从其它备件中恢复数据！",
                      MB_ICONERROR);
        return;
    }
    // The same database object is opened again on the restored file, so the pointer obtained from
    // the application stays in use.
    OpenDatabase(db, yearFile);
}

void CBackupDlg::OnFileBox() {
    // The file box runs on its own and leaves the state and the texts of this dialog as they are.
    CCommonFileBox box(this);
    box.DoModal();
}
