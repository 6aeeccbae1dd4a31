// The card form's handlers: Enter, typed account codes, the account pickers,
// the class group, the method list and the passing of the focus.
#include "ledger/accounts/AstCardCheck.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/accounts/ui/AstCardChildFrm.h"
#include "ledger/accounts/ui/AstCardDoc.h"
#include "ledger/accounts/ui/AstCardFrmView.h"
#include "ledger/accounts/ui/AstCardListView.h"
#include "platform/win/Edit.h"
#include "res/AstCardResources.h"


namespace {

// Pick modes of the account directory: a lowest-level account, any account.
constexpr int kAstPickLowest = 1;
// Used for the class group alone, which may be a parent account; the three codes on a card are
// picked with kAstPickLowest.
constexpr int kAstPickAny = 2;

}  // namespace

// Points into the document's current card, so writing through it changes the card at once but not
// the control; LoadControls has to follow. Null for a control that holds no account code.
CString* CAstCardFrmView::AccountField(int nID) {
    CAstCardDoc* doc = GetAstDoc();
    if (!doc) return nullptr;
    switch (nID) {
    case vxres::IDC_AST_CODE: return &doc->m_card.KNO;
    case vxres::IDC_AST_ACCUMULATED: return &doc->m_card.MO;
    case vxres::IDC_AST_EXPENSE: return &doc->m_card.ZO;
    default: return nullptr;
    }
}

// Must know the same three controls as AccountField: OnAccountChanged uses both results without
// testing them.
CString* CAstCardFrmView::FullNameField(int nID) {
    CAstCardDoc* doc = GetAstDoc();
    if (!doc) return nullptr;
    switch (nID) {
    case vxres::IDC_AST_CODE: return &doc->m_card.fullNameKNO;
    case vxres::IDC_AST_ACCUMULATED: return &doc->m_card.fullNameMO;
    case vxres::IDC_AST_EXPENSE: return &doc->m_card.fullNameZO;
    default: return nullptr;
    }
}

CWnd* CAstCardFrmView::FocusedControl() const {
    CWnd* focus = CWnd::GetFocus();
    // The focus may be in the list pane or another window; only a descendant of this form counts.
    return focus && IsChild(focus) ? focus : nullptr;
}

void CAstCardFrmView::FocusControl(int nID) {
    CWnd* control = GetDlgItem(nID);
    if (!control) return;
    control->SetFocus();
    // Selecting the whole text lets the next typing replace it. The multi-line remarks are spared,
    // as one keystroke would wipe them.
    if (auto* edit = dynamic_cast<CEdit*>(control); edit && !edit->IsMultiLine()) edit->SetSel(0, -1);
}

// ---- Enter (design note 7) ----

void CAstCardFrmView::OnEnter() {
    CAstCardDoc* doc = GetAstDoc();
    if (!doc) return;
    // Read before the account is tested, so that the level check and the picker work on the code
    // as typed.
    ReadControls();
    CWnd* focus = FocusedControl();
    const int id = focus ? focus->GetDlgCtrlID() : 0;
    int next = 0;
    switch (id) {
    case vxres::IDC_AST_CODE: next = vxres::IDC_AST_SPEC; break;
    case vxres::IDC_AST_ACCUMULATED: next = vxres::IDC_AST_EXPENSE; break;
    case vxres::IDC_AST_EXPENSE: next = vxres::IDC_AST_BOUGHT; break;
    default:
        if (!focus) return;
        if (CWnd* following = GetNextDlgTabItem(focus)) FocusControl(following->GetDlgCtrlID());
        return;
    }
    // AccountField cannot be null here: the document was tested, and only the three code fields
    // leave the switch this way.
    if (IsLowestLevelAccount(*AccountField(id), doc->pDatabase)) FocusControl(next);
    else PickAccount(id);
}

// ---- typed codes (design note 5) ----

void CAstCardFrmView::OnCodeChanged() { OnAccountChanged(vxres::IDC_AST_CODE); }
void CAstCardFrmView::OnAccumulatedChanged() { OnAccountChanged(vxres::IDC_AST_ACCUMULATED); }
void CAstCardFrmView::OnExpenseChanged() { OnAccountChanged(vxres::IDC_AST_EXPENSE); }

void CAstCardFrmView::OnAccountChanged(int nID) {
    CAstCardDoc* doc = GetAstDoc();
    // LoadControls below writes into the same edits; this test keeps those writes from calling the
    // handler again.
    if (m_nLoading || !doc) return;
    ReadControls();
    const CString code = *AccountField(nID);
    if (!code.IsEmpty()) {
        CZwSubt account(1);
        account.KNO() = code;
        CString fullName;
        CStringArray codes, names;
        // This runs at every keystroke. On the way to a longer code the partial ones may name no
        // account, and the name on the card is replaced only when one is found.
        if (account.GetFullName(doc->pDatabase, fullName, codes, names) > 0) *FullNameField(nID) = fullName;
    }
    // Texts that already match are not rewritten, so the caret stays put in the field being typed
    // in.
    LoadControls();
    // The name has no control of its own; it reaches the screen through the card built here and
    // the repaint.
    doc->BuildCard(FALSE);
    Invalidate(TRUE);
}

// ---- the pickers ----

void CAstCardFrmView::OnPickCode() { PickAccount(vxres::IDC_AST_CODE); }
void CAstCardFrmView::OnPickAccumulated() { PickAccount(vxres::IDC_AST_ACCUMULATED); }
void CAstCardFrmView::OnPickExpense() { PickAccount(vxres::IDC_AST_EXPENSE); }

void CAstCardFrmView::PickAccount(int nID) {
    CAstCardDoc* doc = GetAstDoc();
    if (!doc || !AccountField(nID)) return;
    // The load after the dialog writes the whole card into the controls, so edits in other fields
    // must be in the card first or they would be lost.
    ReadControls();
    CAccountDirDlg dlg(1, doc->pDatabase, kAstPickLowest, *AccountField(nID));
    if (dlg.DoModal() != IDOK) return;
    *AccountField(nID) = dlg.m_strCode;
    // Has to precede OnAccountChanged, which begins by reading the controls: the old text still in
    // the edit would overwrite the code just picked. The load itself raises no change handling,
    // hence the explicit call after it.
    LoadControls();
    OnAccountChanged(nID);
    FocusControl(nID);
}

void CAstCardFrmView::OnPickGroup() {
    CAstCardDoc* doc = GetAstDoc();
    if (!doc) return;
    // The edits of the card shown stay in the current card until the list asks about them.
    ReadControls();
    CAccountDirDlg dlg(1, doc->pDatabase, kAstPickAny, doc->GetGroupCode());
    if (dlg.DoModal() != IDOK || dlg.m_strCode == doc->GetGroupCode()) return;
    doc->SetGroup(dlg.m_strCode);
    LoadControls();
    // Selecting the first row only posts a message, so the card changes after this handler has
    // returned. A group without cards selects nothing, and the form keeps the card it shows.
    if (auto* list = dynamic_cast<CAstCardListView*>(doc->FindView(CAstCardDoc::kListView))) list->RefillAndShowFirst();
    FocusControl(vxres::IDC_AST_CODE);
}

// ---- the method list (design note 4) ----

void CAstCardFrmView::OnMethodClosed() {
    CAstCardDoc* doc = GetAstDoc();
    if (m_nLoading || !doc) return;
    // Brings the new choice into K, on which the next two steps depend.
    ReadControls();
    if (doc->m_card.K != CAstCardFrmView::kWorkloadMethod) doc->m_card.gb.Empty();
    EnableControls();
    // Going from method 1 to 0 empties the unit in the card and greys its control; this load
    // clears the text too. Left standing, the old unit would return to the card at the next
    // ReadControls.
    LoadControls();
}

void CAstCardFrmView::OnPreviousPane() {
    if (auto* frame = dynamic_cast<CAstCardChildFrm*>(GetParentFrame())) frame->GetSplitter().ActivateNext(TRUE);
}
