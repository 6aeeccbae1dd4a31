#pragma once
// A frame window: holds one view (its client) and routes commands through the
// active view and its document, then itself, then the application. The frame
// of the main window and of each document window of the program.

#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/win/View.h"
#include "platform/win/Wnd.h"

class CDocument;
class CDocTemplate;
class CControlBar;
class CCmdUI;
class CStatusBar;
class CDockBar;
class CMiniDockFrameWnd;
class CMenu;
struct CRuntimeClass;

constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// The View menu's commands of the frame's standard tool bar and status bar (their control ids).
constexpr UINT ID_VIEW_TOOLBAR = 0xE800, ID_VIEW_STATUS_BAR = 0xE801;

// What a frame needs to make its view: the view's class and the document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// What a frame's creation was given (WM_CREATE): the context of its client.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;  // the CCreateContext*, or null
    DWORD style = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the frame with the accelerators of the resource, and its view when the context names one.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                           CCreateContext* pContext = nullptr);
    // The frame's creation once its window exists: makes its client
    // (OnCreateClient); -1 fails the creation. Subclasses add their bars after it.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The client of the frame: the view of the context, if any.
    virtual BOOL OnCreateClient(CCreateContext* pContext);
    // Makes a view of the context's class as the frame's client; the frame owns it.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Makes a view of the context's class inside pParent (a splitter's pane); the
    // frame owns it as its own view (initial update, leaving the document), but
    // does not place it.
    CView* CreatePaneView(CCreateContext* pContext, CWnd* pParent, UINT nID);
    // Makes the window (a splitter) the frame's client.
    void SetClientWindow(CWnd* pClient) { PlaceClient(pClient); }

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: the frame itself; an MDI frame answers its active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Shows the frame (nCmdShow -1: as it is, else the show command) and brings it up.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Initial update of the views, the first view made active, then activation when bMakeVisible.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // The caption follows the active document's title (FWS_ADDTOTITLE).
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // The caption's update after the current message (once, however often asked).
    void DelayUpdateFrameTitle();
    // The frame's own title, which a main frame's caption starts with (its
    // resource's first string part, else the application's name).
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }
    CString GetTitle() const { return m_strTitle; }
    // A popup of the frame's menu bar is about to open, after its items' states
    // came from the command handlers (nIndex: its place in the bar).
    virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

    // Closing: the only frame of its document closes the document, others just go.
    void OnClose() override;
    // Destroys the window; the views it made leave their documents, and with
    // m_bAutoDelete the frame object and its views are deleted from the event loop once
    // no handler runs (Lifetime.h), or at the program's end.
    // The main window's end also ends the event loop.
    BOOL DestroyWindow() override;

    // Commands: the active view (and its document), the frame's own map, the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL HasCommandHandler(UINT nID) const override;

    // ---- help ----
    // Context help mode: the cursor asks for help on what is clicked next.
    void OnContextHelp();
    BOOL IsInHelpMode() const { return m_bHelpMode; }
    void ExitHelpMode();
    // The application's help (there is no help file here: WinHelp keeps the request).
    void OnHelp();
    void OnHelpFinder();

    // ---- control bars and docking ----
    // Makes a dock bar on each side of dwDockStyle (CBRS_ALIGN_ bits) that has none.
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar on the dock bar of the id (0: the first side it may dock on), at lpRect
    // (screen coordinates) or in a new row.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Floats the bar in a floating frame whose top-left is the screen point.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000);
    // Shows or hides the bar, at once or with the next layout.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The View menu's bar commands: shows or hides the bar whose control id is the
    // command (TRUE when there is one), and checks the item while the bar is visible.
    BOOL OnBarCheck(UINT nID);
    // ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR: the frame's standard bars.
    void OnViewToolBar();
    void OnViewStatusBar();
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // The status bar that shows the command prompts (the first of the frame's bars), or null.
    CStatusBar* GetMessageBar() const;
    // Pane 0 of the message bar: a text, or the prompt of a command's string
    // resource (the part before "\n").
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    CControlBar* GetControlBar(UINT nID) const;
    // Places the bars that are not docked (a status bar) and then the dock bars on
    // their sides, and the client in what is left.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // A layout after the current message.
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    BOOL IsLayoutPending() const { return m_bLayoutPending; }
    // The frame's list of bars (dock bars included).
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    std::vector<CControlBar*> m_listControlBars;
    // Window layer: the widget inside the frame that holds the dock bars and the client.
    QWidget* GetDockHost();

    // Idle time: the control bars' buttons enabled and checked by the
    // ON_UPDATE_COMMAND_UI handlers of the frame's routing.
    virtual void OnIdleUpdateCmdUI();

    BOOL m_bAutoDelete = TRUE;
    UINT m_nIDHelp = 0;

protected:
    // Routing without the application (a child frame leaves that to its main frame).
    BOOL RouteCmdMsg(UINT nID, int nCode, void* pExtra, bool toApp);
    BOOL RouteHasHandler(UINT nID, bool toApp) const;
    // Creates the frame's widget (a main window with the view as central widget).
    virtual BOOL CreateFrameWidget(DWORD dwStyle, CWnd* pParentWnd, UINT nIDResource);
    // Puts the view's widget in the frame's client area.
    virtual void PlaceClient(CWnd* pClient);

    CView* m_pViewActive = nullptr;
    BOOL m_bHelpMode = FALSE;
    // Guarded: a layout queued before the frame's window died must find them gone.
    QPointer<QWidget> m_dockHost;
    QPointer<QWidget> m_clientWidget;
    BOOL m_bLayoutPending = FALSE;
    BOOL m_bTitlePending = FALSE;
    BOOL m_bInRecalcLayout = FALSE;
    CString m_strTitle;
    std::vector<std::unique_ptr<CMiniDockFrameWnd>> m_miniFrames;
    // The floating frame of a floating bar, or null; an emptied floating frame goes.
    CMiniDockFrameWnd* MiniFrameOf(CControlBar* pBar) const;
    void DropEmptyMiniFrames();
    std::vector<std::unique_ptr<CView>> m_ownedViews;
    // The menu of the frame's resource, shown as its menu bar.
    std::unique_ptr<CMenu> m_menuDefault;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    DECLARE_MESSAGE_MAP()
};
