#pragma once
// The base of the small record-editing dialogs: the dialog reappears where the
// user last left it. Its screen position is remembered per template id in the
// application's window position store when it is confirmed (and, unless the
// subclass says otherwise, when it is cancelled). While nothing is remembered the
// dialog opens centred over its owner, as every dialog does (never in a corner of
// the owner or of the screen).

#include "ui/QxDlg.h"

class CQxEditDlg : public CQxDlg {
public:
    CQxEditDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr, UINT nIconID = 128);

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
