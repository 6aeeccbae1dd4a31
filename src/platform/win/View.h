#pragma once
// A view: the window that shows a document inside a frame. It draws with
// OnDraw and routes commands to itself first, then to its document.

#include "platform/win/Wnd.h"

class CDocument;
class CFrameWnd;
class CPrintInfo;
struct CCreateContext;

// The id of the one view of a frame.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame that holds the view, or null.
    CFrameWnd* GetParentFrame() const;

    // A child window of the frame; joins the context's document.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);

    virtual void OnDraw(CDC* pDC) = 0;
    // After the document is loaded, before the frame first shows: OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed: repaint.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The view became (or stopped being) the active view of its frame.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Before every drawing: on the screen (pInfo null) and for each printed page.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    // ---- printing, in the order of a print run ----
    // Whether to print; the default asks DoPreparePrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // The print dialog (none when direct); TRUE to go on.
    virtual BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // One page; the default draws it with OnDraw.
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    void OnPaint() override;
    // Commands: the view's map, then the document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL HasCommandHandler(UINT nID) const override;

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
