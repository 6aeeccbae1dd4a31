#pragma once
// CSplashDlg: the picture the program shows while it starts. A modeless,
// borderless dialog (template 805) whose one control, the picture 1001, shows
// bitmap 404; when it initialises it takes the picture's size and centres
// itself on the screen. The start-up dismisses it once the main window shows.

#include "platform/win/Dialog.h"

class CSplashDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 805;
    static constexpr int kPictureId = 1001;

    CSplashDlg();
    ~CSplashDlg() override;

    // Creates and shows the window, painted before the start goes on.
    BOOL Create(CWnd* pParentWnd = nullptr);
    // Takes the picture off the screen without waiting for the display server,
    // and destroys the window when the program next waits for input.
    void Dismiss();

protected:
    BOOL OnInitDialog() override;
};
