/*
 * Draws and scrolls a card in a view whose base class is made for grids. Many handlers therefore
 * name CScrollView, CView or CWnd directly and pass over CForthView's own versions; calling the
 * immediate base instead would bring grid behaviour back. OnUpdate refreshes m_pLayout, the title
 * band, the scales and the scroll range, and OnDraw uses the result.
 */
#include "docframe/ui/card/QxCardView.h"

#include "docframe/ui/card/QxCardDoc.h"
#include "platform/win/Cursor.h"
#include "platform/win/DC.h"
#include "platform/win/PrintInfo.h"

IMPLEMENT_DYNCREATE(CQxCardView, CForthView)

BEGIN_MESSAGE_MAP(CQxCardView, CForthView)
    ON_COMMAND(ID_FILE_PAGE_SETUP, OnCardPageSetup)
END_MESSAGE_MAP()

CQxCardView::CQxCardView() = default;
CQxCardView::~CQxCardView() = default;

CQxCardDoc* CQxCardView::GetCardDoc() const { return dynamic_cast<CQxCardDoc*>(GetDocument()); }

CCardLayout* CQxCardView::GetCardLayout(CQxCardDoc* pDoc) { return pDoc ? &pDoc->m_layout : nullptr; }

void CQxCardView::LoadCard() {
    if (CQxCardDoc* doc = GetCardDoc()) doc->LoadCard(GetCardLayout(doc), m_nCardIndex);
}

// The base call already leads to one OnUpdate, but that runs before LoadCard has read the
// settings, hence the second at the end.
void CQxCardView::OnInitialUpdate() {
    m_bOverprint = 0;
    CScrollView::OnInitialUpdate();
    LoadCard();
    // Design note 2: the stored screen size counts from the first paint on.
    OnUpdate(nullptr, 0, nullptr);
}

void CQxCardView::OnUpdate(CView*, LPARAM, CObject*) {
    CQxCardDoc* doc = GetCardDoc();
    m_pLayout = GetCardLayout(doc);
    if (!m_pLayout) return;
    // The band's height is taken from the document again while its text is passed back unchanged.
    // An override of GetCardLayout must return null for a null document, since doc is used here
    // without a test of its own.
    m_pLayout->m_titleCell.SetTitle(doc->GetCardOffset(m_nCardIndex), m_pLayout->m_titleCell.m_strText);
    m_pLayout->ComputeScreenScale();
    SetScrollSizes(MM_TEXT, CSize(m_pLayout->m_nScreenWidth, m_pLayout->m_nScreenHeight));
    Invalidate(TRUE);
}

void CQxCardView::OnDraw(CDC* pDC) {
    if (m_pLayout) m_pLayout->Draw(pDC, m_bOverprint);
}

void CQxCardView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // The grid's row origin does not apply: the card scrolls by pixels, a page is the card.
    if (pDC && pDC->IsPrinting()) CView::OnPrepareDC(pDC, pInfo);
    else CScrollView::OnPrepareDC(pDC, pInfo);
}

BOOL CQxCardView::OnPreparePrinting(CPrintInfo* pInfo) {
    CQxCardDoc* doc = GetCardDoc();
    return CQxCardDoc::PrepareCardPrinting(this, GetCardLayout(doc), pInfo);
}

void CQxCardView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewWnd* pPreview) {
    m_bOverprint = 0;
    CView::OnEndPrintPreview(pDC, pInfo, point, pPreview);
    Invalidate(TRUE);
}

// The new client size does not alter the card's scale, which follows the stored screen area.
// Without a card document OnUpdate returns early.
void CQxCardView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    OnUpdate(nullptr, 0, nullptr);
}

void CQxCardView::OnMouseMove(UINT nFlags, CPoint point) {
    SetCursor(AfxLoadStandardCursor(IDC_ARROW));
    CWnd::OnMouseMove(nFlags, point);
}

void CQxCardView::OnContextMenu(CWnd* pWnd, CPoint point) {
    if (CQxCardDoc* doc = GetCardDoc()) doc->OnCardContextMenu(pWnd, point);
}

// This override and the wheel's exist only to route scrolling past the grid's handlers.
void CQxCardView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CQxCardView::OnMouseWheel(UINT nFlags, short zDelta, CPoint point) {
    return CScrollView::OnMouseWheel(nFlags, zDelta, point);
}

void CQxCardView::OnCardPageSetup() {
    CCardLayout* layout = GetCardLayout(GetCardDoc());
    // PageSetup has already taken the new settings into the layout, so no LoadCard is needed
    // before the update.
    if (layout && layout->PageSetup()) OnUpdate(nullptr, 0, nullptr);
}
