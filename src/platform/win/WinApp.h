#pragma once
// The application object: name, main window, event loop, idle time, wait cursor,
// icons and help. Idle time comes when the event loop is about to wait after a
// message (input, a timer, a posted message), never after painting alone.

#include "platform/base/String.h"
#include "platform/win/CmdTarget.h"
#include "platform/win/WinDefs.h"

class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    CString m_pszAppName;        // caption of message boxes
    CWnd* m_pMainWnd = nullptr;  // the main window, or none

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // Idle time: called when the event loop has nothing left to do after a message
    // (input, a timer, a posted message). The default updates the main frame's
    // control bars through ON_UPDATE_COMMAND_UI; returns whether more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    // The event loop; returns the exit code.
    virtual int Run();

    CWnd* GetMainWnd() const { return m_pMainWnd; }
    HICON LoadIcon(UINT nIDResource) const;
    // A counted wait cursor for the whole application.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
    int WaitCursorCount() const { return m_waitCount; }

    // Help has no help file here: the request is kept (and shown to nobody).
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    DWORD_PTR m_lastHelpData = 0;
    UINT m_lastHelpCommand = 0;

private:
    int m_waitCount = 0;
};

// The application object: the one created by the program, else a plain stand-in.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Creates the Qt application, runs InitInstance, the event loop and ExitInstance.
int AfxWinMain(int argc, char** argv);

namespace vx::win {
// Loads Qt's own Simplified Chinese texts, so that the windows Qt draws (message
// box buttons, the file dialog) speak the program's language. Once; false when
// the translation files are not installed.
bool InstallQtTranslations();
// Calls the application's OnIdle whenever the event loop is about to wait after a
// message was handled. Once; installed with the logic layers' ports.
void InstallIdleProcessing();
}  // namespace vx::win
