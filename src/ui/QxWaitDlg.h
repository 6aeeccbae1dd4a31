#pragma once
// A picture in a borderless window with the wait cursor, for as long as the
// object lives, while the same thread works. The window bypasses the window
// manager, so it stands above every window: every prompt (a message box, a
// question, a dialog) takes it off the screen while it is up and shows it again
// after (Prompts.h); callers need not hide it themselves.

#include "platform/win/Dialog.h"
#include "platform/win/WaitCursor.h"

class CQxWaitDlg {
public:
    CQxWaitDlg();
    ~CQxWaitDlg();
    CQxWaitDlg(const CQxWaitDlg&) = delete;
    CQxWaitDlg& operator=(const CQxWaitDlg&) = delete;

    // Shows the window again after Hide.
    void ShowAgain();
    // Hides the window and repaints what lay under it.
    void Hide();
    CDialog& GetDialog() { return m_dlg; }

private:
    CWaitCursor m_wait;  // first in, last out
    CDialog m_dlg;
};
