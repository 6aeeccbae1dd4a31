/*
 * Lists the cards of the document's group and makes the form follow the selection. A change of
 * selection by the user posts one message; its handler settles the edits of the card shown,
 * selects the new card in the document and has the form load it. Selections made by the program
 * run under a counter that mutes this path, while those meant to switch the card are made outside
 * it. Deleting and refilling rebuild the rows from the document, so a row number taken earlier may
 * no longer fit.
 */
#include "ledger/accounts/ui/AstCardListView.h"

#include "ledger/accounts/ui/AstCardChildFrm.h"
#include "ledger/accounts/ui/AstCardDoc.h"
#include "ledger/accounts/ui/AstCardFrmView.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/Menu.h"
#include "platform/win/Prompts.h"
#include "platform/win/WaitCursor.h"
#include "res/AstCardResources.h"
#include "res/ResourceIds.h"
#include "ui/ListOperations.h"

namespace {

// The commands the card list does not offer in its context menu: new, modify,
// open, cut, copy and paste.
constexpr UINT kAstRemovedCommands[] = {vxres::ID_NEW, vxres::ID_MODIFY, vxres::ID_OPEN,
                                     ID_EDIT_CUT,   ID_EDIT_COPY,     ID_EDIT_PASTE};

// Counts the program's own selections while it lives (design note 2).
class AstQuietSelection {
public:
    explicit AstQuietSelection(int& count) : m_count(count) { ++m_count; }
    ~AstQuietSelection() { --m_count; }
    // A second count down for one count up would leave the counter nonzero and the list deaf to
    // the user's selections.
    AstQuietSelection(const AstQuietSelection&) = delete;
    AstQuietSelection& operator=(const AstQuietSelection&) = delete;

private:
    int& m_count;
};

}  // namespace

IMPLEMENT_DYNCREATE(CAstCardListView, CQxListView)

BEGIN_MESSAGE_MAP(CAstCardListView, CQxListView)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_MESSAGE(kShowCardMessage, OnShowSelectedCard)
    ON_COMMAND(vxres::ID_AST_NEXT_PANE, OnNextPane)
END_MESSAGE_MAP()

CAstCardListView::CAstCardListView() = default;
CAstCardListView::~CAstCardListView() = default;

CAstCardDoc* CAstCardListView::GetCardDoc() const { return dynamic_cast<CAstCardDoc*>(GetDocument()); }

void CAstCardListView::OnInitialUpdate() {
    // Selecting the row of the card the document already holds must not post a request to show it.
    AstQuietSelection quiet(m_nQuiet);
    CQxListView::OnInitialUpdate();
    // Keeps the selected row marked while the focus is in the form, where it tells which card is
    // being edited.
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    if (CAstCardDoc* doc = GetCardDoc()) FindItem(doc->m_card.KNO, FALSE);
}

// Widths and captions pair up by position: 100 for the code, 250 for the name. The code must stay
// in column 0, where OnShowSelectedCard reads it.
void CAstCardListView::GetColumns(CUIntArray& widths, CStringArray& captions) {
    widths.Add(100);
    widths.Add(250);
    captions.Add("代码");
    captions.Add("名称");
}

void CAstCardListView::FillRows() {
    CWaitCursor wait;
    CListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    CAstCardDoc* doc = GetCardDoc();
    if (!doc) return;
    const int count = doc->ListCards();
    for (int i = 0; i < count; ++i) {
        CStringArray texts;
        texts.Add(doc->m_cardCodes[i]);
        // The names may be fewer than the codes; a card without one still gets its row, with an
        // empty name.
        texts.Add(i < doc->m_cardNames.GetSize() ? doc->m_cardNames[i] : CString());
        InsertRow(texts, m_nIconCount ? 0 : -1);
    }
}

void CAstCardListView::AddMenuItems(CMenu* pPopup) {
    for (UINT id : kAstRemovedCommands) pPopup->DeleteMenu(id, MF_BYCOMMAND);
}

void CAstCardListView::GetIcons(CUIntArray& icons) {
    CAstCardDoc* doc = GetCardDoc();
    if (doc && doc->docEntry.nIconId) icons.Add(static_cast<UINT>(doc->docEntry.nIconId));
}

BOOL CAstCardListView::IsCommandAllowed(UINT nID) {
    return nID == vxres::ID_DELETE ? CAstCardDoc::CanEdit() : TRUE;
}

void CAstCardListView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // GetKeyState is negative while a key is down, so only a plain Delete is taken here;
    // Shift+Delete and the like go on to the base class.
    if (nChar == VK_DELETE && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0) {
        OnDelete();
        return;
    }
    CQxListView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CAstCardListView::OnDelete() {
    CAstCardDoc* doc = GetCardDoc();
    CStringArray codes;
    // The right is asked again because the Delete key calls this method directly, past
    // IsCommandAllowed.
    if (!doc || GetSelectedTexts(codes) == 0 || !CAstCardDoc::CanEdit()) return;
    if (AfxMessageBox("真的要删除被选择固定资产卡片吗？", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CListCtrl& list = GetListCtrl();
    // Taken before the refill, which removes all rows and the focus with them.
    int row = list.GetNextItem(-1, LVNI_FOCUSED);
    CStringArray deleted;
    doc->DeleteCards(codes, &deleted);
    // Design note 3: the edits of a deleted card are not asked about.
    for (INT_PTR i = 0; i < deleted.GetSize(); ++i) {
        if (deleted[i] != doc->m_savedCard.KNO) continue;
        // Read before the copy: edits still only in the controls would otherwise enter the current
        // card later and make it differ from the saved one again.
        if (IAstCardForm* form = doc->GetForm()) form->ReadControls();
        doc->m_savedCard = doc->m_card;
        // The page knows its card is gone: a save stores it anew.
        doc->m_shownCard.stored = false;
        break;
    }
    {
        AstQuietSelection quiet(m_nQuiet);
        FillRows();
    }
    // With nothing deleted, or after deleting from a selection of several, no row is chosen and
    // the form keeps its card.
    if (deleted.GetSize() == 0 || codes.GetSize() >= 2) return;
    // Of 5 rows the last, row 4, was deleted: 4 remain, so row 3 is taken. An emptied list gives
    // -1 and selects nothing. The selection is made outside the quiet block, so the form moves on
    // to that card.
    if (row >= list.GetItemCount()) row = list.GetItemCount() - 1;
    if (row >= 0) ShowAndSelectRow(&list, row);
}

int CAstCardListView::SelectOnly(const CString& code) {
    AstQuietSelection quiet(m_nQuiet);
    CListCtrl& list = GetListCtrl();
    // An index of -1 addresses all rows at once, clearing every selection and the focus.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    return code.IsEmpty() ? -1 : FindItem(code, FALSE);
}

// Silent throughout, as SelectOnly counts for itself: after a save the form already shows this
// card and must not load it again.
int CAstCardListView::RefillAndSelect(const CString& code) {
    {
        AstQuietSelection quiet(m_nQuiet);
        FillRows();
    }
    return SelectOnly(code);
}

void CAstCardListView::RefillAndShowFirst() {
    {
        AstQuietSelection quiet(m_nQuiet);
        FillRows();
    }
    // Outside the quiet block on purpose: this selection has to post the request that brings the
    // first card onto the form.
    if (GetListCtrl().GetItemCount() > 0) ShowAndSelectRow(&GetListCtrl(), 0);
}

BOOL CAstCardListView::ShowCard(const CString& code) {
    CAstCardDoc* doc = GetCardDoc();
    if (!doc) return FALSE;
    // Holds for the whole switch. A save inside it calls RefillAndSelect, whose own guards go from
    // 1 to 2 and back without ending this one.
    AstQuietSelection quiet(m_nQuiet);
    // Design note 1: the card shown is left only after its edits were asked about.
    if (!doc->SaveModified()) {
        // The user's click has already moved the selection; it goes back to the card that stays on
        // the form.
        SelectOnly(doc->m_savedCard.KNO);
        return FALSE;
    }
    doc->SelectCard(code);
    if (auto* form = dynamic_cast<CAstCardFrmView*>(doc->FindView(CAstCardDoc::kFormView))) form->ShowCurrentCard();
    // A save has refilled the list and selected its row.
    SelectOnly(code);
    return TRUE;
}

void CAstCardListView::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The exclusive or finds a changed selection bit: from 0 to LVIS_SELECTED passes, while a row
    // that only gains the focus yields 0 and is ignored.
    if (m_nQuiet || !(nm->uChanged & LVIF_STATE) || !((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED)) return;
    // Moving from one row to another notifies for the row left and the row entered; the flag joins
    // them into one message, handled when the selection has settled. If posting fails the flag
    // stays false and the next change tries again.
    if (!m_bShowPosted) m_bShowPosted = PostMessage(kShowCardMessage) != FALSE;
}

LRESULT CAstCardListView::OnShowSelectedCard(WPARAM, LPARAM) {
    // Cleared before anything else, so that a selection made while the card is being switched can
    // post anew.
    m_bShowPosted = false;
    CListCtrl& list = GetListCtrl();
    CAstCardDoc* doc = GetCardDoc();
    // With no row or several selected there is no single card to show, and the form keeps its own.
    if (!doc || list.GetSelectedCount() != 1) return 0;
    // A copy of the text, since a save within ShowCard may refill the list and remove the row it
    // came from.
    const CString code = list.GetItemText(GetFirstSelectedItem(&list), 0);
    // The card shown already.
    if (code != doc->m_savedCard.KNO) ShowCard(code);
    return 0;
}

void CAstCardListView::OnNextPane() {
    // Both panes handle the same command; the list passes FALSE to ActivateNext and the form TRUE.
    if (auto* frame = dynamic_cast<CAstCardChildFrm*>(GetParentFrame())) frame->GetSplitter().ActivateNext(FALSE);
}
