/*
 * Answers right and window questions through the application object, with FALSE while none exists.
 */
#include "app/Rights.h"

#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "platform/win/MDIFrameWnd.h"

BOOL HasRight(const CString& code) {
    CQxWinApp* app = GetTheApp();
    return app && app->HasRight(code);
}

CString ModuleRightCode(int nModule, const CString& item) {
    // Adding 100 pads the module number to two digits: module 2 and item "05" give "10205", cut to
    // "0205".
    return FormatString("%d%s", nModule + 100, item.GetString()).Right(4);
}

BOOL HasModuleRight(int nModule, const CString& item) { return HasRight(ModuleRightCode(nModule, item)); }

BOOL HasActiveChild() {
    CQxWinApp* app = GetTheApp();
    // A main window of another class gives null here, hence FALSE.
    auto* frame = app ? dynamic_cast<CMDIFrameWnd*>(app->GetMainWnd()) : nullptr;
    return frame && frame->MDIGetActive() != nullptr;
}
