#pragma once
// The small frame window in which a control bar floats. It holds one floating
// dock bar; resizing the frame resizes the bar through its dynamic layout.

#include "platform/win/DockBar.h"

class CMiniDockFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    // A tool window owned by the frame, captioned with the bar's text.
    BOOL Create(CFrameWnd* pParent, DWORD dwBarStyle);
    // Fits the frame around the floating bar.
    void RecalcLayout(BOOL bNotify = TRUE);
    void OnSize(UINT nType, int cx, int cy) override;
    // The close box hides the bar instead.
    void OnClose() override;

    CDockBar m_wndDockBar{TRUE};
    CFrameWnd* m_pDockSite = nullptr;

private:
    bool m_inLayout = false;
};
