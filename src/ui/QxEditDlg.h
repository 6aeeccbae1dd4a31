#pragma once
// The base of the small record-editing dialogs: the dialog reappears where the
// user last left it. Its screen position is remembered per template id in the
// application's window position store when it is confirmed (and, unless the
// subclass says otherwise, when it is cancelled); a subclass may ask for a
// placement relative to the owner window while nothing is remembered yet.

#include "ui/QxDlg.h"

class CQxEditDlg : public CQxDlg {
public:
    CQxEditDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr, UINT nIconID = 128);

    // 0: only a remembered position is restored; 10: else the bottom-right corner inside the
    // owner; 11: else centred below the owner. Set before the window is created.
    int m_nPlaceMode = 0;
    // 1: the position is remembered on cancel too; cleared, only confirmed positions count.
    BOOL m_bSavePosOnCancel = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void RememberPosition();
};
