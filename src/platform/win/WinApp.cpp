#include "platform/win/WinApp.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontDatabase>
#include <QAbstractEventDispatcher>
#include <QLibraryInfo>
#include <QLocale>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>

#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <thread>

#include "platform/base/FileSystem.h"
#include "platform/base/PagesAhead.h"
#include "platform/win/Resources.h"
#include "platform/base/RegistryStore.h"
#include "platform/win/CommandLineInfo.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Icons.h"
#include "platform/win/Lifetime.h"
#include "platform/win/RecentFileList.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/Prompts.h"
#include "platform/win/QtPrintSpooler.h"
#include "platform/win/QtText.h"
#include "platform/win/WaitCursorShape.h"
#include "platform/win/WndBridge.h"
#include "platform/win/Resources.h"
#include "platform/win/Wnd.h"

namespace {
CWinApp* g_app = nullptr;
std::vector<std::string> g_arguments;

constexpr const char* kRecentFileSection = "Recent File List";
constexpr const char* kRecentFileEntry = "File%d";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kPreviewPagesEntry = "PreviewPages";
constexpr UINT kFirstRecentFileCommand = 0xE110;
// What the start allocates up to its log-in dialog, about 2.8 MB.
constexpr std::size_t kStartHeapBytes = 3 << 20;

// Fills Qt's font database on a thread of its own, joined when it goes: reads the
// system's font configuration (fontconfig's files and caches) and lists its fonts.
// The start's first windows (the splash, the main frame's window) have no text, so
// the database is ready when the status bar measures its panes. The thread holds
// Qt's lock of the database while it fills it: a measure that comes sooner waits
// for it, rather than reading the configuration a second time beside it.
class FontDatabaseLoader {
public:
    FontDatabaseLoader() : m_thread([] { (void)QFontDatabase::families(); }) {}
    ~FontDatabaseLoader() {
        if (m_thread.joinable()) m_thread.join();
    }
    FontDatabaseLoader(const FontDatabaseLoader&) = delete;
    FontDatabaseLoader& operator=(const FontDatabaseLoader&) = delete;

private:
    std::thread m_thread;
};

// Keeps Qt's global thread pool to one thread while it lives. Qt shares a fill of
// many spans (a long smoothed line, as a scroll bar's) among that pool's threads
// and waits for all of them. The start's only such fills are a few short lines,
// for which Qt would start a thread for each share and the start would wait, on a
// busy machine, until every one of them got a processor: one thread does them all.
class StartThreadPoolLimit {
public:
    StartThreadPoolLimit() : m_pool(QThreadPool::globalInstance()) {
        if (!m_pool) return;
        m_limit = m_pool->maxThreadCount();
        m_pool->setMaxThreadCount(1);
    }
    ~StartThreadPoolLimit() {
        if (m_pool) m_pool->setMaxThreadCount(m_limit);
    }
    StartThreadPoolLimit(const StartThreadPoolLimit&) = delete;
    StartThreadPoolLimit& operator=(const StartThreadPoolLimit&) = delete;

private:
    QThreadPool* m_pool;
    int m_limit = 0;
};
}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName ? lpszAppName : "Vexlor"), m_bNameGiven(lpszAppName != nullptr) {
    if (!g_app) g_app = this;
}

BOOL CWinApp::TakeAppNameFromResource() {
    CString title;
    if (m_bNameGiven || !vx::win::LoadStringResource(AFX_IDS_APP_TITLE, title) || title.IsEmpty()) return FALSE;
    m_pszAppName = title;
    return TRUE;
}

CWinApp::~CWinApp() {
    while (m_waitCount > 0) EndWaitCursor();
    if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() {
    // A start that took its main window down again has nothing to wait for.
    if (!m_pMainWnd) return 0;
    m_bRunning = true;
    const int code = QApplication::exec();
    m_bRunning = false;
    return code;
}

void CWinApp::EndRun(int code) {
    // Not Qt's quit, which first asks every visible top-level window to close and gives
    // up at the first that refuses, leaving the loop running without a main window.
    if (m_bRunning) QCoreApplication::exit(code);
}

void CWinApp::SelectPrinter(const CString& deviceName, const CString& pdfFile) {
    m_bPrinterChosen = true;
    m_strPrinter = deviceName;
    m_strPdfFile = pdfFile;
}

BOOL CWinApp::PreparePrintRun(CPrintInfo* pInfo) {
    CPrintDialog* pd = pInfo->m_pPD.get();
    if (pd->m_pd.nMaxPage < pd->m_pd.nMinPage) pd->m_pd.nMaxPage = pd->m_pd.nMinPage;
    pd->m_pd.nFromPage = pd->m_pd.nMinPage;
    pd->m_pd.nToPage = pd->m_pd.nMaxPage;
    if (!m_bPrinterChosen && pd->GetDefaults()) SelectPrinter(pd->GetDeviceName());
    const bool usable = m_bPrinterChosen && (!m_strPrinter.IsEmpty() || !m_strPdfFile.IsEmpty());
    if (!pInfo->m_bPreview && (!pInfo->m_bDirect || !usable)) {
        pd->SetDeviceName(m_strPrinter);
        pd->SetOutputFile(m_strPdfFile);
        if (pd->DoModal() != IDOK) return FALSE;
        SelectPrinter(pd->GetDeviceName(), pd->GetOutputFile());
    }
    if (pd->HasPrinterDC()) return TRUE;
    vx::win::QtPrintSpooler& spooler = vx::win::ProgramPrintSpooler();
    CString pdfFile = m_strPdfFile;
    if (m_strPrinter.IsEmpty() && pdfFile.IsEmpty()) {
        if (!pInfo->m_bPreview) return FALSE;
        pdfFile = vx::win::FromQString(QDir::tempPath()) + "/vexlor-preview.pdf";
    }
    if (m_strPrinter.IsEmpty()) spooler.SetPdfOutputFile(pdfFile);
    std::unique_ptr<vx::PrinterDevMode> mode = spooler.GetPrinterSetting(m_strPrinter);
    pd->SetDeviceName(m_strPrinter);
    return mode && pd->CreatePrinterDC(*mode);
}

int CWinApp::ExitInstance() {
    if (m_bStdProfileLoaded) SaveStdProfileSettings();
    return 0;
}

// ---- Profile settings ----

namespace {

// The profile key of a section, empty before SetRegistryKey.
CString ProfileSectionKey(const CWinApp& app, LPCTSTR lpszSection) {
    if (app.m_pszRegistryKey.IsEmpty()) return CString();
    CString key = "Software\\" + app.m_pszRegistryKey + "\\" + app.m_pszProfileName;
    if (lpszSection && *lpszSection) key += CString("\\") + lpszSection;
    return key;
}

}  // namespace

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_pszRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszProfileName = m_pszAppName;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    const CString fallback = lpszDefault ? lpszDefault : "";
    const CString key = ProfileSectionKey(*this, lpszSection);
    HKEY h = nullptr;
    if (key.IsEmpty() || vx::reg::OpenKey(HKEY_CURRENT_USER, key, &h) != ERROR_SUCCESS) return fallback;
    CString text;
    const LONG rc = vx::reg::QueryString(h, lpszEntry, text);
    vx::reg::CloseKey(h);
    return rc == ERROR_SUCCESS ? text : fallback;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    const CString key = ProfileSectionKey(*this, lpszSection);
    HKEY h = nullptr;
    if (key.IsEmpty() || vx::reg::OpenKey(HKEY_CURRENT_USER, key, &h) != ERROR_SUCCESS) return static_cast<UINT>(nDefault);
    DWORD value = 0;
    const LONG rc = vx::reg::QueryDword(h, lpszEntry, value);
    vx::reg::CloseKey(h);
    return rc == ERROR_SUCCESS ? static_cast<UINT>(value) : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    const CString key = ProfileSectionKey(*this, lpszSection);
    if (key.IsEmpty()) return FALSE;
    if (!lpszEntry) return vx::reg::DeleteTree(HKEY_CURRENT_USER, key) == ERROR_SUCCESS;
    HKEY h = nullptr;
    if (!lpszValue) {
        if (vx::reg::OpenKey(HKEY_CURRENT_USER, key, &h) != ERROR_SUCCESS) return TRUE;
        vx::reg::DeleteValue(h, lpszEntry);
        vx::reg::CloseKey(h);
        return TRUE;
    }
    if (vx::reg::CreateKey(HKEY_CURRENT_USER, key, &h) != ERROR_SUCCESS) return FALSE;
    const LONG rc = vx::reg::SetString(h, lpszEntry, lpszValue);
    vx::reg::CloseKey(h);
    return rc == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    const CString key = ProfileSectionKey(*this, lpszSection);
    HKEY h = nullptr;
    if (key.IsEmpty() || !lpszEntry || vx::reg::CreateKey(HKEY_CURRENT_USER, key, &h) != ERROR_SUCCESS) return FALSE;
    const LONG rc = vx::reg::SetDword(h, lpszEntry, static_cast<DWORD>(nValue));
    vx::reg::CloseKey(h);
    return rc == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    m_bStdProfileLoaded = true;
    m_pRecentFileList.reset();
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(kFirstRecentFileCommand, kRecentFileSection,
                                                              kRecentFileEntry, static_cast<int>(nMaxMRU));
        m_pRecentFileList->ReadList(*this);
    }
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList(*this);
    if (m_nNumPreviewPages != 0) WriteProfileInt(kSettingsSection, kPreviewPagesEntry, static_cast<int>(m_nNumPreviewPages));
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    const std::vector<std::string>& args = vx::win::GetCommandLineArguments();
    for (size_t i = 0; i < args.size(); ++i) {
        const CString arg = vx::FromNativePath(args[i]);
        CString param;
        const BOOL flag = CCommandLineInfo::IsFlag(arg, param);
        rCmdInfo.ParseParam(param, flag, i + 1 == args.size());
    }
}

void vx::win::SetCommandLineArguments(const std::vector<std::string>& arguments) { g_arguments = arguments; }

const std::vector<std::string>& vx::win::GetCommandLineArguments() { return g_arguments; }

BOOL CWinApp::OnIdle(LONG) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) frame->OnIdleUpdateCmdUI();
    return FALSE;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return vx::win::LoadIconResource(nIDResource); }

void CWinApp::BeginWaitCursor() {
    ++m_waitCount;
    QApplication::setOverrideCursor(vx::win::PlainWaitCursor());
}

void CWinApp::EndWaitCursor() {
    if (m_waitCount <= 0) return;
    --m_waitCount;
    QApplication::restoreOverrideCursor();
}

void CWinApp::RestoreWaitCursor() {
    if (m_waitCount > 0) QApplication::changeOverrideCursor(vx::win::PlainWaitCursor());
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    m_lastHelpData = dwData;
    m_lastHelpCommand = nCmd;
    // The keyword's text outlives the caller's string only as a copy.
    if (nCmd == HELP_KEY && dwData) m_strLastHelpKey = reinterpret_cast<const char*>(dwData);
}

CWinApp* AfxGetApp() {
    if (g_app) return g_app;
    static CWinApp standIn;
    // The stand-in serves only until an application object is made: it must not
    // take the place that object's constructor claims.
    if (g_app == &standIn) g_app = nullptr;
    return &standIn;
}

CWnd* AfxGetMainWnd() { return AfxGetApp()->m_pMainWnd; }

int AfxWinMain(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // The fonts are read beside the start's first windows, which have no text.
    const FontDatabaseLoader fontDatabase;
    // The heap the start fills up to its log-in dialog (some 3 MB) is mapped beside it;
    // after the Qt application, whose loading of libraries would wait for the mapping.
    const vx::CHeapPagesAhead startHeap(kStartHeapBytes);
    // Qt adopts the user's locale; number texts in files, SQL and formulas must
    // keep the decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    vx::win::InstallLogicLayerPorts();
    vx::win::InstallQtTranslations();
    vx::win::InstallDefaultGuiFont();
    vx::win::InstallProgramStyle();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    vx::win::SetCommandLineArguments(arguments);
    CWinApp* app = AfxGetApp();
    int code = 0;
    // An exception leaving the start is reported, and the start has failed.
    BOOL started = FALSE;
    {
        const StartThreadPoolLimit poolLimit;
        vx::win::RunHandlerGuarded([&] { started = app->InitInstance(); });
    }
    if (started) {
        code = app->Run();
    } else if (CWnd* main = app->m_pMainWnd) {
        // A start that failed after the main window was made leaves it behind.
        main->DestroyWindow();
        app->m_pMainWnd = nullptr;
    }
    // The windows taken down on the way here (the main frame and the document windows
    // it held, at the end of the loop) are deleted before the program's own end.
    vx::win::DeleteQueuedObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int exitCode = app->ExitInstance();
    // And what the end itself took down (a window of a message it showed).
    vx::win::DeleteQueuedObjects();
    return code ? code : exitCode;
}

namespace {

// Marks that a message was handled since the last idle time: input, activation,
// a timer of the program, a posted message (as the platform resets its idle state
// on every message but painting).
class IdleWatcher : public QObject {
public:
    bool pending = true;
    bool running = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick: case QEvent::MouseMove:
        case QEvent::Wheel: case QEvent::FocusIn: case QEvent::WindowActivate: case QEvent::Close:
        case QEvent::MetaCall: case QEvent::InputMethod:
            pending = true;
            break;
        case QEvent::Timer:
            if (qobject_cast<QTimer*>(watched)) pending = true;
            break;
        default:
            break;
        }
        return false;
    }
    void Idle() {
        if (!pending || running || vx::win::InExposeWait()) return;
        pending = false;
        running = true;
        if (CWinApp* app = AfxGetApp()) vx::win::RunSignalHandler([app] { app->OnIdle(0); });
        running = false;
    }
};

}  // namespace

void vx::win::InstallIdleProcessing() {
    static IdleWatcher* watcher = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (watcher || !app) return;
    watcher = new IdleWatcher;
    watcher->setParent(app);
    app->installEventFilter(watcher);
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, watcher, [] { watcher->Idle(); });
}

bool vx::win::InstallQtTranslations() {
    static QTranslator* translator = nullptr;
    if (translator) return true;
    // What Qt writes by its default locale (a file type's name, a calendar's months) is in
    // Chinese too, whatever the desktop's language.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void vx::win::InstallDefaultGuiFont() {
    QApplication::setFont(CDC::MakeQFont(CFont::GetDefaultGuiFont()->LogFont()));
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
