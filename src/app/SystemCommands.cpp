// The system commands of the application (CQxWinApp's message map): log-in,
// the administration dialogs, calculator, help, about, new and open, the log
// view, backup and restore, the compaction of the year and log files and the
// standard interface export, each with its enabling rule.
#include "app/QxWinApp.h"

#include <filesystem>
#include <system_error>

#include "app/AdminPort.h"
#include "app/QxDataType.h"
#include "app/OperationLog.h"
#include "core/db/DbFiles.h"
#include "core/util/TextFile.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/CmdUI.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/Prompts.h"
#include "res/ResourceIds.h"
#include "ui/QxCalcDlg.h"
#include "ui/QxFolderDlg.h"
#include "ui/QxWaitDlg.h"

namespace {

// System log operations of the compactions.
constexpr int kCompactYearOperation = 8;
constexpr int kCompactLogOperation = 9;

// The size of a file in bytes, 0 when there is none.
long long FileBytes(const CString& path) {
    // The error_code form does not throw, so CompactDatabaseFile may measure a file before it has
    // tested whether there is one.
    std::error_code ec;
    const auto size = std::filesystem::file_size(vx::NativePath(path), ec);
    return ec ? 0 : static_cast<long long>(size);
}

// Removes the rows the table creation wrote (a new year file's version row,
// modules' defaults): the work file is to hold the copied rows alone.
void EmptyTables(CDaoDatabase* pDatabase) {
    // All deletions are committed together after the last table. An engine error leaves the loop
    // before the commit and is caught in CompactDatabaseFile, which shows its description and
    // gives up the copy.
    CDaoTransaction transaction(pDatabase);
    const short count = pDatabase->GetTableDefCount();
    for (short i = 0; i < count; ++i) {
        CDaoTableDefInfo info;
        pDatabase->GetTableDefInfo(i, info);
        // The engine's own system tables and the tables reported as not updatable keep their rows.
        if (!info.m_bUpdatable || (info.m_lAttributes & dbSystemObject) != 0) continue;
        // The brackets let a table name hold blanks or be a reserved word; dbFailOnError turns a
        // deletion that fails into an exception instead of a silent remainder.
        pDatabase->Execute("DELETE FROM [" + info.m_strName + "]", dbFailOnError);
    }
    transaction.Commit();
}

}  // namespace

// The handlers do not test the operator or the open documents themselves, so a restricted command
// needs its update entry here beside its command entry. About, help, calculator, new, open,
// password and print set-up have none.
BEGIN_MESSAGE_MAP(CQxWinApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_HELP, OnHelpTopics)
    ON_COMMAND(vxres::ID_CALCULATOR, OnCalculator)
    ON_COMMAND(vxres::ID_LOG_IN, OnLogIn)
    ON_UPDATE_COMMAND_UI(vxres::ID_LOG_IN, OnUpdateNoDocument)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(vxres::ID_OPERATORS, OnOperators)
    ON_UPDATE_COMMAND_UI(vxres::ID_OPERATORS, OnUpdateAdmin)
    ON_COMMAND(vxres::ID_PASSWORD, OnPassword)
    ON_COMMAND(vxres::ID_NEW_YEAR_FILE, OnNewYearFile)
    ON_UPDATE_COMMAND_UI(vxres::ID_NEW_YEAR_FILE, OnUpdateAdmin)
    ON_COMMAND(vxres::ID_YEAR_FILE_INFO, OnYearFileInfo)
    ON_UPDATE_COMMAND_UI(vxres::ID_YEAR_FILE_INFO, OnUpdateAdmin)
    ON_COMMAND(vxres::ID_YEAR_END, OnYearEnd)
    ON_UPDATE_COMMAND_UI(vxres::ID_YEAR_END, OnUpdateAdmin)
    ON_COMMAND(vxres::ID_BUSINESS_MONTHS, OnBusinessMonths)
    ON_UPDATE_COMMAND_UI(vxres::ID_BUSINESS_MONTHS, OnUpdateAdmin)
    ON_COMMAND(vxres::ID_COMPACT_YEAR_FILE, OnCompactYearFile)
    ON_UPDATE_COMMAND_UI(vxres::ID_COMPACT_YEAR_FILE, OnUpdateAdmin)
    ON_COMMAND(vxres::ID_COMPACT_LOG_FILE, OnCompactLogFile)
    ON_UPDATE_COMMAND_UI(vxres::ID_COMPACT_LOG_FILE, OnUpdateAdmin)
    ON_COMMAND(vxres::ID_VIEW_LOG, OnViewLog)
    ON_UPDATE_COMMAND_UI(vxres::ID_VIEW_LOG, OnUpdateAdmin)
    ON_COMMAND(vxres::ID_BACKUP, OnBackup)
    ON_UPDATE_COMMAND_UI(vxres::ID_BACKUP, OnUpdateBackup)
    ON_COMMAND(vxres::ID_RESTORE, OnRestore)
    ON_UPDATE_COMMAND_UI(vxres::ID_RESTORE, OnUpdateRestore)
    ON_COMMAND(vxres::ID_DATA_CHECK, OnDataCheck)
    ON_UPDATE_COMMAND_UI(vxres::ID_DATA_CHECK, OnUpdateDataCheck)
    ON_COMMAND(vxres::ID_SPECIAL_PRINT, OnSpecialPrint)
    ON_UPDATE_COMMAND_UI(vxres::ID_SPECIAL_PRINT, OnUpdateSpecialPrint)
    ON_COMMAND(vxres::ID_SQL_MAINTENANCE, OnSqlMaintenance)
    ON_UPDATE_COMMAND_UI(vxres::ID_SQL_MAINTENANCE, OnUpdateSqlMaintenance)
    ON_COMMAND(vxres::ID_EXPORT_INTERFACE, OnExportInterface)
    ON_UPDATE_COMMAND_UI(vxres::ID_EXPORT_INTERFACE, OnUpdateAdmin)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
END_MESSAGE_MAP()

BOOL CQxWinApp::IsAdmin() { return GetOperatorNumber() == "101"; }

// ---- Enabling rules ----

void CQxWinApp::OnUpdateNoDocument(CCmdUI* pCmdUI) { pCmdUI->Enable(!HasActiveChild()); }

// Tests the operator number alone: no granted code can enable these commands for another operator.
void CQxWinApp::OnUpdateAdmin(CCmdUI* pCmdUI) { pCmdUI->Enable(IsAdmin()); }

// The administrator needs no code here, another operator needs "0006", and for both no document
// window may be active.
void CQxWinApp::OnUpdateBackup(CCmdUI* pCmdUI) {
    pCmdUI->Enable((IsAdmin() || HasRight("0006")) && !HasActiveChild());
}

// A restore replaces the year file under the documents' feet: only without them.
void CQxWinApp::OnUpdateRestore(CCmdUI* pCmdUI) { pCmdUI->Enable(IsAdmin() && !HasActiveChild()); }

// Either code is enough. The administrator is not excepted, so "101" too needs one of them in the
// rights string.
void CQxWinApp::OnUpdateDataCheck(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0003") || HasRight("0004")); }

void CQxWinApp::OnUpdateSpecialPrint(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRight("0005")); }

void CQxWinApp::OnUpdateSqlMaintenance(CCmdUI* pCmdUI) {
    pCmdUI->Enable((IsAdmin() || HasRight("0007")) && !HasActiveChild());
}

// ---- Commands ----

void CQxWinApp::OnAppAbout() {
    AfxMessageBox(m_strProductName + "\n" + m_strFullVersion, MB_OK | MB_ICONINFORMATION);
}

void CQxWinApp::OnHelpTopics() { WinHelp(0, HELP_FINDER); }

void CQxWinApp::OnCalculator() { CQxCalcDlg(FALSE, CString()).DoModal(); }

void CQxWinApp::OnLogIn() { LogIn(CString()); }

void CQxWinApp::OnFileNew() {
    // A hidden template bar is shown first; when there is no current data type, that is all the
    // command does.
    if (!IsTemplateBarVisible()) ShowTemplateBar(TRUE);
    if (CQxDataType* p = GetCurrentDataType()) p->OnFileNew();
}

void CQxWinApp::OnFileOpen() {
    if (!IsTemplateBarVisible()) ShowTemplateBar(TRUE);
    if (CQxDataType* p = GetCurrentDataType()) p->OnFileOpen();
}

void CQxWinApp::OnOperators() {
    // Like the other administration commands, this does nothing while no administration services
    // are installed.
    if (m_pAdminServices) m_pAdminServices->RunOperatorsDialog(GetCurrentDatabase());
}

void CQxWinApp::OnPassword() {
    if (m_pAdminServices) m_pAdminServices->RunPasswordDialog(GetCurrentDatabase(), m_yearFile.GetOperatorNo());
}

void CQxWinApp::OnNewYearFile() {
    if (m_pAdminServices) m_pAdminServices->RunYearFilesDialog();
}

void CQxWinApp::OnYearFileInfo() {
    if (!m_pAdminServices) return;
    m_pAdminServices->RunYearInfoDialog(&m_yearFile);
    // The dialog works on the session itself, so the frame title is composed again after it,
    // whatever way it was closed.
    RecomposeFrameTitle();
}

void CQxWinApp::OnYearEnd() {
    if (m_pAdminServices) m_pAdminServices->RunYearEndDialog(&m_yearFile);
}

void CQxWinApp::OnBusinessMonths() {
    if (m_pAdminServices) m_pAdminServices->RunBusinessMonthDialog(GetCurrentDatabase(), m_yearFile.GetYear());
}

void CQxWinApp::OnViewLog() {
    // The data types are asked in their order until one opens the log view; when none does, the
    // command ends without a message.
    for (CQxDataType* p : m_dataTypes)
        if (p->OpenLogView()) return;
}

void CQxWinApp::OnBackup() {
    if (m_pAdminServices) m_pAdminServices->RunBackupDialog(0);
}

void CQxWinApp::OnRestore() {
    // Only a restore that reports success leads to a new log-in, because the session still holds
    // what it read from the file before.
    if (m_pAdminServices && m_pAdminServices->RunBackupDialog(1)) OnLogIn();
}

void CQxWinApp::OnDataCheck() {
    if (m_pAdminServices) m_pAdminServices->RunDataCheckDialog();
}

void CQxWinApp::OnSpecialPrint() {
    if (m_pAdminServices) m_pAdminServices->RunSpecialPrintDialog(GetCurrentDatabase());
}

void CQxWinApp::OnSqlMaintenance() {
    if (m_pAdminServices) m_pAdminServices->RunSqlMaintainDialog(GetCurrentDatabase());
}

// The set-up opens on the run's printer (the default one until another was chosen) and its
// choice becomes the run's printer: a print queue, or the PDF printer with its file.
void CQxWinApp::OnPrintSetup() {
    // The default printer is taken before the dialog opens, so it stays the run's printer even
    // when the dialog is cancelled.
    if (!m_printer.HasPrinter()) m_printer.TakeDefaultPrinter();
    CPrintDialog dlg(TRUE);
    dlg.SetDeviceName(m_printer.GetPrinterName());
    dlg.SetOutputFile(m_printer.GetPdfFile());
    if (dlg.DoModal() != IDOK) return;
    // An empty device name stands for the PDF printer, and only then is the output file taken
    // over. SelectPrinter follows in both cases.
    if (dlg.GetDeviceName().IsEmpty()) m_printer.SetPdfFile(dlg.GetOutputFile());
    m_printer.SelectPrinter(dlg.GetDeviceName());
}

// ---- Compaction ----

void CQxWinApp::OnCompactYearFile() { CompactDatabaseFile(*GetCurrentDatabase(), FALSE); }

void CQxWinApp::OnCompactLogFile() {
    // With the log switch off the command ends here, before the log database is closed or copied.
    if (!m_bLogSwitch) {
        AfxMessageBox("日志开关未打开！", MB_OK | MB_ICONERROR);
        return;
    }
    CompactDatabaseFile(m_logDatabase, TRUE);
}

// Rebuilds the file instead of packing it in place: a work file gets freshly created tables, the
// rows are copied into it, and it replaces the file only when it came out smaller. The database
// object is closed meanwhile and opened again on the same name at the end. TRUE also covers a run
// that found nothing to gain.
BOOL CQxWinApp::CompactDatabaseFile(CDaoDatabase& database, BOOL bLog) {
    // A damaged file is not compacted: the copy would carry over only what can be read.
    if (database.IsOpen() && !CheckDatabaseSound(&database, "压缩")) return FALSE;
    CString message;
    BOOL ok = TRUE;
    long long before = 0, after = 0;
    bool smaller = false;
    // Taken before Close, since the work file, the replacement and the reopening all depend on it.
    const CString name = database.GetName();
    {
        // The block ends the wait window's life before one of the message boxes further down
        // opens.
        CQxWaitDlg wait;
        // The program's own connection must be gone before the file can be replaced.
        database.Close();
        before = FileBytes(name);
        // The work file lies in the same folder, its name being the whole file name with a suffix:
        // "2024.abc" gives "2024.abc_qxCopy".
        const CString work = name + "_qxCopy";
        const bool haveFile = vx::FileExists(name);
        if (!haveFile) {
            message = "数据库文件“" + name + "” 不存在！";
            ok = FALSE;
        } else if (vx::FileExists(work)) {
            // A work file that is already there is not written over: this run ends with the
            // message, and the clean-up at the end of the block then removes the file, so that a
            // later run can go on.
            message = "“" + work + "” 已存在！";
            ok = FALSE;
        } else {
            CDaoDatabase copy;
            if (!CreateDatabase(&copy, work)) {
                message = "创建 “" + work + "” 失败！";
                ok = FALSE;
            } else {
                try {
                    // The two kinds of file have different tables, so bLog must match the database
                    // passed in.
                    if (bLog)
                        COperationLog::CreateLogTables(&copy);
                    else
                        CreateYearTables(&copy);
                    EmptyTables(&copy);
                } catch (CDaoException& e) {
                    message = e.GetDescription();
                    ok = FALSE;
                }
                // CopyTableFromFile takes both files by name, so the connection that created the
                // tables is closed first.
                copy.Close();
                if (ok) {
                    // The returned text is the error message; an empty one means that the rows
                    // were copied.
                    message = CopyTableFromFile(name, work);
                    if (!message.IsEmpty()) ok = FALSE;
                }
            }
        }
        after = FileBytes(work);
        // An equal or larger result is no failure, it only leaves the file in place. With 1000000
        // bytes before, a copy of 800000 replaces the file and a copy of 1000000 does not.
        smaller = ok && after < before;
        // The finished work file replaces the file in one step, once nothing
        // holds either: a failure leaves the file as it was.
        if (smaller && !DaoReplaceDatabaseFile(work, name)) {
            // The wording depends on whether the file is still in use: the message then speaks of
            // deleting it, otherwise of updating it.
            message = (DaoIsDatabaseInUse(name) ? "删除数据库文件“" : "更新数据库文件“") + name + "” 失败！";
            ok = FALSE;
        }
        // A work file is the only copy when the file itself is gone: it stays.
        if (vx::FileExists(name) || !vx::FileExists(work)) DaoDeleteDatabaseFile(work);
    }
    // Reached after success and failure alike, because the rest of the program goes on using this
    // database object. If the file cannot be opened again the program ends with code 1.
    if (!OpenDatabase(&database, name)) {
        AfxMessageBox(CString(bLog ? "打开当前日志文件 “" : "打开当前年度文件 “") + name + "” 失败！",
                      MB_OK | MB_ICONERROR);
        ExitProgram(1);
        return FALSE;
    }
    if (!ok) {
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // When the old file was kept the report shows a saving of 0 bytes, not a negative one.
    if (!smaller) after = before;
    message = CString(bLog ? "当前日志文件：“" : "当前年度文件：“") + name + "”\n" +
              FormatString("\t整理前：%lld个字节\n\t整理后：%lld个字节\n\t压缩了：%lld个字节", before, after,
                           before - after);
    // Logged only after the reopening, as the log file may be the very file that was closed for
    // the compaction.
    COperationLog(0, bLog ? kCompactLogOperation : kCompactYearOperation, CString());
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

// ---- Standard interface export ----

void CQxWinApp::OnExportInterface() {
    CQxFolderDlg chooser("");
    if (chooser.DoModal() != IDOK) return;
    ExportInterface(chooser.GetFolder());
}

BOOL CQxWinApp::ExportInterface(const CString& chosenFolder) {
    // The current folder belongs to the whole process, so it is noted here and put back on both
    // ways out.
    const CString noted = vx::GetCurrentFolder();
    CQxWaitDlg wait;
    CString folder = chosenFolder;
    // A separator is added again before the file name: "/data/out/" becomes "/data/out" first. The
    // loop removes "/" and "\" in any mixture.
    folder.TrimRight("/\\");
    ::SetCurrentDirectory(folder);
    CTextFile file;
    if (!file.Open(folder + "/" + GetExportDescFileName(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        ::SetCurrentDirectory(noted);
        // The wait window would otherwise still be up while the message box waits for an answer.
        wait.Hide();
        AfxMessageBox("创建格式文件失败！", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    file.WriteText(GetExportFormat(), FALSE);
    // ExportData is given no folder and relies on the current one, which is therefore set again
    // for each type, in case the type before it changed it.
    for (CQxDataType* p : m_dataTypes) {
        ::SetCurrentDirectory(folder);
        p->ExportData();
    }
    ::SetCurrentDirectory(noted);
    file.Close();
    return TRUE;
}
