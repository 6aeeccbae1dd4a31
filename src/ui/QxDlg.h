#pragma once
// The base of every dialog of the program: the program icon, an optional
// background picture per dialog template (which the user can change), controls
// drawn over it, Enter moving to the next control, a context menu that
// subclasses extend, and an OK protocol with the CanCloseOK hook.

#include "platform/win/Brush.h"
#include "platform/win/Dialog.h"
#include "ui/QxPicture.h"

class CMenu;

class CQxDlg : public CDialog {
    DECLARE_DYNCREATE(CQxDlg)

public:
    // Command id that Enter sends (the default id that no control carries).
    static constexpr UINT kEnterCommand = 3;

    // For dynamic creation: no template yet (Create or DoModal need one).
    CQxDlg();
    CQxDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr, UINT nIconID = 128);
    ~CQxDlg() override;

    // Keeps the picture mode and loads the file; does not repaint.
    BOOL LoadBackground(LPCTSTR lpszPath, int nPictureMode);

    // The dialog's picture file: "<program>_Dlg<id>.bmp", else the shared
    // "<program>_Dlg.bmp", beside the program; empty when neither exists.
    static CString FindBackgroundFile(UINT nIDTemplate);
    // The dialog's own picture file, existing or not; empty when the program path is too short.
    static CString OwnBackgroundFile(UINT nIDTemplate);

    // The calculator is a later dialog of the program: it installs its runner here.
    using CalculatorRunner = void (*)(CWnd* pParent);
    static void SetCalculatorRunner(CalculatorRunner runner);

    const CQxPicture& GetBackground() const { return m_picture; }
    int GetPictureMode() const { return m_nPictureMode; }
    HICON GetDialogIcon() const { return m_hIcon; }

    // 1 after construction; while set, Enter moves to the next control.
    BOOL m_bEnterMovesFocus = TRUE;

protected:
    virtual BOOL CanCloseOK();
    virtual void AddContextMenuItems(CMenu* pMenu);
    virtual BOOL IsContextCommandEnabled(UINT nID);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnEnterKey();
    void OnCalculator();
    void OnChangeBackground();
    void OnHelpFinder();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    CBrush* OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnDestroy() override;
    void OnPaint() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIconID;
    HICON m_hIcon = nullptr;
    CQxPicture m_picture;
    int m_nPictureMode = 0;
    CBrush m_transparentBrush;
    CBrush* m_pControlBrush = nullptr;

    DECLARE_MESSAGE_MAP()
};
