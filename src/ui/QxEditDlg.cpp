/*
 * Restores the dialog's position when it opens and saves it when it closes, keyed by template id,
 * so dialogs sharing a template share a position. Without a position store both steps are skipped.
 */
#include "ui/QxEditDlg.h"

#include "platform/win/System.h"
#include "ui/WindowPosPort.h"

CQxEditDlg::CQxEditDlg(UINT nIDTemplate, CWnd* pParentWnd, UINT nIconID)
    : CQxDlg(nIDTemplate, pParentWnd, nIconID) {}

void CQxEditDlg::DoDataExchange(CDataExchange* pDX) { CQxDlg::DoDataExchange(pDX); }

BOOL CQxEditDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    const int key = static_cast<int>(m_nIDTemplate);
    if (IWindowPosStore* store = vx::ui::GetWindowPosStore()) store->RestoreWindowPos(key, this);
    // A position remembered on a larger screen must not leave the dialog out of reach.
    CRect work, rect;
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) {
        GetWindowRect(&rect);
        // The top left corner is tested as well as the centre, because the title bar must stay
        // reachable for dragging.
        if (!work.PtInRect(rect.CenterPoint()) || !work.PtInRect(rect.TopLeft())) CenterWindow();
    }
    return TRUE;
}

void CQxEditDlg::RememberPosition() {
    if (IWindowPosStore* store = vx::ui::GetWindowPosStore()) store->SaveWindowPos(static_cast<int>(m_nIDTemplate), this);
}

void CQxEditDlg::OnOK() {
    UpdateData(TRUE);
    // The fields are read first, so the check sees current values; a refusal saves nothing.
    if (!CanCloseOK()) return;
    RememberPosition();
    CDialog::OnOK();
}

void CQxEditDlg::OnCancel() {
    if (m_bSavePosOnCancel) RememberPosition();
    CDialog::OnCancel();
}
