#include "app/SplashDlg.h"

#include <QPointer>
#include <QWidget>

#include "platform/win/WndBridge.h"
#include "res/ProgramResources.h"

CSplashDlg::CSplashDlg() : CDialog(kTemplateId, nullptr) {}

CSplashDlg::~CSplashDlg() = default;

BOOL CSplashDlg::Create(CWnd* pParentWnd) {
    vxres::InstallResources();
    if (!CDialog::Create(kTemplateId, pParentWnd)) return FALSE;
    ShowWindow(SW_SHOW);
    // Painted as it is first exposed, which the wait lets in; a second painting
    // would only wait for the display server to take in the first picture.
    vx::win::WaitUntilExposed(GetWidget());
    return TRUE;
}

// The display server handles requests in order: it takes the picture away after
// what was asked before. Destroying the window now would wait until it has (the
// server lets go of the picture's memory), while the start could go on meanwhile.
void CSplashDlg::Dismiss() {
    QWidget* w = GetWidget();
    if (!w) return;
    w->hide();
    vx::win::PostToProgram(w, [w = QPointer<QWidget>(w)] {
        if (CWnd* wnd = w ? CWnd::FromWidget(w) : nullptr) wnd->DestroyWindow();
    });
}

BOOL CSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A picture without a frame, which no window manager decorates, places or stacks:
    // it is mapped and taken away by the display server at once, without waiting for
    // the window manager to handle it.
    if (QWidget* w = GetWidget()) w->setWindowFlag(Qt::X11BypassWindowManagerHint);
    if (CWnd* picture = GetDlgItem(kPictureId)) {
        CRect rect;
        picture->GetWindowRect(&rect);
        MoveWindow(0, 0, rect.Width(), rect.Height(), FALSE);
        picture->MoveWindow(0, 0, rect.Width(), rect.Height(), FALSE);
    }
    CenterWindow();
    return TRUE;
}
