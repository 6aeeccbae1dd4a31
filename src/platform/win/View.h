#pragma once
// A view: the window that shows a document inside a frame. It draws with
// OnDraw and routes commands to itself first, then to its document.
//
// Printing. A view that prints maps ID_FILE_PRINT and ID_FILE_PRINT_DIRECT to
// OnFilePrint and ID_FILE_PRINT_PREVIEW to OnFilePrintPreview; it overrides the
// steps below, which the framework calls in this order:
//  1. OnPreparePrinting (default: DoPreparePrinting, the application's printer
//     and print dialog, CWinApp::PreparePrintRun): FALSE ends the run. The print
//     info is direct (no dialog) for ID_FILE_PRINT_DIRECT, a preview's for
//     OnFilePrintPreview.
//  2. OnBeginPrinting with the printer's device context (the preview's too).
//  3. Per page: OnPrepareDC then OnPrint (default: OnDraw), by the print loop
//     (PrintLoop.h) or the preview (PreviewWnd.h). The default OnPrepareDC
//     stops after page 1 when the maximum page is still 0xFFFF (length unknown).
//  4. OnEndPrinting, also after a failed start; when a preview closes (its
//     close or its print button) OnEndPrintPreview, whose default runs
//     OnEndPrinting.

#include <memory>

#include "platform/win/Wnd.h"

class CDocument;
class CFrameWnd;
class CPrintInfo;
class CPreviewWnd;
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

    // ---- printing (see above) ----
    // ID_FILE_PRINT (print dialog) and ID_FILE_PRINT_DIRECT (the application's printer).
    void OnFilePrint();
    // ID_FILE_PRINT_PREVIEW: the preview window on the view's pages (brought to
    // the front when it is open already).
    void OnFilePrintPreview();
    // The preview open on this view, or null.
    CPreviewWnd* GetPreview() const { return m_pPreview; }
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Before every painting and every printed or previewed page (pInfo null on the screen).
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The preview on this view is closing; point is the spot of the page that
    // was shown at the window's top left.
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewWnd* pPreview);

    void OnPaint() override;
    // Commands: the view's map, then the document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    BOOL HasCommandHandler(UINT nID) const override;

protected:
    friend class CDocument;
    friend class CPreviewWnd;
    CDocument* m_pDocument = nullptr;
    CPreviewWnd* m_pPreview = nullptr;  // the preview owns itself
};
