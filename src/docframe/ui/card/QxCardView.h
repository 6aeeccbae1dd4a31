#pragma once
// CQxCardView: the grid-layer view (CForthView) of a card document whose whole
// client area is the card: it draws the document's card layout, scrolls over
// the card's screen size, prints exactly one page scaled to the paper,
// overprints onto pre-printed cards (the second layer's overprint flag) and
// opens the card's page setup (57605).
//
//  1. The view scrolls by pixels over the card's screen size (790 x 470 unless
//     stored otherwise), as a plain scroll view: none of the grid's body rows,
//     cells or caret exist in it.
//  2. The stored settings are read at the initial update only; every update
//     sets the title band again from the document, recomputes the screen
//     scales and the scroll sizes and repaints. The initial update ends with
//     an update, so the first paint already shows the stored screen size.
//  3. The overprint flag lives for one overprint print (43400) or overprint
//     preview (43408, cleared when the preview ends).

#include "docframe/ui/grid/ForthView.h"

class CCardLayout;
class CQxCardDoc;

class CQxCardView : public CForthView {
    DECLARE_DYNCREATE(CQxCardView)
public:
    CQxCardView();
    ~CQxCardView() override;

    CQxCardDoc* GetCardDoc() const;

    // ---- the framework ----
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewWnd* pPreview) override;

    // ---- messages ----
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
    // 57605: the card's page setup; after OK the view is updated.
    void OnCardPageSetup();

    // ---- new virtual operation ----
    virtual CCardLayout* GetCardLayout(CQxCardDoc* pDoc);

    // Members, in order.
    CCardLayout* m_pLayout = nullptr;
    int m_nCardIndex = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void LoadCard();
};
