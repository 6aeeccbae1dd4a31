#pragma once
// CQxCardFrmView: a form view over a card document. It draws the document's
// card behind the controls of its dialog template, which a derived view
// places onto the card's cells (PlaceControl) so that the card can be filled
// in on the screen; it prints exactly one page scaled to the paper,
// overprints onto pre-printed cards and opens the card's page setup (57605).
//
//  1. Every update reads the stored settings again, recomputes the screen
//     scales and the scroll sizes and repaints; derived views place their
//     controls after it. Every print and preview is followed by an update.
//  2. The overprint flag lives for one overprint print (43400) or overprint
//     preview (43408, cleared when the preview ends, or at once when no
//     preview came up).
//  3. PlaceControl places in the card's coordinates: a control lands on its
//     cell wherever the view is scrolled.

#include "platform/win/FormView.h"

class CCardLayout;
class CQxCardDoc;

class CQxCardFrmView : public CFormView {
    DECLARE_DYNAMIC(CQxCardFrmView)
public:
    explicit CQxCardFrmView(UINT nIDTemplate);
    ~CQxCardFrmView() override;

    CQxCardDoc* GetCardDoc() const;

    // ---- the framework ----
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewWnd* pPreview) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;

    // ---- commands ----
    void OnCardPageSetup();
    void OnOverprint();
    void OnOverprintPreview();
    void OnPrintCard();
    void OnPrintPreviewCard();

    // ---- for derived views ----
    // Puts the control on the cell: `margin` in from the cell's left edge
    // (negative: left of it), vertically centred, its own height; with stretch
    // as wide as the cell less twice the margin, else its own width.
    void PlaceControl(CWnd* pControl, int nCell, int nMargin, BOOL bStretch);
    // (0, 0, width, height) of the control's window.
    CRect GetControlSize(CWnd* pControl);

    // ---- new virtual operation ----
    virtual CCardLayout* GetCardLayout(CQxCardDoc* pDoc);

    // Members, in order.
    CCardLayout* m_pLayout = nullptr;
    int m_bOverprint = 0;
    int m_nCardIndex = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void LoadCard();
};
