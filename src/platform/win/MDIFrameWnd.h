#pragma once
// The MDI frame: the main window whose client (an MDI client) holds the
// document windows. Commands go to the active document window first. The
// window commands (new window on the active document, cascade, tile, arrange
// the minimised windows) are the frame's own, enabled while a document
// window is open.
//
//  1. The caption is the frame's title (GetTitle), followed while a document
//     window is active by " - <document title>", or, while that window is
//     maximised, by " - [<its caption>]"; a part whose text is empty is left
//     out with its dash. It follows every activation, maximising, restoring,
//     renaming and closing of a document window, after the change's message.
//  2. The window menu is the popup of the menu bar that holds a window command
//     (ID_WINDOW_NEW .. ID_WINDOW_LAST). As it opens, it ends with a separator
//     and one item per shown document window in the order they were made,
//     "&1 <caption>" .. "&9 <caption>" and then unnumbered, the active one
//     checked; nothing is added while there is none. Choosing an item (command
//     ID_FIRST_MDICHILD + its place) activates that window, restoring it when
//     it is minimised.

#include <vector>

#include "platform/win/FrameWnd.h"
#include "platform/win/MDIClientWnd.h"

class CMDIChildWnd;

// The window commands' range, and the commands of the window menu's document list.
constexpr UINT ID_WINDOW_LAST = 0xE13F;
constexpr UINT ID_FIRST_MDICHILD = 0xFF00, ID_LAST_MDICHILD = 0xFFFF;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    BOOL OnCreateClient(CCreateContext* pContext) override;
    // The child frames go first, each as its own DestroyWindow says.
    BOOL DestroyWindow() override;
    // Closing the main window ends the program: every open document is asked about
    // its changes first (a cancel keeps the program as it is), then closed.
    void OnClose() override;

    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    CFrameWnd* GetActiveFrame() override;
    CMDIClientWnd* GetMDIClient() { return &m_wndMDIClient; }
    // Shows the menu bar the active child asks for; a child that is going (pGoing) counts as none.
    void UpdateMenuBar(CMDIChildWnd* pGoing = nullptr);
    // The caption (note 1).
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The window menu's document list (note 2).
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    // The shown document windows in the order they were made: the window menu's list.
    std::vector<CMDIChildWnd*> ListedChildren() const;

    // Commands: the active child frame (its view, document and itself), then this frame, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL HasCommandHandler(UINT nID) const override;
    // Keys: the active child frame's accelerators first, then the frame's own; either
    // command takes the frame's route (active child, this frame, the application).
    // Ctrl+F4, when no table has it, closes the active child as its close box does.
    BOOL TranslateAccelerator(UINT nChar, bool shift, bool ctrl, bool alt) override;

    // Idle time: the frame's bars, then the active document window's own bars (its tool
    // bar's buttons), each command asked along the frame's route: the child first.
    void OnIdleUpdateCmdUI() override;

    // Another frame with a view on the active document window's document.
    void OnWindowNew();
    // ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ and ID_WINDOW_ARRANGE on the document windows.
    void OnMDIWindowCmd(UINT nID);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

protected:
    CMDIClientWnd m_wndMDIClient;
    DECLARE_MESSAGE_MAP()
};
