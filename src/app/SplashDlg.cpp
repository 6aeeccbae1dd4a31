#include "app/SplashDlg.h"

#include "res/ProgramResources.h"

CSplashDlg::CSplashDlg() : CDialog(kTemplateId, nullptr) {}

CSplashDlg::~CSplashDlg() = default;

BOOL CSplashDlg::Create(CWnd* pParentWnd) {
    vxres::InstallResources();
    if (!CDialog::Create(kTemplateId, pParentWnd)) return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

BOOL CSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* picture = GetDlgItem(kPictureId)) {
        CRect rect;
        picture->GetWindowRect(&rect);
        MoveWindow(0, 0, rect.Width(), rect.Height(), FALSE);
        picture->MoveWindow(0, 0, rect.Width(), rect.Height(), FALSE);
    }
    CenterWindow();
    return TRUE;
}
