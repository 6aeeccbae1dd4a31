#pragma once
// The MDI client: the area of an MDI frame that holds the document windows
// (child frames). It takes the MDI requests as messages, as a child frame
// sends them to its parent.

#include "platform/win/Wnd.h"

class CMDIChildWnd;
class QMdiArea;

// wParam: the child frame (CMDIChildWnd*). WM_MDIGETACTIVE answers the active child.
constexpr UINT WM_MDIACTIVATE = 0x0222, WM_MDIRESTORE = 0x0223, WM_MDIMAXIMIZE = 0x0225, WM_MDIGETACTIVE = 0x0229;

class CMDIClientWnd : public CWnd {
    DECLARE_DYNAMIC(CMDIClientWnd)
public:
    // Makes the area inside the frame's widget.
    BOOL CreateClient(CWnd* pFrame);
    QMdiArea* Area() const;
    // The active child frame, or null.
    CMDIChildWnd* GetActiveChild() const;

    CString GetClassName() const override { return "MDIClient"; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
