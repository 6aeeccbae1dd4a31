#pragma once
// A frame window: holds one view (its client) and routes commands through the
// active view and its document, then itself, then the application. The frame
// of the main window and of each document window of the program.

#include <memory>
#include <vector>

#include "platform/win/View.h"
#include "platform/win/Wnd.h"

class CDocument;
class CDocTemplate;
struct CRuntimeClass;

constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// What a frame needs to make its view: the view's class and the document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the frame with the accelerators of the resource, and its view when the context names one.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                           CCreateContext* pContext = nullptr);
    // The client of the frame: the view of the context, if any.
    virtual BOOL OnCreateClient(CCreateContext* pContext);
    // Makes a view of the context's class as the frame's client; the frame owns it.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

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

    // Closing: the only frame of its document closes the document, others just go.
    void OnClose() override;
    // Destroys the window; the views it made leave their documents, and with
    // m_bAutoDelete the frame object and its views are deleted after the current message.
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
    std::vector<std::unique_ptr<CView>> m_ownedViews;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    DECLARE_MESSAGE_MAP()
};
