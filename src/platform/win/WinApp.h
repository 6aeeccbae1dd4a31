#pragma once
// The application object: name, main window, event loop, idle time, wait cursor,
// icons, help, profile settings with the recent-file list, and the command line.
// Idle time comes when the event loop is about to wait after a
// message (input, a timer, a posted message), never after painting alone.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/String.h"
#include "platform/win/CmdTarget.h"
#include "platform/win/WinDefs.h"

class CCommandLineInfo;
class CPrintInfo;
class CRecentFileList;
class CWnd;

// The string resource of the application's title.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    CString m_pszAppName;        // caption of message boxes and of the main window
    // An application made without a name takes the text of string resource
    // AFX_IDS_APP_TITLE as its name, once the resources exist; FALSE when it
    // was given a name or there is no such string (the name stays "Vexlor").
    BOOL TakeAppNameFromResource();
    CWnd* m_pMainWnd = nullptr;  // the main window, or none

    virtual BOOL InitInstance() { return TRUE; }
    // Writes the standard profile settings back when they were loaded; the exit code (0).
    virtual int ExitInstance();
    // Idle time: called when the event loop has nothing left to do after a message
    // (input, a timer, a posted message). The default updates the main frame's
    // control bars through ON_UPDATE_COMMAND_UI; returns whether more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    // The event loop; returns the exit code. It ends with the main window (EndRun),
    // whatever other top-level windows are still up, and does not start without one.
    virtual int Run();
    // Ends the event loop that Run runs, with the code; nothing while it does not run.
    // Other top-level windows are not asked to close first: a window that refuses
    // (a floating bar's frame hides its bar instead) cannot keep the program running
    // without its main window.
    void EndRun(int code = 0);

    CWnd* GetMainWnd() const { return m_pMainWnd; }
    HICON LoadIcon(UINT nIDResource) const;
    // A counted wait cursor for the whole application.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
    int WaitCursorCount() const { return m_waitCount; }

    // Profile settings (the registry store, current user). After SetRegistryKey
    // they live under "Software\<key>\<profile name>\<section>", the profile
    // name being the application's name; before it there is no profile: reads
    // give the defaults and writes fail.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    CString m_pszRegistryKey;
    CString m_pszProfileName;
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    // A null value deletes the entry, a null entry the whole section.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // Reads the recent-file list of nMaxMRU entries (section "Recent File List",
    // "File1" ...; none for 0) and the print preview's page count ("Settings",
    // "PreviewPages", 1 or 2).
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    UINT m_nNumPreviewPages = 0;

    // ---- the printer of print runs ----
    // Makes the device context of a print run (CView::DoPreparePrinting) in the
    // run's print dialog. A direct run takes the application's printer without
    // asking (the print dialog asks when there is none, or only the PDF printer
    // without a file); a preview takes it without asking (the PDF printer then
    // measures on a file nothing is written to); any other run shows the print
    // dialog and keeps its choice. All pages unless the dialog chose others.
    // FALSE when cancelled or when no device context can be made. The
    // program's application puts its own printer here.
    virtual BOOL PreparePrintRun(CPrintInfo* pInfo);
    // Takes a printer for the next runs: a print queue, or the PDF printer (empty
    // name) writing the file.
    void SelectPrinter(const CString& deviceName, const CString& pdfFile = CString());

    // Gives every argument of the command line after the program's name to the
    // command-line object, flags marked (CCommandLineInfo::IsFlag).
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);

    // Help has no help file here: the request is kept (and shown to nobody).
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    DWORD_PTR m_lastHelpData = 0;
    UINT m_lastHelpCommand = 0;
    CString m_strLastHelpKey;  // the keyword of the last keyword request (HELP_KEY)

private:
    bool m_bPrinterChosen = false;
    CString m_strPrinter;
    CString m_strPdfFile;
    int m_waitCount = 0;
    bool m_bNameGiven = false;
    bool m_bStdProfileLoaded = false;
    bool m_bRunning = false;
};

// The application object: the one created by the program, else a plain stand-in.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Creates the Qt application, keeps the program's arguments (those Qt does not
// take for itself), runs InitInstance, the event loop and ExitInstance. When
// InitInstance fails, the main window it left is destroyed and ExitInstance
// still runs; its code is the program's. Every window taken down by then (the
// main frame and the document windows it held) is deleted before ExitInstance.
int AfxWinMain(int argc, char** argv);

namespace vx::win {
// Loads Qt's own Simplified Chinese texts and makes Chinese (China) Qt's default
// locale, so that the windows Qt draws (message box buttons, the file dialog and
// its file types) speak the program's language. Once; false when the translation
// files are not installed.
bool InstallQtTranslations();
// Makes the default GUI font (CFont::GetDefaultGuiFont) the font of every window
// that sets none of its own: menus, bars, views and the dialogs alike, as on the
// desktop the program was made for, where the system's texts are in that face.
void InstallDefaultGuiFont();
// Calls the application's OnIdle whenever the event loop is about to wait after a
// message was handled. Once; installed with the logic layers' ports.
void InstallIdleProcessing();
// The program's arguments after its name (native texts), as ParseCommandLine
// reads them; AfxWinMain sets them, tests set their own.
void SetCommandLineArguments(const std::vector<std::string>& arguments);
const std::vector<std::string>& GetCommandLineArguments();
}  // namespace vx::win
