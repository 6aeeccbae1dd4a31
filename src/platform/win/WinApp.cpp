#include "platform/win/WinApp.h"

#include <QApplication>
#include <QCursor>
#include <QAbstractEventDispatcher>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <clocale>

#include "platform/win/FrameWnd.h"
#include "platform/win/Prompts.h"
#include "platform/win/WndBridge.h"
#include "platform/win/Resources.h"
#include "platform/win/Wnd.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName ? lpszAppName : "Vexlor") {
    if (!g_app) g_app = this;
}

CWinApp::~CWinApp() {
    while (m_waitCount > 0) EndWaitCursor();
    if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() { return QApplication::exec(); }

BOOL CWinApp::OnIdle(LONG) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) frame->OnIdleUpdateCmdUI();
    return FALSE;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return vx::win::LoadIconResource(nIDResource); }

void CWinApp::BeginWaitCursor() {
    ++m_waitCount;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CWinApp::EndWaitCursor() {
    if (m_waitCount <= 0) return;
    --m_waitCount;
    QApplication::restoreOverrideCursor();
}

void CWinApp::RestoreWaitCursor() {
    if (m_waitCount > 0) QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    m_lastHelpData = dwData;
    m_lastHelpCommand = nCmd;
}

CWinApp* AfxGetApp() {
    if (g_app) return g_app;
    static CWinApp standIn;
    return &standIn;
}

CWnd* AfxGetMainWnd() { return AfxGetApp()->m_pMainWnd; }

int AfxWinMain(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Qt adopts the user's locale; number texts in files, SQL and formulas must
    // keep the decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    vx::win::InstallLogicLayerPorts();
    vx::win::InstallQtTranslations();
    CWinApp* app = AfxGetApp();
    int code = 0;
    if (app->InitInstance()) code = app->Run();
    int exitCode = app->ExitInstance();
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
        if (CWinApp* app = AfxGetApp()) vx::win::RunHandlerGuarded([app] { app->OnIdle(0); });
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
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
