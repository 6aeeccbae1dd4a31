#include "platform/win/WinApp.h"

#include <QApplication>
#include <QCursor>

#include <clocale>

#include "platform/win/Prompts.h"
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
    CWinApp* app = AfxGetApp();
    int code = 0;
    if (app->InitInstance()) code = app->Run();
    int exitCode = app->ExitInstance();
    return code ? code : exitCode;
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
