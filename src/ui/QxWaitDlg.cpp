#include "ui/QxWaitDlg.h"

#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

CQxWaitDlg::CQxWaitDlg() {
    vxres::InstallResources();
    if (m_dlg.Create(vxres::IDD_WAIT, nullptr)) {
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
