#pragma once
// Every modal prompt of the program goes through one replaceable hook: message
// boxes, open and save dialogs, the folder, colour, font and print dialogs,
// popup menus and the modal run of any dialog. The default hook shows the real
// Qt windows; tests install their own to answer and to read back what was asked.
//
// While a prompt's window is up (any but a popup menu), the program's windows that
// stand above every other window (they bypass the window manager: the wait box, the
// start picture) are off the screen, so that no message, question or dialog is shown
// under them; those still there when it ends (the work goes on) are shown and drawn
// again. This holds whichever hook is in force: GetPromptHook answers a hook that
// does it around the one installed.

#include <functional>
#include <utility>

#include <QString>

#include "platform/base/Gdi.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"
#include "platform/win/Geometry.h"
#include "platform/win/WinDefs.h"

class CWnd;
class CMenu;
class QWidget;
class CDialog;

namespace vx::win {

// A customised file dialog's hold on the dialog while it runs: the file-name
// field, the chosen file type (1-based filter index), the default extension and
// the OK button.
class FileDialogLive {
public:
    virtual ~FileDialogLive() = default;
    virtual CString GetFileNameText() = 0;
    virtual void SetFileNameText(const CString& text) = 0;
    virtual int GetFilterIndex() = 0;
    virtual void SetFilterIndex(int index) = 0;
    virtual void SetDefExt(const CString& ext) = 0;
    virtual void EnableOk(BOOL enable) = 0;
};

// Notifications of a customised file dialog: the dialog is set up and shown
// (initialised), and the user chose another file type.
class FileDialogEvents {
public:
    virtual ~FileDialogEvents() = default;
    virtual void OnFileDialogInitDone(FileDialogLive& live) = 0;
    virtual void OnFileDialogTypeChange(FileDialogLive& live) = 0;
};

// An open or save dialog. The filter is "desc|pattern|desc|pattern||" (GBK).
struct FileDialogRequest {
    BOOL open = TRUE;
    CString defExt;
    CString fileName;  // initial file name or path
    CString filter;
    CString title;      // caption, empty for the standard one
    CString okText;     // text of the OK button, empty for the standard one
    CString initialDir;
    DWORD flags = 0;
    int filterIndex = 1;  // 1-based
    // Notified while the dialog runs; null for a plain dialog.
    FileDialogEvents* events = nullptr;
    // A check box below the names (shown when checkText is not empty): its
    // state as the dialog opens, and as the user left it when a name was chosen.
    CString checkText;
    BOOL checked = FALSE;
    // Answer: the chosen path and the filter chosen; with OFN_ALLOWMULTISELECT
    // every chosen path (the first is `path` too).
    CString path;
    CStringArray paths;
};

struct PrintDialogRequest {
    // The print set-up: the printer is chosen for later prints and nothing is printed
    // (titled "打印设置", confirmed by "确定", no pages or copies offered).
    BOOL setupOnly = FALSE;
    int fromPage = 1;
    int toPage = 1;
    int minPage = 1;
    int maxPage = 1;
    BOOL printToFile = FALSE;
    // The printer the dialog opens on, and its answer: the printer name, empty for the
    // PDF printer writing outputFile. A set-up opens on the PDF printer for the empty
    // name; a print with neither name nor file opens on the desktop's default printer.
    CString printerName;
    CString outputFile;
};

class PromptHook {
public:
    virtual ~PromptHook() = default;
    // Returns IDOK, IDCANCEL, IDYES, IDNO ...
    virtual int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) = 0;
    // TRUE when a file was chosen (request.path).
    virtual BOOL FileDialog(CWnd* owner, FileDialogRequest& request) = 0;
    // TRUE when a folder was chosen (folder in and out).
    virtual BOOL ChooseFolder(CWnd* owner, const CString& title, CString& folder) = 0;
    // TRUE when a colour was chosen (colour in and out).
    virtual BOOL ChooseColor(CWnd* owner, COLORREF& color) = 0;
    // TRUE when a font was chosen (font and colour in and out); flags are the
    // font dialog's CF_ flags (CF_EFFECTS offers underline, strikeout and colour).
    virtual BOOL ChooseFont(CWnd* owner, LOGFONT& font, COLORREF& color, DWORD flags) = 0;
    virtual BOOL PrintDialog(CWnd* owner, PrintDialogRequest& request) = 0;
    // Runs a dialog that is built and initialised; `run` runs its own modal loop.
    virtual INT_PTR RunModal(CDialog& dialog, const std::function<INT_PTR()>& run) = 0;
    // Shows a popup menu; returns the chosen command id, 0 for none.
    virtual UINT TrackPopupMenu(CMenu& menu, UINT flags, CPoint point, CWnd* owner) = 0;
    // Opens a file or folder with the desktop's program for it, or starts a program
    // with its parameter text as one argument (ShellExecute in Shell.h).
    virtual INT_PTR ShellExecute(CWnd* owner, const CString& verb, const CString& file, const CString& parameters,
                                 const CString& directory, int show) = 0;
};

// The hook in force (the Qt one unless a test replaced it), with the windows above all
// stepping aside around its prompts.
PromptHook& GetPromptHook();
// Installs a hook (null: the Qt one again); returns the previous one.
PromptHook* SetPromptHook(PromptHook* hook);
// The hook that shows the real Qt windows.
PromptHook& QtPromptHook();
// The window that a modal dialog or message box without a parent belongs to: the
// modal window in front (a dialog opened from a dialog), else the main window.
QWidget* ModalOwnerWidget();
// The name filters of Qt's file dialog for a filter "desc|pattern|...||" (GBK).
QString QtFileFilter(const CString& filter);

// Connects the ports of the Qt-free layers to this layer: their message boxes go
// to AfxMessageBox (and so through the prompt hook), their system colours to
// GetSysColor, their clipboard to the clipboard here, their print spooler to Qt's
// print support (QtPrintSpooler.h). Called at start-up and when the first window is made; idempotent.
void InstallLogicLayerPorts();

// Called inside a catch block at the edge between the event loop and the program's
// handlers: reports the exception being handled as the platform does (a message box
// with its text, the exclamation icon), so that the program goes on running.
void ReportHandlerException();

// Runs a message, command or timer handler; an exception leaving it is reported
// (ReportHandlerException) and stops there. False when one was reported.
template <class F>
bool RunHandlerGuarded(F&& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        ReportHandlerException();
        return false;
    }
}

// Marks a handler called from the event loop while it runs (a window's own event, a
// signal of a menu, a control or a scroll bar, a timer, a posted call). Such a handler
// may destroy the very object whose event or signal it answers (a menu command that
// closes the main window with its menu bar): the widget of a window destroyed meanwhile
// is hidden at once and deleted from the event loop once no handler runs any more, after
// Qt is done with every event and signal that led to one (Lifetime.h). Scopes nest.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};
// Whether a handler called from the event loop is running.
bool InEventHandler();

// Runs a handler connected to a Qt signal: inside a HandlerScope, with an exception
// leaving it reported (RunHandlerGuarded). Every signal of a Qt object that reaches
// the program's handlers goes through here.
template <class F>
bool RunSignalHandler(F&& handler) {
    HandlerScope scope;
    return RunHandlerGuarded(std::forward<F>(handler));
}

}  // namespace vx::win

// The message box of the program: caption is the application's name.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));
