/*
 * Implements the default behaviour of a document's view: painting, printing, preview and command
 * routing. Screen painting and the default page printing both end in OnDraw, so one drawing
 * routine serves both. A print run goes from OnFilePrint through OnPreparePrinting into a local
 * print loop, which calls back into the view's virtual steps. The view holds plain pointers to its
 * document and its preview, and its destructor notifies both.
 */
#include "platform/win/View.h"

#include "platform/win/Document.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/PaintDC.h"
#include "platform/win/PreviewWnd.h"
#include "platform/win/PrintInfo.h"
#include "platform/win/PrintLoop.h"
#include "platform/win/WinApp.h"

namespace {

// The print loop over a view's printing steps.
class ViewPrintLoop final : public vx::win::PrintLoop {
public:
    explicit ViewPrintLoop(CView& view) : m_view(view) {}

protected:
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override { m_view.OnBeginPrinting(pDC, pInfo); }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override { m_view.OnPrepareDC(pDC, pInfo); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override { m_view.OnPrint(pDC, pInfo); }
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override { m_view.OnEndPrinting(pDC, pInfo); }

private:
    CView& m_view;
};

}  // namespace

IMPLEMENT_DYNAMIC(CView, CWnd)

CView::CView() = default;

CView::~CView() {
    // The preview owns itself, so it is told that the view is going, not deleted here.
    if (m_pPreview) m_pPreview->ViewGone();
    if (m_pDocument) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const {
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(w)) return f;
    return nullptr;
}

BOOL CView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    if (!CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    // Joining the document comes after the window exists, so a failed creation leaves the view
    // unattached.
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

// The null sender and zero hint reach an overridden OnUpdate too, which must accept them.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    if (bActivate && pActivateView == this && GetWidget()) SetFocus();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnFilePrint() {
    // An open preview blocks a separate print run from the same view.
    if (m_pPreview) return;
    CPrintInfo info;
    if (AfxGetCurrentCommand() == ID_FILE_PRINT_DIRECT) info.m_bDirect = TRUE;
    if (!vx::win::PrintBatch::JoinRun(info)) return;
    if (!OnPreparePrinting(&info)) {
        // A run that was joined but then refused or cancelled in preparation must be left again
        // here, because the loop never starts.
        vx::win::PrintBatch::LeaveRun(info);
        return;
    }
    ViewPrintLoop loop(*this);
    loop.Run(info, m_pDocument ? m_pDocument->GetTitle() : GetWindowText());
}

void CView::OnFilePrintPreview() {
    if (m_pPreview) {
        m_pPreview->BringWindowToTop();
        return;
    }
    CPreviewWnd::Open(this);
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) { return AfxGetApp()->PreparePrintRun(pInfo); }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

// With the maximum at 0xFFFF, page 1 sets the flag to TRUE and page 2 to FALSE. With a maximum of
// 5 it is TRUE even for page 6, so this step does not enforce a known last page.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // A document of unknown length prints one page.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewWnd*) { OnEndPrinting(pDC, pInfo); }

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

// Asks in the same order as OnCmdMsg, view before document; without a document only the view's own
// answer counts.
BOOL CView::HasCommandHandler(UINT nID) const {
    if (CWnd::HasCommandHandler(nID)) return TRUE;
    return m_pDocument && m_pDocument->HasCommandHandler(nID);
}
