/*
 * Stands in for the user while tests run code that opens message boxes, common dialogs, modal
 * dialogs, popup menus or shell commands. Each call is first recorded for the test to inspect,
 * then answered from the front of a queue that the test fills beforehand. An empty queue gives a
 * fixed default, mostly a cancel, so nothing waits for input. The object receives these calls from
 * its construction until its destruction.
 */
#include "support/qt/TestPrompts.h"

#include <gtest/gtest.h>

#include "platform/win/Dialog.h"
#include "platform/win/Menu.h"

namespace vxtest {

// Installing the hook hands back the one it replaces, which the destructor restores. Nested
// instances must therefore end in reverse order of creation.
TestPrompts::TestPrompts() : m_previous(vx::win::SetPromptHook(this)) {}
TestPrompts::~TestPrompts() { vx::win::SetPromptHook(m_previous); }

int TestPrompts::MessageBox(CWnd*, const CString& text, const CString& caption, UINT type) {
    messages.push_back({text, caption, type});
    if (!messageAnswers.empty()) {
        int a = messageAnswers.front();
        messageAnswers.pop_front();
        return a;
    }
    // The mask drops icon and default-button bits: MB_YESNO | MB_ICONQUESTION (0x24) becomes 4,
    // MB_YESNO, and answers IDYES.
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

BOOL TestPrompts::FileDialog(CWnd*, vx::win::FileDialogRequest& request) {
    fileRequests.push_back(request);
    FakeFileDialog fake;
    fake.fileNameText = request.fileName;
    fake.filterIndex = request.filterIndex;
    fake.defExt = request.defExt;
    fake.events = request.events;
    fake.checkText = request.checkText;
    fake.checked = request.checked;
    // A driver is taken only when the request has an events object; otherwise it stays queued for
    // a later file dialog.
    if (request.events) {
        request.events->OnFileDialogInitDone(fake);
        if (!fileDrivers.empty()) {
            auto driver = std::move(fileDrivers.front());
            fileDrivers.pop_front();
            driver(fake);
        }
        request.filterIndex = fake.filterIndex;
        request.defExt = fake.defExt;
    }
    // The copy kept in lastFileDialog outlives this call, so it must not hold the caller's events
    // pointer.
    fake.events = nullptr;
    lastFileDialog = fake;
    // Both an empty queue and an entry without a value cancel the dialog, but only the entry is
    // used up.
    if (fileAnswers.empty() || !fileAnswers.front()) {
        if (!fileAnswers.empty()) fileAnswers.pop_front();
        return FALSE;
    }
    // An empty string accepts the name left in the dialog, including any change by the driver.
    request.path = fileAnswers.front()->IsEmpty() ? fake.fileNameText : *fileAnswers.front();
    fileAnswers.pop_front();
    request.paths.RemoveAll();
    // With multiple selection, "a\nb" is cut at 1, adding "a", then "b" as the uncut rest. Without
    // that flag the whole text is one path.
    for (CString rest = request.path; !rest.IsEmpty();) {
        const int cut = (request.flags & OFN_ALLOWMULTISELECT) ? rest.Find('\n') : -1;
        request.paths.Add(cut < 0 ? rest : rest.Left(cut));
        rest = cut < 0 ? CString() : rest.Mid(cut + 1);
    }
    if (request.paths.GetSize() > 0) request.path = request.paths[0];
    if (!request.checkText.IsEmpty()) request.checked = fake.checked;
    // The record was copied before the answer was known, so the outcome is written into it here.
    fileRequests.back().path = request.path;
    fileRequests.back().filterIndex = request.filterIndex;
    return TRUE;
}

BOOL TestPrompts::ChooseFolder(CWnd*, const CString& title, CString& folder) {
    folderRequests.push_back(title);
    if (folderAnswers.empty() || !folderAnswers.front()) {
        if (!folderAnswers.empty()) folderAnswers.pop_front();
        return FALSE;
    }
    folder = *folderAnswers.front();
    folderAnswers.pop_front();
    return TRUE;
}

BOOL TestPrompts::ChooseColor(CWnd*, COLORREF& color) {
    colorRequests.push_back(color);
    if (colorAnswers.empty()) return FALSE;
    auto answer = std::move(colorAnswers.front());
    colorAnswers.pop_front();
    return answer(color);
}

BOOL TestPrompts::ChooseFont(CWnd*, LOGFONT& font, COLORREF& color, DWORD flags) {
    fontRequests.push_back({font, color, flags});
    if (fontAnswers.empty()) return FALSE;
    auto answer = std::move(fontAnswers.front());
    fontAnswers.pop_front();
    return answer(font, color);
}
BOOL TestPrompts::PrintDialog(CWnd*, vx::win::PrintDialogRequest& request) {
    printRequests.push_back(request);
    if (printAnswers.empty()) return FALSE;
    auto answer = std::move(printAnswers.front());
    printAnswers.pop_front();
    return answer(request);
}

// The loop function passed in is not run: the driver works on the dialog synchronously and must
// end it before returning.
INT_PTR TestPrompts::RunModal(CDialog& dialog, const std::function<INT_PTR()>&) {
    modalTemplates.push_back(dialog.GetTemplateID());
    if (modalDrivers.empty()) {
        dialog.EndDialog(IDCANCEL);
        return dialog.GetModalResult();
    }
    // The driver leaves the queue before it runs, so a dialog opened from inside it takes the next
    // one.
    auto driver = std::move(modalDrivers.front());
    modalDrivers.pop_front();
    Driving driving;
    driver(dialog);
    if (!dialog.IsEnded()) {
        ADD_FAILURE() << "the test left dialog " << dialog.GetTemplateID() << " open";
        dialog.EndDialog(IDABORT);
    }
    return dialog.GetModalResult();
}

INT_PTR TestPrompts::ShellExecute(CWnd*, const CString& verb, const CString& file, const CString& parameters,
                                  const CString& directory, int) {
    shellRequests.push_back({verb, file, parameters, directory});
    // ShellExecute reports success by a value above 32.
    if (shellAnswers.empty()) return 42;
    INT_PTR r = shellAnswers.front();
    shellAnswers.pop_front();
    return r;
}

UINT TestPrompts::TrackPopupMenu(CMenu& menu, UINT, CPoint point, CWnd*) {
    menuPoints.push_back(point);
    std::vector<MenuItemSeen> seen;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        MenuItemSeen s;
        s.id = menu.GetMenuItemID(static_cast<int>(i));
        menu.GetMenuString(i, s.text, MF_BYPOSITION);
        UINT st = menu.GetMenuState(i, MF_BYPOSITION);
        s.grayed = (st & (MF_GRAYED | MF_DISABLED)) != 0;
        s.checked = (st & MF_CHECKED) != 0;
        seen.push_back(s);
    }
    // The snapshot is stored before the choice, so the menu can be checked even when nothing is
    // chosen, which returns 0.
    menus.push_back(seen);
    if (menuChoices.empty()) return 0;
    auto choose = std::move(menuChoices.front());
    menuChoices.pop_front();
    return choose(seen);
}

}  // namespace vxtest
