// The card form: its controls, their places on the card, the exchange with the
// current card, drawing and the save. The handlers of Enter, of typed codes and
// of the pickers are in AstCardFrmViewHandlers.cpp.
#include "ledger/accounts/ui/AstCardFrmView.h"

#include "core/util/NumberFormat.h"
#include "ledger/accounts/ui/AstCardDoc.h"
#include "ledger/accounts/ui/AstCardListView.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AstCardResources.h"


namespace {

// Pixels from a cell's left edge to its control, and from the left edge of the
// cell after a code field to the picker at the code field's right end.
constexpr int kAstControlMargin = 10;
// Negative because a picker is placed from the cell to its right: if that cell starts at 200, the
// picker starts at 170, still inside the code field's own cell.
constexpr int kAstPickerOffset = -30;
// Also the inset above and below the remarks box in OnUpdate, so that box is 4 pixels lower in
// height than its cell.
constexpr int kAstPickerGap = 2;

// What the phrase boxes keep out of their phrases.
const char* const kAstPhraseExcluded = "'|[]\\";

// Where each control lies on the card.
enum class AstFit { Own, Stretch, LeavePicker, FillCell };
struct AstPlacement {
    int id;
    int cell;
    int margin;
    // Every value but Own passes TRUE as PlaceControl's last argument. LeavePicker then has its
    // width set again in OnUpdate, and FillCell its top and height.
    AstFit fit;
};
// A code field and its picker take two rows, the picker's naming the cell that follows the
// field's. Both rows hold together only while these cells are neighbours on the drawn card, since
// the offset of -30 reaches back across their common edge.
const AstPlacement kAstPlacements[] = {
    {vxres::IDC_AST_CODE, CAstCardDoc::kCellCode, kAstControlMargin, AstFit::LeavePicker},
    {vxres::IDC_AST_CODE_PICK, CAstCardDoc::kCellCode + 1, kAstPickerOffset, AstFit::Own},
    {vxres::IDC_AST_SPEC, CAstCardDoc::kCellSpec, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_PLACE, CAstCardDoc::kCellLocation, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_DEPARTMENT, CAstCardDoc::kCellDepartment, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_QUANTITY, CAstCardDoc::kCellQuantity, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_UNIT, CAstCardDoc::kCellUnit, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_PRICE, CAstCardDoc::kCellPrice, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_INSTALLATION, CAstCardDoc::kCellInstall, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_SALVAGE, CAstCardDoc::kCellSalvage, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_ACCUMULATED, CAstCardDoc::kCellMO, kAstControlMargin, AstFit::LeavePicker},
    {vxres::IDC_AST_ACCUMULATED_PICK, CAstCardDoc::kCellMOName, kAstPickerOffset, AstFit::Own},
    {vxres::IDC_AST_EXPENSE, CAstCardDoc::kCellZO, kAstControlMargin, AstFit::LeavePicker},
    {vxres::IDC_AST_EXPENSE_PICK, CAstCardDoc::kCellZOName, kAstPickerOffset, AstFit::Own},
    {vxres::IDC_AST_BOUGHT, CAstCardDoc::kCellBought, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_METHOD, CAstCardDoc::kCellMethod, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_WORKLOAD_UNIT, CAstCardDoc::kCellWorkUnit, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_LIFE, CAstCardDoc::kCellLife, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_RUN, CAstCardDoc::kCellRun, kAstControlMargin, AstFit::Stretch},
    {vxres::IDC_AST_REMARKS, CAstCardDoc::kCellRemarks, kAstControlMargin, AstFit::FillCell},
};

// The controls that edit the card, and the pickers (enabled with the right 0130).
const int kAstEditingControls[] = {
    vxres::IDC_AST_CODE,        vxres::IDC_AST_CODE_PICK,        vxres::IDC_AST_SPEC,    vxres::IDC_AST_PLACE,        vxres::IDC_AST_DEPARTMENT,
    vxres::IDC_AST_QUANTITY,    vxres::IDC_AST_UNIT,             vxres::IDC_AST_PRICE,   vxres::IDC_AST_INSTALLATION, vxres::IDC_AST_SALVAGE,
    vxres::IDC_AST_ACCUMULATED, vxres::IDC_AST_ACCUMULATED_PICK, vxres::IDC_AST_EXPENSE, vxres::IDC_AST_EXPENSE_PICK, vxres::IDC_AST_BOUGHT,
    vxres::IDC_AST_METHOD,      vxres::IDC_AST_LIFE,             vxres::IDC_AST_RUN,     vxres::IDC_AST_REMARKS,
};

// The entries of the method list, by K.
const char* const kAstMethodItems[] = {"平均年限法", "工作量法", "年数总和法", "双倍余额递减法"};

// Counts the form's own writes into its controls while it lives (design note 3).
class AstLoading {
public:
    // A counter rather than a flag, so that loads may nest: an inner one goes from 1 to 2 and back
    // to 1, and the handlers stay quiet until the outermost ends.
    explicit AstLoading(int& count) : m_count(count) { ++m_count; }
    ~AstLoading() { --m_count; }
    // A copy would count down twice for one count up. From 0 the counter would end at -1, which
    // the handlers' test for nonzero takes for a load still running.
    AstLoading(const AstLoading&) = delete;
    AstLoading& operator=(const AstLoading&) = delete;

private:
    int& m_count;
};

// A text control: written only when it shows another text, so that the
// caret of a field being typed in stays where it is.
void AstExchangeText(CDataExchange* pDX, int nID, CString& value) {
    CWnd* control = pDX->PrepareCtrl(nID);
    CString shown;
    // Needed in both directions: it is the result when reading, and the text to compare with when
    // loading.
    control->GetWindowText(shown);
    if (pDX->m_bSaveAndValidate) value = shown;
    else if (shown != value) control->SetWindowText(value);
}

// A number field (design note 1).
void AstExchangeNumber(CDataExchange* pDX, int nID, double& value, int decimals) {
    // Stays empty when reading, where AstExchangeText fills it from the control; when loading it
    // is formatted from the value first.
    CString text;
    if (!pDX->m_bSaveAndValidate) {
        text = FormatNumber(value, 0, decimals == 2 ? 2 : 0, decimals, false);
        // Grouping and padding go before the comparison in AstExchangeText. Otherwise 1,234.50
        // would never equal the 1234.50 on show, and each load would rewrite the field and move
        // its caret.
        text.Remove(',');
        text.Trim();
    }
    AstExchangeText(pDX, nID, text);
    // The value is taken from the text alone, so it comes back with the precision shown: digits
    // beyond the given decimals are lost from the card on the first read. ShowCurrentCard relies
    // on this.
    if (pDX->m_bSaveAndValidate) value = TextToDouble(text.Trim());
}

}  // namespace

// The method list reports to OnMethodClosed twice over: moving through the open list changes the
// selection before the list closes. Handling it again is harmless, as the handler only derives the
// unit and its enabling from the current choice.
IMPLEMENT_DYNCREATE(CAstCardFrmView, CQxCardFrmView)

BEGIN_MESSAGE_MAP(CAstCardFrmView, CQxCardFrmView)
    ON_BN_CLICKED(vxres::IDC_AST_ENTER, OnEnter)
    ON_EN_CHANGE(vxres::IDC_AST_CODE, OnCodeChanged)
    ON_EN_CHANGE(vxres::IDC_AST_ACCUMULATED, OnAccumulatedChanged)
    ON_EN_CHANGE(vxres::IDC_AST_EXPENSE, OnExpenseChanged)
    ON_BN_CLICKED(vxres::IDC_AST_CODE_PICK, OnPickCode)
    ON_BN_CLICKED(vxres::IDC_AST_ACCUMULATED_PICK, OnPickAccumulated)
    ON_BN_CLICKED(vxres::IDC_AST_EXPENSE_PICK, OnPickExpense)
    ON_BN_CLICKED(vxres::IDC_AST_GROUP_PICK, OnPickGroup)
    ON_CBN_CLOSEUP(vxres::IDC_AST_METHOD, OnMethodClosed)
    ON_CBN_SELCHANGE(vxres::IDC_AST_METHOD, OnMethodClosed)
    ON_COMMAND(vxres::ID_AST_NEXT_PANE, OnPreviousPane)
END_MESSAGE_MAP()

CAstCardFrmView::CAstCardFrmView() : CQxCardFrmView(vxres::IDD_AST_CARD_FORM) { vxres::InstallAstCardResources(); }
CAstCardFrmView::~CAstCardFrmView() = default;

// Null without a document and also for a document of another class, so the methods test the result
// before they touch the card.
CAstCardDoc* CAstCardFrmView::GetAstDoc() const { return dynamic_cast<CAstCardDoc*>(GetDocument()); }

// ---- the framework ----

void CAstCardFrmView::OnInitialUpdate() {
    CQxCardFrmView::OnInitialUpdate();
    // The order counts. The method list must have its entries before ShowCurrentCard selects one
    // by index and reads it back; with an empty list the selection would fail and the card's K
    // would become -1.
    InitControls();
    ShowCurrentCard();
}

void CAstCardFrmView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    CQxCardFrmView::OnUpdate(pSender, lHint, pHint);
    // Without a layout there are no cells to place by; the controls stay where they are until an
    // update finds one.
    if (!m_pLayout) return;
    for (const AstPlacement& p : kAstPlacements) {
        CWnd* control = GetDlgItem(p.id);
        if (!control) continue;
        PlaceControl(control, p.cell, p.margin, p.fit != AstFit::Own);
        // Own and Stretch are finished by PlaceControl; the other two fits need a correction of
        // the rectangle it left.
        if (p.fit != AstFit::LeavePicker && p.fit != AstFit::FillCell) continue;
        CRect r;
        // GetWindowRect answers in screen coordinates while MoveWindow expects those of the
        // parent's client area, hence the conversion.
        control->GetWindowRect(&r);
        ScreenToClient(&r);
        const CRect cell = m_pLayout->GetCellRect(p.cell, FALSE);
        // For a cell 200 wide and a margin of 10 the field gets 200 - 30 - 2 - 10 = 158. It runs
        // from 10 to 168 and leaves 2 pixels before the picker at 170.
        if (p.fit == AstFit::LeavePicker) {
            // The field ends where its picker at the cell's right end begins.
            control->MoveWindow(r.left, r.top, cell.Width() + kAstPickerOffset - kAstPickerGap - p.margin, r.Height(), TRUE);
        } else {
            // The cell's top is in the card's logical coordinates and has to be converted before
            // it can be mixed with r, which is in client coordinates by now. The left edge and
            // width stay as PlaceControl set them.
            const CPoint top = LogicalToClient(CPoint(cell.left, cell.top));
            control->MoveWindow(r.left, top.y + kAstPickerGap, r.Width(), cell.Height() - 2 * kAstPickerGap, TRUE);
        }
    }
}

void CAstCardFrmView::OnDraw(CDC* pDC) {
    CAstCardDoc* doc = GetAstDoc();
    if (!doc || !pDC->IsPrinting()) {
        CQxCardFrmView::OnDraw(pDC);
        return;
    }
    // Design note 8.
    ReadControls();
    // Built only after the controls were read, so that values typed but not yet saved are printed
    // too.
    doc->BuildCard(TRUE);
    CQxCardFrmView::OnDraw(pDC);
    // The built card belongs to the document and serves both printing and the screen. Left in its
    // print form, it would be drawn beneath the controls at the next repaint.
    doc->BuildCard(FALSE);
}

// ---- the controls ----

void CAstCardFrmView::DoDataExchange(CDataExchange* pDX) {
    CQxCardFrmView::DoDataExchange(pDX);
    // Setting a text sends EN_CHANGE at once, in the middle of this exchange. With the count above
    // 0 OnAccountChanged returns immediately; otherwise it would start another exchange and read
    // controls that are only half loaded.
    AstLoading loading(m_nLoading);
    // DDX_Control attaches a member at the first exchange and leaves it alone later. These lines
    // come before the test for a document, so InitControls can use the members even when there is
    // none.
    DDX_Control(pDX, vxres::IDC_AST_CODE, m_codeEdit);
    DDX_Control(pDX, vxres::IDC_AST_SPEC, m_specCombo);
    DDX_Control(pDX, vxres::IDC_AST_PLACE, m_placeCombo);
    DDX_Control(pDX, vxres::IDC_AST_DEPARTMENT, m_departmentCombo);
    DDX_Control(pDX, vxres::IDC_AST_QUANTITY, m_quantityEdit);
    DDX_Control(pDX, vxres::IDC_AST_UNIT, m_unitCombo);
    DDX_Control(pDX, vxres::IDC_AST_PRICE, m_priceEdit);
    DDX_Control(pDX, vxres::IDC_AST_INSTALLATION, m_installEdit);
    DDX_Control(pDX, vxres::IDC_AST_SALVAGE, m_salvageEdit);
    DDX_Control(pDX, vxres::IDC_AST_ACCUMULATED, m_accumulatedEdit);
    DDX_Control(pDX, vxres::IDC_AST_EXPENSE, m_expenseEdit);
    DDX_Control(pDX, vxres::IDC_AST_BOUGHT, m_boughtEdit);
    DDX_Control(pDX, vxres::IDC_AST_WORKLOAD_UNIT, m_workUnitCombo);
    DDX_Control(pDX, vxres::IDC_AST_LIFE, m_lifeEdit);
    DDX_Control(pDX, vxres::IDC_AST_RUN, m_runEdit);
    CAstCardDoc* doc = GetAstDoc();
    if (!doc) return;
    // A reference, so reading overwrites the current card in place, field by field. The accounts'
    // full names have no control and pass through unchanged; OnAccountChanged keeps them.
    CAstRecord& card = doc->m_card;
    // The group is only shown, never read back. The copies are there because AstExchangeText takes
    // a reference it could write to.
    if (!pDX->m_bSaveAndValidate) {
        CString group = doc->GetGroupCode(), name = doc->GetGroupName();
        AstExchangeText(pDX, vxres::IDC_AST_GROUP_CODE, group);
        AstExchangeText(pDX, vxres::IDC_AST_GROUP_NAME, name);
    }
    AstExchangeText(pDX, vxres::IDC_AST_CODE, card.KNO);
    AstExchangeText(pDX, vxres::IDC_AST_SPEC, card.ggtz);
    AstExchangeText(pDX, vxres::IDC_AST_PLACE, card.cfdd);
    AstExchangeText(pDX, vxres::IDC_AST_DEPARTMENT, card.sybm);
    AstExchangeNumber(pDX, vxres::IDC_AST_QUANTITY, card.nu, 6);
    AstExchangeText(pDX, vxres::IDC_AST_UNIT, card.dw);
    AstExchangeNumber(pDX, vxres::IDC_AST_PRICE, card.mmy, 2);
    AstExchangeNumber(pDX, vxres::IDC_AST_INSTALLATION, card.Amy, 2);
    AstExchangeNumber(pDX, vxres::IDC_AST_SALVAGE, card.zy, 2);
    AstExchangeText(pDX, vxres::IDC_AST_ACCUMULATED, card.MO);
    AstExchangeText(pDX, vxres::IDC_AST_EXPENSE, card.ZO);
    AstExchangeText(pDX, vxres::IDC_AST_BOUGHT, card.BT);
    // K is the index in the list itself: 0 is the first entry of kAstMethodItems and
    // kWorkloadMethod, 1, the second. Reordering the entries would change what stored cards mean.
    // A list with no selection reads as -1.
    DDX_CBIndex(pDX, vxres::IDC_AST_METHOD, card.K);
    AstExchangeText(pDX, vxres::IDC_AST_WORKLOAD_UNIT, card.gb);
    AstExchangeNumber(pDX, vxres::IDC_AST_LIFE, card.uy, 6);
    AstExchangeNumber(pDX, vxres::IDC_AST_RUN, card.zt, 6);
    AstExchangeText(pDX, vxres::IDC_AST_REMARKS, card.bz);
}

void CAstCardFrmView::InitControls() {
    // Hidden but kept on the form, because its click is what the message map routes to OnEnter.
    if (CWnd* enter = GetDlgItem(vxres::IDC_AST_ENTER)) enter->ShowWindow(SW_HIDE);
    CAstCardDoc* doc = GetAstDoc();
    // Null without a document; the combos still get their setup and their length limits.
    CDaoDatabase* database = doc ? doc->pDatabase : nullptr;
    struct Phrases {
        CQxPhraseCombo& combo;
        int field;
        int limit;
    };
    for (const Phrases& p : {Phrases{m_specCombo, 9773, 60}, Phrases{m_placeCombo, 9776, 60},
                             Phrases{m_departmentCombo, 9771, 30}, Phrases{m_unitCombo, 9775, 10},
                             Phrases{m_workUnitCombo, 9774, 10}}) {
        p.combo.Init(1, p.field, database, kAstPhraseExcluded);
        p.combo.LimitText(p.limit);
    }
    for (CQxEdit* code : {&m_codeEdit, &m_accumulatedEdit, &m_expenseEdit})
        code->SetInputFormat("STRING 0123456789-", 25, -1);
    for (CQxEdit* number : {&m_quantityEdit, &m_lifeEdit, &m_runEdit}) number->SetInputFormat("NUMBER", 14, 6);
    for (CQxEdit* money : {&m_priceEdit, &m_installEdit, &m_salvageEdit}) money->SetInputFormat("NUMBER", 14, 2);
    m_boughtEdit.SetInputFormat("STRING DIGIT", 6, -1);
    if (auto* remarks = dynamic_cast<CEdit*>(GetDlgItem(vxres::IDC_AST_REMARKS))) remarks->SetLimitText(250);
    if (auto* method = dynamic_cast<CComboBox*>(GetDlgItem(vxres::IDC_AST_METHOD))) {
        // Emptied first, so that the entries stand at 0 to 3 even if this runs again; entries
        // already there would shift them away from their K.
        method->ResetContent();
        for (const char* item : kAstMethodItems) method->AddString(item);
        method->SetExtendedUI(TRUE);
    }
}

void CAstCardFrmView::EnableControls() {
    CAstCardDoc* doc = GetAstDoc();
    const BOOL edit = CAstCardDoc::CanEdit();
    // The workload unit is left out of this table on purpose: it depends on the method as well and
    // is handled by itself below.
    for (int id : kAstEditingControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(edit);
    // Goes by the K of the current card, not by the list on the screen, so a caller must have
    // loaded or read the controls before. OnMethodClosed reads them for this reason.
    if (CWnd* unit = GetDlgItem(vxres::IDC_AST_WORKLOAD_UNIT))
        unit->EnableWindow(edit && doc && doc->m_card.K == CAstCardFrmView::kWorkloadMethod);
}

void CAstCardFrmView::LoadControls() {
    // UpdateData needs a window. Before the form has one the call does nothing, and the card waits
    // in the document.
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void CAstCardFrmView::ReadControls() {
    // Without a window the current card stays as it is and counts as up to date.
    if (GetSafeHwnd() && GetAstDoc()) UpdateData(TRUE);
}

void CAstCardFrmView::ShowCurrentCard() {
    CAstCardDoc* doc = GetAstDoc();
    if (!doc) return;
    LoadControls();
    EnableControls();
    // Design note 2.
    ReadControls();
    // Must follow the reading back. A quantity of 1.23456789 shows as 1.234568 and is now that in
    // both cards, so comparing them finds no edit. Whatever the saved card held before is gone, so
    // edits of an earlier card must have been dealt with by then, as ShowCard does.
    doc->m_savedCard = doc->m_card;
    Invalidate(TRUE);
}

// ---- the save ----

int CAstCardFrmView::ControlOfField(AstCardField field) {
    switch (field) {
    case AstCardField::Salvage: return vxres::IDC_AST_SALVAGE;
    case AstCardField::RunLength: return vxres::IDC_AST_RUN;
    case AstCardField::Life: return vxres::IDC_AST_LIFE;
    case AstCardField::Quantity: return vxres::IDC_AST_QUANTITY;
    case AstCardField::Price: return vxres::IDC_AST_PRICE;
    case AstCardField::Installation: return vxres::IDC_AST_INSTALLATION;
    case AstCardField::Method: return vxres::IDC_AST_METHOD;
    case AstCardField::Unit: return vxres::IDC_AST_UNIT;
    case AstCardField::WorkloadUnit: return vxres::IDC_AST_WORKLOAD_UNIT;
    case AstCardField::Bought: return vxres::IDC_AST_BOUGHT;
    case AstCardField::Asset: return vxres::IDC_AST_CODE;
    case AstCardField::Accumulated: return vxres::IDC_AST_ACCUMULATED;
    case AstCardField::Expense: return vxres::IDC_AST_EXPENSE;
    case AstCardField::None: break;
    }
    // Reached for None: a fault tied to no field puts the focus on the asset code.
    return vxres::IDC_AST_CODE;
}

BOOL CAstCardFrmView::SaveCard() {
    CAstCardDoc* doc = GetAstDoc();
    if (!doc || !CAstCardDoc::CanEdit()) return FALSE;
    // Typing in most fields does not reach the current card by itself, so the checks would
    // otherwise see old values.
    ReadControls();
    CDaoDatabase* database = doc->pDatabase;
    // The check gets its account lookup as a function, which ties it to the document's database
    // only here. It takes the card itself and may alter it, hence the load that follows before any
    // message appears.
    const AstCardFault fault =
        CheckAstCard(doc->m_card, [database](const CString& code) { return IsLowestLevelAccount(code, database); });
    // The checks may have emptied the workload unit.
    LoadControls();
    if (fault) {
        AfxMessageBox(fault.message, MB_OK | MB_ICONERROR);
        // Set after the message box has closed, because closing it gives the focus back to the
        // control that had it before.
        FocusControl(ControlOfField(fault.field));
        return FALSE;
    }
    FocusControl(vxres::IDC_AST_CODE);
    // Tells two successes apart: WriteCard returning TRUE with this still FALSE means that nothing
    // had to be written. The save then succeeds without refilling the list.
    BOOL written = FALSE;
    if (!doc->WriteCard(&written)) return FALSE;
    // A written card may be new to the list even under the code the form
    // started with (a remembered code that had no card): the list is filled again.
    if (written)
        if (auto* list = dynamic_cast<CAstCardListView*>(doc->FindView(CAstCardDoc::kListView)))
            list->RefillAndSelect(doc->m_card.KNO);
    return TRUE;
}
