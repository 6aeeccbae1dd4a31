/*
 * Reduces the table document's row and template operations to empty or zero-returning ones, and
 * supplies a layout with its title, band height and settings key. LoadCard asks the virtual
 * GetCardTitle and GetCardOffset on each call, so an override takes effect at the next load.
 */
#include "docframe/ui/card/QxCardDoc.h"

#include "platform/win/View.h"
#include "ui/QxWaitDlg.h"

IMPLEMENT_DYNCREATE(CQxCardDoc, CQxDoc)

CQxCardDoc::CQxCardDoc() = default;
CQxCardDoc::~CQxCardDoc() = default;

int CQxCardDoc::BindTemplate() { return CQxDoc::BindTemplate(); }

void CQxCardDoc::BuildFromTemplate() {}

void CQxCardDoc::NewData() {}

void CQxCardDoc::RecomputeAll() {}

int CQxCardDoc::FormatNumbers() { return 0; }

void CQxCardDoc::AppendEmptyRow() {}

int CQxCardDoc::WantsTemplateSheet() { return 0; }

void CQxCardDoc::OnCardContextMenu(CWnd*, CPoint) {}

CString CQxCardDoc::GetCardTitle(int) { return docEntry.sTitle; }

int CQxCardDoc::GetCardOffset(int) { return 30; }

void CQxCardDoc::LoadCard(CCardLayout* pLayout, int cardIndex) {
    if (!pLayout) return;
    const CString title = GetCardTitle(cardIndex);
    const int titleHeight = GetCardOffset(cardIndex);
    // Type 12 with card 3 gives key 123. Indexes must stay within 0 to 9: type 12 with card 10
    // would share key 130 with type 13, card 0.
    pLayout->Load(nFlag * 10 + cardIndex, titleHeight, title);
}

BOOL CQxCardDoc::PrepareCardPrinting(CView* pView, CCardLayout* pLayout, CPrintInfo* pInfo) {
    CQxWaitDlg wait;
    // The card's paper must be set up before the view's standard preparation, which is skipped
    // when this step fails.
    if (!pLayout || !pLayout->PreparePrint(pInfo)) return FALSE;
    // The print dialog comes up in front of the program, not behind the wait picture.
    wait.Hide();
    return pView->DoPreparePrinting(pInfo);
}
