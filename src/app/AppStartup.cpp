// Start-up and shut-down of the application (QxWinApp.h, invariants 9 to 12).

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "app/DaoEngineSetup.h"
#include "app/ModuleTabsPort.h"
#include "app/QxMainFrm.h"
#include "app/QxWinApp.h"
#include "app/SplashDlg.h"
#include "core/db/DbFiles.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "core/util/PathHelpers.h"
#include "core/util/RegKey.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolders.h"
#include "platform/base/Time.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CommandLineInfo.h"
#include "platform/win/Ole.h"
#include "platform/win/PaintHold.h"
#include "platform/win/Prompts.h"
#include "platform/win/Shell.h"
#include "platform/win/WndBridge.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "ui/QxCalcDlg.h"
#include "ui/QxSaveAsDlg.h"

namespace {

constexpr const char* kProfileRegistryKey = "Local AppWizard-Generated Applications";
constexpr UINT kRecentFileCount = 4;
constexpr UINT kMainFrameResource = 128;
constexpr const char* kParamDatabaseMessage = "无法使用数据库，请重新安装软件！";
// Parameter rows read at start-up.
constexpr LONG kLogSwitchGroup = 0;
constexpr LONG kUpdateOptionGroup = 9142;
constexpr LONG kModuleBarGroup = 1201;
constexpr LONG kInitialTabRow = -2;

// A step of the start whose result nothing later in the start reads, run on a
// thread of its own beside the steps that follow it. It is over before the start
// returns, whichever way the start ends; an exception it raised leaves the start
// where the start succeeds (Finish), as it would have left the step itself.
class CStepBeside {
public:
    explicit CStepBeside(std::function<void()> step)
        : m_thread([this, step = std::move(step)] {
              try {
                  step();
              } catch (...) {
                  m_error = std::current_exception();
              }
          }) {}
    ~CStepBeside() {
        if (m_thread.joinable()) m_thread.join();
    }
    CStepBeside(const CStepBeside&) = delete;
    CStepBeside& operator=(const CStepBeside&) = delete;
    void Finish() {
        if (m_thread.joinable()) m_thread.join();
        if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
    }

private:
    std::exception_ptr m_error;
    std::thread m_thread;  // after m_error, which the thread may set
};

}  // namespace

// ---- Program path and time ----

CString CQxWinApp::GetExePath() const { return ::GetExePath(); }

CString CQxWinApp::FormatNow(const char* format) { return ::FormatNow(format); }

// ---- Parameter database ----

BOOL CQxWinApp::OpenParamDatabase() {
    CString path = GetExePath();
    const int dot = path.ReverseFind('.');
    if (dot < 0 || dot < path.ReverseFind('/')) return FALSE;
    path = path.Left(dot) + ".PST";

    // This user's own file, which no other workstation opens: it may run in write-ahead-log mode.
    m_paramDatabase.SetOwnUserFile();
    if (!OpenDatabase(&m_paramDatabase, path)) {
        // A file that is there but cannot be opened is not ours to replace; the
        // create below then fails on it.
        const bool existed = vx::FileExists(path);
        bool created = CreateDatabase(&m_paramDatabase, path) != FALSE;
        if (created) {
            try {
                CreateParamTables(&m_paramDatabase);
            } catch (CDaoException&) {
                created = false;
            }
        }
        if (!created) {
            // A database made part-way would open at the next start without its table.
            if (m_paramDatabase.IsOpen()) m_paramDatabase.Close();
            if (!existed && vx::FileExists(path)) DaoDeleteDatabaseFile(path);
            AfxMessageBox(kParamDatabaseMessage, MB_OK | MB_ICONSTOP);
            return FALSE;
        }
    }

    m_windowPosStore.Load(&m_paramDatabase);
    vx::ui::SetWindowPosStore(&m_windowPosStore);
    CSysCsTabRecord table(&m_paramDatabase);
    m_bLogSwitch = table.GetValue(kLogSwitchGroup, 0) != "0";
    CSysCsTabRecord row;
    if (table.Select(kUpdateOptionGroup, 1, row) == 1) m_nUpdateOption = TextToInt(row.CsVal);
    return TRUE;
}

void CQxWinApp::CreateParamTables(CDaoDatabase* pDatabase) {
    pDatabase->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),CSVAL CHAR(200))", dbFailOnError);
    pDatabase->Execute("CREATE Index SYSCSTAB On SysCsTab(CS)", dbFailOnError);
}

// ---- Shell file type ----

void CQxWinApp::RegisterFileType() {
    // The shell starts the running program's own file; GetExePath only names the
    // folder of what lies beside the program.
    ::RegisterFileType(m_strDataExtension, m_strFileDescription, vx::RunningProgramFile(), GetVersionText());
}

// ---- Start-up ----

BOOL CQxWinApp::InitInstance() {
    // 1-2. COM and OLE.
    if (CoInitialize(nullptr) != S_OK) {
        AfxMessageBox("初始化COM支持库失败!", MB_OK);
        return FALSE;
    }
    if (!AfxOleInit()) {
        CoUninitialize();
        AfxMessageBox(vxres::IDS_OLE_INIT_FAILED);
        return FALSE;
    }

    // 3. The framework's settings, and what the windows of the program need.
    AfxEnableControlContainer();
    Enable3dControls();
    SetRegistryKey(kProfileRegistryKey);
    LoadStdProfileSettings(kRecentFileCount);
    vx::win::InstallLogicLayerPorts();
    vxres::InstallResources();
    TakeAppNameFromResource();
    CQxCalcDlg::InstallRunner();

    // 4-5. Splash window, parameter database.
    auto splash = std::make_unique<CSplashDlg>();
    splash->Create();
    if (!OpenParamDatabase()) {
        CoUninitialize();
        return FALSE;
    }

    // 6-8. Names, versions, modules.
    SetProductNames();
    ComposeVersionTexts();
    SetExportSettingsOwner(m_nProductCode, m_strEditionLabel);
    RegisterModules();

    // 9. The main frame.
    auto frame = std::make_unique<CQxMainFrm>();
    frame->m_bAutoDelete = FALSE;  // a frame that failed to load is deleted here
    if (!frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        CoUninitialize();
        return FALSE;
    }
    frame->m_bAutoDelete = TRUE;
    m_pMainWnd = frame.release();

    // 10-11. Shell file type, command line. The file type is written beside the rest
    // of the start: it rebuilds the desktop's file-type databases with outside tools and
    // waits for them, and only the desktop reads what it writes. It reads names that
    // are set by now and stay as they are; the registry store serialises its writers.
    CStepBeside fileType([this] { RegisterFileType(); });
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew && cmdInfo.m_nShellCommand != CCommandLineInfo::FileOpen) {
        CoUninitialize();
        return FALSE;
    }
    const CString fileName = cmdInfo.m_strFileName.IsEmpty() ? CString() : vx::AbsolutePath(cmdInfo.m_strFileName);

    // 12-13. Main window up, splash gone, the program's folder current. The frame is
    // painted once the first dialog of the start (the log-in) has been: the user
    // answers that dialog, which would otherwise wait behind the painting of the
    // maximised frame and the display server's intake of its picture. Meanwhile the
    // screen keeps what it showed where the frame lies.
    vx::win::PaintAfterNextModal(m_pMainWnd->GetWidget());
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    splash->Dismiss();
    SetCurrentDirectory(GetFolderPart(GetExePath()));

    // 14-16. Updater, database engine, log-in.
    StartUpdater();
    if (!CheckDatabaseEngine(m_nProductCode, m_strEditionLabel, GetExePath())) {
        CoUninitialize();
        return FALSE;
    }
    if (!LogIn(fileName)) {
        CoUninitialize();
        return FALSE;
    }

    fileType.Finish();

    // 17. The module tab of the last run.
    SelectInitialModuleTab();
    return TRUE;
}

CString CQxWinApp::GetUpdaterParameters(const CString& programFolder) {
    CString parameters;
    parameters.Format("\n%s\n%s\n%s\n%s\n%s\n%s\n%d\n%d", programFolder.GetString(), m_strInternalName.GetString(),
                      m_strProductName.GetString(), GetVersionPrefix().GetString(), GetVersionText().GetString(),
                      m_strEditionLabel.GetString(), GetBuildNumber(), m_nUpdateOption);
    return parameters;
}

void CQxWinApp::StartUpdater() {
    if (!vx::FileExists("../KvrUp.exe")) return;
    const CString programFolder = vx::GetCurrentFolder();
    // The result does not matter: the program runs without its updater.
    ShellExecute(nullptr, "open", "KvrUp.exe", GetUpdaterParameters(programFolder), GetFolderPart(programFolder),
                 SW_SHOWNORMAL);
}

void CQxWinApp::SelectInitialModuleTab() {
    if (!m_pModuleTabs || m_pModuleTabs->GetModuleTabCount() <= 0) return;
    CSysCsTabRecord row;
    if (CSysCsTabRecord().Select(kModuleBarGroup, kInitialTabRow, row, &m_paramDatabase) != 1) {
        m_pModuleTabs->SelectModuleTab(0);
        return;
    }
    int n = 0;
    if (std::sscanf(row.CsVal.GetString(), "%d", &n) != 1 || n < 0 || n >= m_pModuleTabs->GetModuleTabCount()) n = 0;
    m_pModuleTabs->SelectModuleTab(0);
    m_pModuleTabs->SelectModuleTab(n);
}

// ---- Shut-down ----

int CQxWinApp::ExitInstance() {
    // 1. Window positions, while the parameter database is open.
    if (vx::ui::GetWindowPosStore() == &m_windowPosStore) vx::ui::SetWindowPosStore(nullptr);
    // A database error of one step is reported and the shut-down goes on.
    vx::win::RunHandlerGuarded([this] { m_windowPosStore.Save(&m_paramDatabase); });
    // 2-3. End of the log task, year database.
    vx::win::RunHandlerGuarded([this] { m_logTask.EndWork(CString()); });
    m_yearFile.CloseDatabase();
    // 4-5. COM, the framework's own end.
    CoUninitialize();
    return CWinApp::ExitInstance();
}
