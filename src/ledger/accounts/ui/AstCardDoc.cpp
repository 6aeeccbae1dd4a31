/*
 * Holds one card in memory for editing, lays it out as a table of cells, and passes reading,
 * listing, saving and deleting to CAstRecord. InitDocument restores the group and card code from
 * the settings and has to run before QueryOpen and LoadData, which start from them. After a load
 * m_card takes the edits, m_savedCard tells whether there are any, and m_shownCard goes along with
 * a save. ListCards has to run before DeleteCards, which looks its codes up in m_listedCards.
 * Engine exceptions from these card operations end here in a message and an empty card, 0 or
 * FALSE.
 */
#include "ledger/accounts/ui/AstCardDoc.h"

#include "app/Rights.h"
#include "core/db/AfterTransaction.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/accounts/ui/AstCardForm.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Prompts.h"
#include "platform/win/View.h"
#include "platform/win/WaitCursor.h"
#include "res/ModuleIds.h"

IMPLEMENT_DYNCREATE(CAstCardDoc, CQxCardDoc)

BEGIN_MESSAGE_MAP(CAstCardDoc, CQxCardDoc)
    ON_UPDATE_COMMAND_UI(vxres::ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
END_MESSAGE_MAP()

namespace {

constexpr const char* kDefaultGroup = "171";
// The card's outer edges. BuildCard compares the right and bottom of each cell with them to find
// the border, so they have to match the largest coordinates in kCells.
constexpr int kCardWidth = 900;
constexpr int kCardHeight = 120;

// What a cell shows: a caption, or one value of the card.
enum class Value {
    kCaption, kCode, kName, kSpec, kLocation, kDepartment, kCost, kQuantity, kUnit, kPrice, kInstall, kSalvage,
    kMO, kMOName, kZO, kZOName, kBought, kMethod, kWorkUnit, kLife, kTaken, kRun, kRemarks
};

// One entry of kCells. The caption is null for value cells; a backslash in it marks a line break.
// Because kCaption is 0, an entry left out at the end of the table would still compile, as a
// caption with a null text. The positions are in card units, with rows 10 high except the remarks,
// which run from 90 to 120.
struct CellSpec {
    Value value;
    const char* caption;
    int left, top, right, bottom;
};

// The 42 cells in their order (design note 4 of the header).
const CellSpec kCells[CAstCardDoc::kCellCount] = {
    {Value::kCaption, "代码", 0, 0, 100, 10},
    {Value::kCode, nullptr, 100, 0, 300, 10},
    {Value::kCaption, "名称", 300, 0, 400, 10},
    {Value::kName, nullptr, 400, 0, 900, 10},
    {Value::kCaption, "规格特征", 0, 10, 100, 20},
    {Value::kSpec, nullptr, 100, 10, 900, 20},
    {Value::kCaption, "存放地点", 0, 20, 100, 30},
    {Value::kLocation, nullptr, 100, 20, 450, 30},
    {Value::kCaption, "使用部门", 450, 20, 550, 30},
    {Value::kDepartment, nullptr, 550, 20, 900, 30},
    {Value::kCaption, "原值", 0, 30, 100, 40},
    {Value::kCost, nullptr, 100, 30, 300, 40},
    {Value::kCaption, "数量", 300, 30, 400, 40},
    {Value::kQuantity, nullptr, 400, 30, 600, 40},
    {Value::kCaption, "单位", 600, 30, 700, 40},
    {Value::kUnit, nullptr, 700, 30, 900, 40},
    {Value::kCaption, "买价", 0, 40, 100, 50},
    {Value::kPrice, nullptr, 100, 40, 300, 50},
    {Value::kCaption, "安装费", 300, 40, 400, 50},
    {Value::kInstall, nullptr, 400, 40, 600, 50},
    {Value::kCaption, "残值", 600, 40, 700, 50},
    {Value::kSalvage, nullptr, 700, 40, 900, 50},
    {Value::kCaption, "累计折\\旧科目", 0, 50, 100, 60},
    {Value::kMO, nullptr, 100, 50, 300, 60},
    {Value::kMOName, nullptr, 300, 50, 900, 60},
    {Value::kCaption, "折旧费\\用科目", 0, 60, 100, 70},
    {Value::kZO, nullptr, 100, 60, 300, 70},
    {Value::kZOName, nullptr, 300, 60, 900, 70},
    {Value::kCaption, "购建年月", 0, 70, 100, 80},
    {Value::kBought, nullptr, 100, 70, 300, 80},
    {Value::kCaption, "折旧方法", 300, 70, 400, 80},
    {Value::kMethod, nullptr, 400, 70, 600, 80},
    {Value::kCaption, "工作量\\单位", 600, 70, 700, 80},
    {Value::kWorkUnit, nullptr, 700, 70, 900, 80},
    {Value::kCaption, "使用年限或\\总工作量", 0, 80, 100, 90},
    {Value::kLife, nullptr, 100, 80, 300, 90},
    {Value::kCaption, "已提折旧", 300, 80, 400, 90},
    {Value::kTaken, nullptr, 400, 80, 600, 90},
    {Value::kCaption, "折旧计提期或当期工作量", 600, 80, 800, 90},
    {Value::kRun, nullptr, 800, 80, 900, 90},
    {Value::kCaption, "备\\注", 0, 90, 50, 120},
    {Value::kRemarks, nullptr, 50, 90, 900, 120},
};

// The cell with the double line on its left inside the card.
constexpr int kDoubleLeftCell = 38;

// The values that have no input control over them: shown on the screen too.
bool ShownOnScreen(Value v) {
    return v == Value::kName || v == Value::kCost || v == Value::kMOName || v == Value::kZOName || v == Value::kTaken;
}

// Two decimals at least and at most, against none to six in Amount: 1234.5 becomes 1,234.50 here
// and 1,234.5 there.
CString Money(double value) { return FormatNumber(value, 0, 2, 2, false); }
CString Amount(double value) { return FormatNumber(value, 0, 0, 6, false); }

// The remarks with each line break drawn as a line of the cell.
CString RemarksText(const CString& remarks) {
    CString text = remarks;
    // The backslash is the same line-break mark the captions use. Only the pair CR LF is replaced;
    // a single LF stays in the text.
    text.Replace("\r\n", "\\");
    return text;
}

// Gives the text of a value cell from the card passed in. A caption has no value and leaves the
// switch for the empty string at the end, as would a new enumerator without a case.
CString ValueText(Value v, const CAstRecord& card) {
    switch (v) {
    case Value::kCaption: break;
    case Value::kCode: return card.KNO;
    case Value::kName: return card.fullNameKNO;
    case Value::kSpec: return card.ggtz;
    case Value::kLocation: return card.cfdd;
    case Value::kDepartment: return card.sybm;
    case Value::kCost: return Money(card.cost);
    case Value::kQuantity: return Amount(card.nu);
    case Value::kUnit: return card.dw;
    case Value::kPrice: return Money(card.mmy);
    case Value::kInstall: return Money(card.Amy);
    case Value::kSalvage: return Money(card.zy);
    case Value::kMO: return card.MO;
    case Value::kMOName: return card.fullNameMO;
    case Value::kZO: return card.ZO;
    case Value::kZOName: return card.fullNameZO;
    case Value::kBought: return card.BT;
    case Value::kMethod: return CAstCardDoc::MethodName(card.K);
    case Value::kWorkUnit: return card.gb;
    case Value::kLife: return Amount(card.uy);
    case Value::kTaken: return Money(card.depreciationTaken);
    case Value::kRun: return Amount(card.zt);
    case Value::kRemarks: return RemarksText(card.bz);
    }
    return CString();
}

void ShowEngineError(const CString& what, const CDaoException& e) {
    AfxMessageBox(what + "\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
}

}  // namespace

CAstCardDoc::CAstCardDoc() = default;
CAstCardDoc::~CAstCardDoc() = default;

// ---- overrides ----

void CAstCardDoc::OnCloseDocument() {
    // Exactly two texts in this order, group then card: InitDocument reads them by index and falls
    // back to the defaults for any other count.
    CStringArray& settings = GetSettings();
    settings.RemoveAll();
    settings.Add(m_strGroupCode);
    settings.Add(m_card.KNO);
    CQxCardDoc::OnCloseDocument();  // may delete this document: no member below
}

void CAstCardDoc::InitDocument() {
    CQxCardDoc::InitDocument();
    // 662 is also kFormWidth of CAstCardChildFrm, the initial width of the form pane.
    m_layout.m_nScreenWidth = 662;
    m_layout.m_nScreenHeight = 470;
    m_layout.m_nScreenLeft = 10;
    m_layout.m_nScreenTop = 30;
    m_layout.m_nScreenRight = 10;
    m_layout.m_nScreenBottom = 0;
    m_group = CZwSubt(1);
    CStringArray& settings = GetSettings();
    if (settings.GetSize() != 2) {
        settings.RemoveAll();
        settings.Add(kDefaultGroup);
        settings.Add("");
    }
    m_strGroupCode = settings[0];
    m_group.KNO() = m_strGroupCode;
    m_card.Clear();
    m_card.KNO = settings[1];
    // Both cards are equal from the start, so HasChanges finds no difference before the first
    // load.
    m_savedCard = m_card;
    RefreshReadOnly();
}

int CAstCardDoc::IsReadOnly() { return CanEdit() ? 0 : 1; }

// The directory opens at the group restored by InitDocument. Only OK reaches SetGroup; after
// Cancel the group stays as it was and 0 is returned.
int CAstCardDoc::QueryOpen(int) {
    CAccountDirDlg dlg(1, pDatabase, 2, m_strGroupCode);
    if (dlg.DoModal() != IDOK) return 0;
    SetGroup(dlg.m_strCode);
    return 1;
}

// Loads the card whose code is in m_card.KNO, so the caller sets that first. The code is copied
// because m_card is overwritten by the load or cleared after an exception, and it is put back when
// no card was found. The saved card is taken at the end, so a missing card also starts out
// unchanged.
void CAstCardDoc::LoadData() {
    const CString code = m_card.KNO;
    m_shownCard = CShownCard();
    try {
        m_shownCard.stored = m_card.Load(true, code, pDatabase);
        if (!m_shownCard.stored) m_card.KNO = code;
    } catch (CDaoException& e) {
        m_card.Clear();
        m_card.KNO = code;
        ShowEngineError("固定资产卡片未能读出：", e);
    }
    m_shownCard.card = m_card.StoredPart();
    m_savedCard = m_card;
    BuildCard(FALSE);
}

// With a form the save goes through its SaveCard; without one the current card is written
// directly.
int CAstCardDoc::SaveData(int) {
    if (IAstCardForm* form = GetForm()) return form->SaveCard() ? 1 : 0;
    return WriteCard() ? 1 : 0;
}

int CAstCardDoc::HasChanges(CString& prompt) {
    prompt.Empty();
    if (IsReadOnly()) return 0;
    // Typed text may still be only in the controls; without this step the comparison would miss
    // it.
    if (IAstCardForm* form = GetForm()) form->ReadControls();
    return m_card != m_savedCard ? 1 : 0;
}

void CAstCardDoc::OnCardContextMenu(CWnd*, CPoint point) {
    // The list is given as the window clicked, so the menu is the list's own although the click
    // was on the card. Without a list view nothing happens.
    if (CView* list = FindView(kListView)) list->OnContextMenu(list, point);
}

CString CAstCardDoc::GetCardTitle(int) { return "固定资产卡片"; }

int CAstCardDoc::GetCardOffset(int) { return 10; }

// ---- the card ----

void CAstCardDoc::BuildCard(BOOL bPrint) {
    // Emptied first because the document rebuilds the card on each load; otherwise the cells would
    // pile up and the cell numbers of the header would no longer fit.
    m_layout.m_cells.RemoveAll();
    for (int i = 0; i < kCellCount; ++i) {
        const CellSpec& spec = kCells[i];
        const bool caption = spec.value == Value::kCaption;
        CString text;
        if (caption) text = spec.caption;
        else if (bPrint || ShownOnScreen(spec.value)) text = ValueText(spec.value, m_card);
        // Double lines around the card and left of the run's caption, single lines inside.
        const int left = spec.left == 0 || i == kDoubleLeftCell ? 2 : 1;
        // A cell draws its left and top lines; right and bottom are drawn only at the card's edge,
        // since the neighbour supplies them elsewhere. The name cell (400, 0, 900, 10) thus gets
        // left 1, top 2, right 2, bottom 0.
        const int top = spec.top == 0 ? 2 : 1;
        const int right = spec.right == kCardWidth ? 2 : 0;
        const int bottom = spec.bottom == kCardHeight ? 2 : 0;
        CCardCell cell;
        if (caption) {
            cell.Set(text, spec.left, spec.top, spec.right, spec.bottom, left, top, right, bottom, 1, 1, 1, 6, 0, 2,
                     2, 1);
        } else {
            const int further = spec.value == Value::kRemarks ? 0 : 2;
            cell.Set(text, spec.left, spec.top, spec.right, spec.bottom, left, top, right, bottom, 1, 1, 1, 0, 0,
                     further, further, 0);
        }
        m_layout.m_cells.Add(cell);
    }
    m_layout.ComputeCellBounds();
}

CString CAstCardDoc::MethodName(int nMethod) {
    switch (nMethod) {
    case 0: return "平均年限法";
    case 1: return "工作量法";
    case 2: return "年数和法";
    case 3: return "双倍余额递减法";
    default: return CString();
    }
}

// ---- what the views use ----

CView* CAstCardDoc::FindView(int nKind) {
    // The kind doubles as the splitter column: 0 gives the first pane id, 1 the next. Other kinds
    // are refused before an id is formed.
    if (nKind != kListView && nKind != kFormView) return nullptr;
    // The panes of the frame's splitter: the list first, the form beside it.
    const int id = static_cast<int>(AFX_IDW_PANE_FIRST) + nKind;
    for (CView* view : GetViews())
        if (view && view->GetDlgCtrlID() == id) return view;
    return nullptr;
}

// The cast gives null both when the view is absent and when it does not implement IAstCardForm, so
// callers have to test the result.
IAstCardForm* CAstCardDoc::GetForm() { return dynamic_cast<IAstCardForm*>(FindView(kFormView)); }

BOOL CAstCardDoc::CanEdit() { return HasModuleRight(1, "30"); }

CString CAstCardDoc::GetGroupName() {
    // The name counts only while the record belongs to the current group code; otherwise the
    // result is empty.
    return m_group.KNO() == m_strGroupCode ? m_group.NA() : CString();
}

void CAstCardDoc::SetGroup(const CString& code) {
    m_strGroupCode = code;
    m_group = CZwSubt(1);
    m_group.KNO() = code;
    // An empty code is not looked up. After a failed load the record is replaced again, so that it
    // holds the code and nothing else.
    if (!code.IsEmpty() && !m_group.Load(pDatabase, 0, false)) {
        m_group = CZwSubt(1);
        m_group.KNO() = code;
    }
}

// Replaces the current card without asking, so edits not yet written are lost; a caller that wants
// them has to save first.
void CAstCardDoc::SelectCard(const CString& code) {
    m_card.Clear();
    m_card.KNO = code;
    LoadData();
}

int CAstCardDoc::ListCards() {
    CWaitCursor wait;
    m_cardCodes.RemoveAll();
    m_cardNames.RemoveAll();
    m_listedCards.clear();
    try {
        return CAstRecord::ListCodes(m_strGroupCode, m_cardCodes, m_cardNames, pDatabase, &m_listedCards);
    } catch (CDaoException& e) {
        // The three lists belong together row by row, so a partly filled set is dropped whole. The
        // 0 returned here looks the same as that of a group without cards.
        m_cardCodes.RemoveAll();
        m_cardNames.RemoveAll();
        m_listedCards.clear();
        ShowEngineError("固定资产卡片未能列出：", e);
        return 0;
    }
}

// Save compares m_card with m_savedCard. TRUE with *pbWritten FALSE means there was nothing to
// write. After an exception or a refusal m_savedCard is left alone, so the typed changes still
// count as unsaved in HasChanges.
BOOL CAstCardDoc::WriteCard(BOOL* pbWritten) {
    if (pbWritten) *pbWritten = FALSE;
    CString refusal;
    try {
        const bool written = m_card.Save(m_savedCard, pDatabase, &refusal, &m_shownCard);
        if (pbWritten) *pbWritten = written ? TRUE : FALSE;
    } catch (CDaoException& e) {
        ShowEngineError("固定资产卡片未能存盘：", e);
        return FALSE;
    }
    if (!refusal.IsEmpty()) {
        // The page keeps what was typed; it is not saved.
        AfxMessageBox(refusal, MB_ICONERROR);
        return FALSE;
    }
    m_savedCard = m_card;
    // The page now shows the card as stored under its (maybe new) code.
    m_shownCard.card = m_card.StoredPart();
    m_shownCard.stored = true;
    return TRUE;
}

// Turns the codes into the records ListCards read; a code not in that list is passed over. TRUE
// means only that the engine did not fail: cards may have been refused, so the caller has to look
// at *pDeleted. The lists and the current card are not touched here, and deleted cards stay listed
// until ListCards runs again.
BOOL CAstCardDoc::DeleteCards(const CStringArray& codes, CStringArray* pDeleted) {
    if (pDeleted) pDeleted->RemoveAll();
    // The cards as the list read them: the store deletes only those still stored so.
    std::vector<CAstRecord> shown;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
        for (const CAstRecord& card : m_listedCards)
            if (card.KNO == codes[i]) shown.push_back(card);
    CStringArray refusals;
    try {
        CAstRecord::DeleteShown(shown, pDatabase, refusals, pDeleted);
    } catch (CDaoException& e) {
        // After an exception no code may be reported as deleted, even if some were already added.
        if (pDeleted) pDeleted->RemoveAll();
        ShowEngineError("固定资产卡片未能删除：", e);
        return FALSE;
    }
    for (INT_PTR i = 0; i < refusals.GetSize(); ++i) ShowAfterTransaction(pDatabase, refusals[i], MB_ICONWARNING);
    return TRUE;
}

void CAstCardDoc::OnUpdateFileSaveAs(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
