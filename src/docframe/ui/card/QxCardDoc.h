#pragma once
// CQxCardDoc: a table document that shows one record as a printed card
// instead of grid rows. It builds no template columns and no rows; it owns
// the card's layout (CCardLayout), which its views draw, print and scale.
// Module card documents (the fixed-asset card) fill the layout's cells and
// override the card operations below.

#include "docframe/ui/card/CardLayout.h"
#include "docframe/ui/document/QxDoc.h"

class CView;

class CQxCardDoc : public CQxDoc {
    DECLARE_DYNCREATE(CQxCardDoc)
public:
    CQxCardDoc();
    ~CQxCardDoc() override;

    // ---- overridden operations of the table document ----
    int BindTemplate() override;
    void BuildFromTemplate() override;
    void NewData() override;
    void RecomputeAll() override;
    int FormatNumbers() override;
    void AppendEmptyRow() override;
    int WantsTemplateSheet() override;

    // ---- new virtual operations, in this order ----
    // A right click in a card view at the point (screen coordinates); nothing by default.
    virtual void OnCardContextMenu(CWnd* pWnd, CPoint point);
    // The title of a card: the entry's title by default.
    virtual CString GetCardTitle(int cardIndex);
    // The height of a card's title band in card units: 30 by default.
    virtual int GetCardOffset(int cardIndex);

    // ---- what both card views do ----
    // Loads a card's stored settings into the layout: key = document type x 10 + card index.
    void LoadCard(CCardLayout* pLayout, int cardIndex);
    // A card view's print preparation: the wait dialog while the printer is
    // set up for the card (CCardLayout::PreparePrint), then the view's
    // standard preparation; TRUE only when both succeeded.
    static BOOL PrepareCardPrinting(CView* pView, CCardLayout* pLayout, CPrintInfo* pInfo);

    CCardLayout m_layout;
};
