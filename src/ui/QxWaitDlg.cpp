#include "ui/QxWaitDlg.h"

#include <QWidget>

#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

CQxWaitDlg::CQxWaitDlg() {
    vxres::InstallResources();
    if (m_dlg.Create(vxres::IDD_WAIT, nullptr)) {
        // A borderless notice that takes no input: mapped and taken away by the
        // display server at once, without a round to the window manager, which
        // has nothing to decorate, place or focus here.
        if (QWidget* w = m_dlg.GetWidget()) w->setWindowFlag(Qt::X11BypassWindowManagerHint);
        m_dlg.CenterWindow();
        m_dlg.ShowWindow(SW_SHOW);
        m_dlg.UpdateWindow();
    }
}

CQxWaitDlg::~CQxWaitDlg() { m_dlg.DestroyWindow(); }

void CQxWaitDlg::ShowAgain() {
    m_dlg.ShowWindow(SW_SHOW);
    m_dlg.UpdateWindow();
}

void CQxWaitDlg::Hide() { m_dlg.ShowWindow(SW_HIDE); }
