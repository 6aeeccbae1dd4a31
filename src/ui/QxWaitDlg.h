#pragma once
// A picture in a borderless window with the wait cursor, for as long as the
// object lives, while the same thread works.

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
    // Hides the window (before a message box) and repaints what lay under it.
    void Hide();
    CDialog& GetDialog() { return m_dlg; }

private:
    CWaitCursor m_wait;  // first in, last out
    CDialog m_dlg;
};
