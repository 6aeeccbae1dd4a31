#pragma once
// A document window of an MDI frame: a sub-window of the frame's MDI client
// that holds one view. Commands go to its view and document, then itself;
// the main frame and the application come after it. While it is the active
// child, the main frame's menu bar is its template's shared menu.

#include "platform/win/FrameWnd.h"

class CMDIFrameWnd;
class CMenu;
class QObject;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Makes the sub-window in the MDI client of pParentWnd (else of the application's main window).
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                   CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    // The main frame's menu bar goes back to what the remaining children or its own menu say.
    BOOL DestroyWindow() override;

    // Shows the child and makes it the active one of the MDI client.
    void ActivateFrame(int nCmdShow = -1) override;
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    BOOL IsMaximized() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL HasCommandHandler(UINT nID) const override;

protected:
    BOOL CreateFrameWidget(DWORD dwStyle, CWnd* pParentWnd, UINT nIDResource) override;
    void PlaceClient(CWnd* pClient) override;

    CMDIFrameWnd* m_pMDIFrame = nullptr;
    QObject* m_closeFilter = nullptr;

public:
    // The shared menu of the template that made the frame (owned by the template), or null.
    CMenu* m_pMenuShared = nullptr;
};
