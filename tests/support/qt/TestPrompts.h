#pragma once
// A prompt hook for tests: answers message boxes, file and folder dialogs,
// popup menus and modal dialogs from queues, and records what was asked.
// Installed for the life of the object.

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/win/Prompts.h"

class CDialog;
class CMenu;

namespace vxtest {

struct AskedMessage {
    CString text;
    CString caption;
    UINT type = 0;
};

struct ShellRequest {
    CString verb, file, parameters, directory;
};

struct MenuItemSeen {
    UINT id = 0;  // 0 for a separator, (UINT)-1 for a sub-menu
    CString text;
    bool grayed = false;
    bool checked = false;
};

// A running customised file dialog as a test sees it: the file-name field, the
// chosen type, the default extension and whether OK is enabled. ChooseType
// picks a type the way the user does (the dialog is told of the change).
class FakeFileDialog : public vx::win::FileDialogLive {
public:
    CString fileNameText;
    int filterIndex = 1;
    CString defExt;
    bool okEnabled = true;
    // The dialog's check box (when it has one), as the user leaves it.
    CString checkText;
    BOOL checked = FALSE;
    vx::win::FileDialogEvents* events = nullptr;

    void ChooseType(int index) {
        filterIndex = index;
        if (events) events->OnFileDialogTypeChange(*this);
    }
    CString GetFileNameText() override { return fileNameText; }
    void SetFileNameText(const CString& text) override { fileNameText = text; }
    int GetFilterIndex() override { return filterIndex; }
    void SetFilterIndex(int index) override { filterIndex = index; }
    void SetDefExt(const CString& ext) override { defExt = ext; }
    void EnableOk(BOOL enable) override { okEnabled = enable != FALSE; }
};

class TestPrompts : public vx::win::PromptHook {
public:
    TestPrompts();
    ~TestPrompts() override;

    // Whether a modal driver is working its dialog (which it then ends itself);
    // the watchdog leaves that dialog alone while the work processes events.
    static bool IsDriving() { return s_driving > 0; }
    // Held by a test while it drives a window itself (a Qt dialog it waits for and then
    // ends): the watchdog leaves modal windows alone for as long as one is held.
    struct Driving {
        Driving() { ++s_driving; }
        ~Driving() { --s_driving; }
        Driving(const Driving&) = delete;
        Driving& operator=(const Driving&) = delete;
    };

    // ---- answers (taken in order; defaults when a queue is empty) ----
    // Message boxes: default the first button (IDOK, IDYES, IDABORT, IDRETRY).
    std::deque<int> messageAnswers;
    // File dialogs: a path, or nullopt for cancel; default cancel. In a dialog
    // that takes several files, paths separated by "\n" are chosen together.
    std::deque<std::optional<CString>> fileAnswers;
    // Customised file dialogs: each driver works the running dialog after it was
    // initialised, before the answer of fileAnswers is taken (an empty answer then
    // takes the file-name field as the chosen path).
    std::deque<std::function<void(FakeFileDialog&)>> fileDrivers;
    // The state of the last customised file dialog when it closed.
    FakeFileDialog lastFileDialog;
    // Folder choosers: default cancel.
    std::deque<std::optional<CString>> folderAnswers;
    // Modal dialogs: each driver gets the built, initialised, shown dialog and works
    // it through its operations; it must end it (EndDialog, OK, Cancel). Without a
    // driver the dialog is recorded and cancelled.
    std::deque<std::function<void(CDialog&)>> modalDrivers;
    // Popup menus: the command chosen from the items seen; default none.
    std::deque<std::function<UINT(const std::vector<MenuItemSeen>&)>> menuChoices;
    // Print dialogs: each answer fills the request (printer, PDF file, pages) and returns
    // TRUE for OK, FALSE for cancel; default cancel.
    std::deque<std::function<BOOL(vx::win::PrintDialogRequest&)>> printAnswers;
    // Colour dialogs: each answer changes the colour and returns TRUE for OK, FALSE for cancel; default cancel.
    std::deque<std::function<BOOL(COLORREF&)>> colorAnswers;
    // Font dialogs: each answer changes the font and colour and returns TRUE for OK; default cancel.
    std::deque<std::function<BOOL(LOGFONT&, COLORREF&)>> fontAnswers;
    // Shell opens: the result (above 32 succeeds); default success. Nothing is started.
    std::deque<INT_PTR> shellAnswers;

    // ---- what was asked ----
    std::vector<AskedMessage> messages;
    std::vector<vx::win::FileDialogRequest> fileRequests;
    std::vector<CString> folderRequests;
    std::vector<UINT> modalTemplates;
    std::vector<std::vector<MenuItemSeen>> menus;
    std::vector<CPoint> menuPoints;  // screen points the menus were shown at
    std::vector<ShellRequest> shellRequests;
    std::vector<vx::win::PrintDialogRequest> printRequests;  // as asked, before the answer
    std::vector<COLORREF> colorRequests;                     // the colour each colour dialog opened on
    struct FontRequest {
        LOGFONT font;
        COLORREF color = 0;
        DWORD flags = 0;
    };
    std::vector<FontRequest> fontRequests;  // as asked, before the answer

    int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) override;
    BOOL FileDialog(CWnd* owner, vx::win::FileDialogRequest& request) override;
    BOOL ChooseFolder(CWnd* owner, const CString& title, CString& folder) override;
    BOOL ChooseColor(CWnd* owner, COLORREF& color) override;
    BOOL ChooseFont(CWnd* owner, LOGFONT& font, COLORREF& color, DWORD flags) override;
    BOOL PrintDialog(CWnd* owner, vx::win::PrintDialogRequest& request) override;
    INT_PTR RunModal(CDialog& dialog, const std::function<INT_PTR()>& run) override;
    UINT TrackPopupMenu(CMenu& menu, UINT flags, CPoint point, CWnd* owner) override;
    INT_PTR ShellExecute(CWnd* owner, const CString& verb, const CString& file, const CString& parameters,
                         const CString& directory, int show) override;

private:
    vx::win::PromptHook* m_previous;
    static inline int s_driving = 0;
};

}  // namespace vxtest
