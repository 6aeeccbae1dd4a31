/*
 * Shows a card behind the form's controls and prints it, with OnUpdate as the hub. OnUpdate
 * fetches the layout into m_pLayout, reloads its settings and derives scales and scroll range;
 * OnDraw and PlaceControl then work from that pointer and do nothing while it is null. Page setup,
 * printing and preview all return to OnUpdate, while m_bOverprint carries the overprint choice
 * from the command to the drawing.
 */
#include "docframe/ui/card/QxCardFrmView.h"

#include "docframe/ui/card/QxCardDoc.h"
#include "platform/win/DC.h"
#include "res/ModuleIds.h"

namespace {

// The system colour of an active window's border (COLOR_ACTIVEBORDER).
constexpr int kActiveBorderColor = 10;

}  // namespace

IMPLEMENT_DYNAMIC(CQxCardFrmView, CFormView)

BEGIN_MESSAGE_MAP(CQxCardFrmView, CFormView)
    ON_COMMAND(ID_FILE_PAGE_SETUP, OnCardPageSetup)
    ON_COMMAND(vxres::ID_OVERPRINT, OnOverprint)
    ON_COMMAND(vxres::ID_OVERPRINT_PREVIEW, OnOverprintPreview)
    ON_COMMAND(ID_FILE_PRINT, OnPrintCard)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnPrintCard)
    ON_COMMAND(vxres::ID_FILE_PRINT_PREVIEW, OnPrintPreviewCard)
END_MESSAGE_MAP()

CQxCardFrmView::CQxCardFrmView(UINT nIDTemplate) : CFormView(nIDTemplate) {}
CQxCardFrmView::~CQxCardFrmView() = default;

CQxCardDoc* CQxCardFrmView::GetCardDoc() const { return dynamic_cast<CQxCardDoc*>(GetDocument()); }

CCardLayout* CQxCardFrmView::GetCardLayout(CQxCardDoc* pDoc) { return pDoc ? &pDoc->m_layout : nullptr; }

void CQxCardFrmView::LoadCard() {
    if (CQxCardDoc* doc = GetCardDoc()) doc->LoadCard(GetCardLayout(doc), m_nCardIndex);
}

// The framework's initial update itself calls OnUpdate, which is where m_pLayout is first set.
void CQxCardFrmView::OnInitialUpdate() {
    m_bOverprint = 0;
    CFormView::OnInitialUpdate();
    LoadCard();
}

void CQxCardFrmView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    CFormView::OnUpdate(pSender, lHint, pHint);
    m_pLayout = GetCardLayout(GetCardDoc());
    if (!m_pLayout) return;
    LoadCard();
    // The scales depend on the screen area and margins just loaded, so this cannot move above
    // LoadCard.
    m_pLayout->ComputeScreenScale();
    SetScrollSizes(MM_TEXT, CSize(m_pLayout->m_nScreenWidth, m_pLayout->m_nScreenHeight));
    Invalidate(TRUE);
}

void CQxCardFrmView::OnDraw(CDC* pDC) {
    if (!m_pLayout) return;
    if (pDC->IsPrinting()) {
        m_pLayout->Draw(pDC, m_bOverprint);
        return;
    }
    // The background colour is changed for the screen only and put back afterwards, because the
    // device context belongs to the caller.
    const COLORREF old = pDC->SetBkColor(GetSysColor(kActiveBorderColor));
    m_pLayout->Draw(pDC, m_bOverprint);
    pDC->SetBkColor(old);
}

BOOL CQxCardFrmView::OnPreparePrinting(CPrintInfo* pInfo) {
    return CQxCardDoc::PrepareCardPrinting(this, GetCardLayout(GetCardDoc()), pInfo);
}

void CQxCardFrmView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewWnd* pPreview) {
    m_bOverprint = 0;
    CFormView::OnEndPrintPreview(pDC, pInfo, point, pPreview);
    Invalidate(TRUE);
}

void CQxCardFrmView::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (CQxCardDoc* doc = GetCardDoc()) doc->OnCardContextMenu(pWnd, point);
}

void CQxCardFrmView::OnCardPageSetup() {
    CCardLayout* layout = GetCardLayout(GetCardDoc());
    if (layout && layout->PageSetup()) OnUpdate(nullptr, 0, nullptr);
}

// OnFilePrint returns after the job has been drawn, so the flag can be cleared here. The update
// inside OnPrintCard merely invalidates; the later repaint already finds the flag at 0.
void CQxCardFrmView::OnOverprint() {
    m_bOverprint = 1;
    OnPrintCard();
    m_bOverprint = 0;
}

// Unlike printing, the preview is still open when its command returns, so the flag has to stay set
// until OnEndPrintPreview.
void CQxCardFrmView::OnOverprintPreview() {
    m_bOverprint = 1;
    OnPrintPreviewCard();
    // Design note 2: no preview came up, so no end of it will clear the flag.
    if (!GetPreview()) m_bOverprint = 0;
}

void CQxCardFrmView::OnPrintCard() {
    OnFilePrint();
    OnUpdate(nullptr, 0, nullptr);
}

void CQxCardFrmView::OnPrintPreviewCard() {
    OnFilePrintPreview();
    OnUpdate(nullptr, 0, nullptr);
}

// Needs the screen scales of an earlier OnUpdate. For a cell at (100, 50) sized 200 x 30 and a
// control 20 high, a margin of 4 with stretch gives width 192 and position (104, 55), before the
// scroll offset is applied.
void CQxCardFrmView::PlaceControl(CWnd* pControl, int nCell, int nMargin, BOOL bStretch) {
    if (!pControl || !m_pLayout) return;
    const CRect cell = m_pLayout->GetCellRect(nCell, FALSE);
    const CRect own = GetControlSize(pControl);
    const int height = own.Height();
    const int width = bStretch ? cell.Width() - 2 * nMargin : own.Width();
    const CPoint at = LogicalToClient(CPoint(cell.left + nMargin, cell.top + (cell.Height() - height) / 2));
    pControl->MoveWindow(at.x, at.y, width, height, TRUE);
}

// GetWindowRect answers in screen coordinates, so only the size is kept. The control must not be
// null.
CRect CQxCardFrmView::GetControlSize(CWnd* pControl) {
    CRect r;
    pControl->GetWindowRect(&r);
    return CRect(0, 0, r.Width(), r.Height());
}
