/*
 * Shows the account table held by CZwFaShengEDoc and turns commands into changes of that
 * document's members, followed by a reload. A handler changes the account, the level or a flag,
 * Reload has the document load its rows and takes over a switched template, and RedisplayRows
 * brings the result to the screen. The total line runs from AccumulateRow, which adds signed
 * amounts, to ApplyTotalDirections, which turns the sign of a total into a direction word.
 * CommandState answers for the context menu and the update handlers alike, and asks the document
 * with bMove 0 so that asking moves nothing.
 */
#include "ledger/books/ui/ZwFaShengEView.h"

#include <cmath>
#include <cstring>

#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/books/BalanceRow.h"
#include "ledger/books/ui/ZwFaShengEDoc.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DC.h"
#include "platform/win/Menu.h"

using vx::grid::Eq;

// The refresh id is the base view's kReloadCommand, so the entry here takes the command before the
// base map is searched.
IMPLEMENT_DYNCREATE(CZwFaShengEView, CForthView)

BEGIN_MESSAGE_MAP(CZwFaShengEView, CForthView)
    ON_COMMAND(CZwFaShengEView::kSubAccountsCommand, OnSubAccountBalance)
    ON_COMMAND(CZwFaShengEView::kBackCommand, OnBack)
    ON_COMMAND(CZwFaShengEView::kRefreshCommand, OnRefresh)
    ON_COMMAND(CZwFaShengEView::kNextLevelCommand, OnNextLevel)
    ON_COMMAND(CZwFaShengEView::kAllLevelsCommand, OnAllLevels)
    ON_COMMAND(CZwFaShengEView::kIncludeCommand, OnToggleInclude)
    ON_COMMAND(CZwFaShengEView::kOwnBookCommand, OnToggleOwnBook)
    ON_COMMAND(CZwFaShengEView::kDropLevelCommand, OnToggleDropLevel)
    ON_COMMAND(CZwFaShengEView::kDropQuietCommand, OnToggleDropQuiet)
    ON_UPDATE_COMMAND_UI(CZwFaShengEView::kSubAccountsCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CZwFaShengEView::kBackCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CZwFaShengEView::kNextLevelCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CZwFaShengEView::kAllLevelsCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CZwFaShengEView::kIncludeCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CZwFaShengEView::kOwnBookCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CZwFaShengEView::kDropLevelCommand, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(CZwFaShengEView::kDropQuietCommand, OnUpdateCommand)
END_MESSAGE_MAP()

CZwFaShengEView::CZwFaShengEView() = default;
CZwFaShengEView::~CZwFaShengEView() = default;

// Null without a document or with one of another class, so the callers test the result before
// using it.
CZwFaShengEDoc* CZwFaShengEView::GetBalanceDoc() const { return dynamic_cast<CZwFaShengEDoc*>(GetDocument()); }

// Going down and going back rest on the codes in the rows. With the code column hidden
// GetRowAccount has none to give, so both commands are off.
bool CZwFaShengEView::HasCodeColumn() const {
    const CZwFaShengEDoc* doc = GetBalanceDoc();
    return doc && doc->FindColumnOfField(CZwFaShengEDoc::kCodeField) >= 0;
}

void CZwFaShengEView::InitLayout() {
    const CZwFaShengEDoc* doc = GetBalanceDoc();
    // The flag is taken at layout time. A reload that keeps the template and skips the layout
    // would leave the old value, which is why the level commands go through Reload(true).
    m_bNextLevel = doc && doc->m_strLevel != "0" ? 1 : 0;
    m_nTotalRows = 1;
    CForthView::InitLayout();
}

void CZwFaShengEView::GetFieldValue(CFormHeadNote& field) {
    // The base goes first, so the three prompts below replace its words and other fields keep what
    // it gave them.
    CForthView::GetFieldValue(field);
    const CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc) return;
    if (field.sNote == "账户代码")
        field.sWords = doc->m_strAccount;
    else if (field.sNote == "账户名称")
        field.sWords = doc->m_strAccountName;
    else if (field.sNote == "日期")
        field.sWords = FormatDateRangeCaption(doc->m_strStart, doc->m_strEnd, CString(), true);
}

// Returns 1 when the cell was drawn here, else 0. It draws just one case: the name in place of the
// code, in a body cell of the code column while the name column is hidden.
int CZwFaShengEView::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc || !pDC || !Eq(region, "TEXT")) return 0;
    const int code = doc->FindColumnOfField(CZwFaShengEDoc::kCodeField);
    if (item != code || doc->FindColumnOfField(CZwFaShengEDoc::kNameField) >= 0) return 0;
    const int nameCell = doc->ExtraCellIndex(CZwFaShengEDoc::kNameCell);
    if (line < 0 || line >= doc->GetRowCount() || nameCell >= doc->rows[line].GetSize()) return 0;
    if (item < 0 || item >= doc->colIndex.GetSize()) return 0;
    // The alignments are indexed through colIndex, not by the shown position in item.
    const int t = doc->colIndex[item];
    OutputItemText(line, item, pDC, doc->rows[line][nameCell], doc->colAligns[t], region, 0);
    return 1;
}

void CZwFaShengEView::GetExportCellText(int row, int column, CString& text) {
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc || column != doc->FindColumnOfField(CZwFaShengEDoc::kCodeField)) return;
    if (doc->FindColumnOfField(CZwFaShengEDoc::kNameField) >= 0) return;
    const int nameCell = doc->ExtraCellIndex(CZwFaShengEDoc::kNameCell);
    if (row < 0 || row >= doc->GetRowCount() || nameCell >= doc->rows[row].GetSize()) return;
    // The name without the blanks that indent it below its parent: the code shows the level.
    CString name = doc->rows[row][nameCell];
    name.TrimLeft(" ");
    // With the code "1001" and the name cell "  现金" the exported text is "1001 现金"; an empty name
    // leaves the code alone.
    if (!name.IsEmpty()) text = text.IsEmpty() ? name : text + " " + name;
}

// ---------------- totals ----------------

void CZwFaShengEView::AccumulateRow(int row, CDoubleArray& sums) {
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount() || !doc->IsRowCounted(row)) return;
    const CStringArrayEx& cells = doc->rows[row];
    struct Summed {
        int field;
        int extraCell;  // -1: the column's own text
    };
    // Opening and closing amounts are read from the signed extra cells, so that 300 and -800 add
    // up to -500. The turnovers have no such cell and are read from their own columns.
    const Summed summed[] = {{CZwFaShengEDoc::kOpeningAmountField, CZwFaShengEDoc::kOpeningAmountCell},
                             {CZwFaShengEDoc::kDebitAmountField, -1},
                             {CZwFaShengEDoc::kCreditAmountField, -1},
                             {CZwFaShengEDoc::kClosingAmountField, CZwFaShengEDoc::kClosingAmountCell}};
    for (const Summed& s : summed) {
        const int column = doc->FindColumnOfField(s.field);
        // A sum is kept under its shown column, so a hidden column, or one that is not summed, has
        // no place to add to.
        if (column < 0 || column >= sums.GetSize() || !IsSummedColumn(column)) continue;
        const int cell = s.extraCell < 0 ? column : doc->ExtraCellIndex(s.extraCell);
        if (cell >= cells.GetSize()) continue;
        sums[column] += TextToDouble(cells[cell]);
    }
}

// Changes texts in place and must run once on a set of totals: it turns -500 into "贷" and 500, and
// a second pass would read that 500 as a debit. Without a document words stays empty, so the
// callers' loops do nothing.
void CZwFaShengEView::ApplyTotalDirections(CStringArray& texts, CStringArray& words) {
    words.RemoveAll();
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc) return;
    words.SetSize(texts.GetSize());
    struct Group {
        int direction;
        int amount;
        int quantity;
    };
    const Group groups[] = {
        {CZwFaShengEDoc::kOpeningDirectionField, CZwFaShengEDoc::kOpeningAmountField,
         CZwFaShengEDoc::kOpeningQuantityField},
        {CZwFaShengEDoc::kClosingDirectionField, CZwFaShengEDoc::kClosingAmountField,
         CZwFaShengEDoc::kClosingQuantityField}};
    // A hidden column counts as 0, so a table without quantities is judged by its amounts alone.
    auto valueOf = [&](int column) {
        return column >= 0 && column < texts.GetSize() ? TextToDouble(texts[column]) : 0.0;
    };
    for (const Group& g : groups) {
        const int direction = doc->FindColumnOfField(g.direction);
        if (direction < 0 || direction >= texts.GetSize()) continue;
        const int amount = doc->FindColumnOfField(g.amount);
        const int quantity = doc->FindColumnOfField(g.quantity);
        const double amountTotal = valueOf(amount);
        // The amount decides unless it is within 0.000001 of zero; then the quantity does. An
        // amount of 0 with a quantity of -3 gives "贷" and a shown quantity of 3.
        const int sign = std::fabs(amountTotal) <= 1e-6 ? SignOf(valueOf(quantity)) : SignOf(amountTotal);
        words[direction] = sign == 0 ? CString("平") : BalanceDirectionText(sign);
        if (sign == 0) continue;
        // Both figures take the one sign, so they stay true to the direction word: amount -500
        // with quantity 20 shows "贷", 500 and -20.
        for (const int column : {amount, quantity}) {
            if (column < 0 || column >= texts.GetSize()) continue;
            texts[column] = ReplaceAll(FormatNumber(valueOf(column) * sign, 0, 0, 6, false), ",", "");
        }
    }
}

void CZwFaShengEView::DrawTotalValues(int firstLine, int lastLine, CStringArray& texts, CDC* pDC) {
    CStringArray words;
    // The signs have to be settled before the base draws the numbers from texts. The words are
    // drawn separately and do not enter texts here.
    ApplyTotalDirections(texts, words);
    for (int column = 0; column < words.GetSize(); ++column)
        if (!words[column].IsEmpty())
            DrawSpanText(pDC, words[column], column, firstLine, column, lastLine, "FORMFOOT", "MID");
    CForthView::DrawTotalValues(firstLine, lastLine, texts, pDC);
}

void CZwFaShengEView::GetTotalLineTexts(CStringArray& texts) {
    // The base has to fill the totals first, as the directions are derived from them. Unlike the
    // drawing, the words go into the texts themselves here.
    CForthView::GetTotalLineTexts(texts);
    CStringArray words;
    ApplyTotalDirections(texts, words);
    for (int column = 0; column < words.GetSize() && column < texts.GetSize(); ++column)
        if (!words[column].IsEmpty()) texts[column] = words[column];
}

// ---------------- the context menu and the commands' state ----------------

void CZwFaShengEView::AddContextMenuItems(CMenu* pPopup) {
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!pPopup || !doc) return;
    // Inserting by command puts an item in front of the Cut item, so the entries appear in the
    // order of these calls.
    auto item = [pPopup](UINT id, const char* text) { pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, id, text); };
    auto separator = [pPopup] { pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR); };
    item(kSubAccountsCommand, "子目余额");
    item(kBackCommand, "后退");
    separator();
    item(kNextLevelCommand, "下级同级账户");
    item(kAllLevelsCommand, "所有下级账户");
    separator();
    // One command serves both modules under different captions: kIncludeCommand is the other
    // side's records in module 2 and unreviewed vouchers otherwise.
    if (doc->nModule == 2) {
        item(kOwnBookCommand, "含本账户账簿记录");
        item(kIncludeCommand, "含对方账户账簿记录");
    } else {
        item(kIncludeCommand, "包含未核凭证");
    }
    item(kDropLevelCommand, "去掉余额平的账户");
    if (doc->m_bWithTurnover) item(kDropQuietCommand, "去掉零发生额的账户");
    separator();
    pPopup->InsertMenu(ID_EDIT_SELECT_ALL, MF_BYCOMMAND | MF_STRING, kRefreshCommand, "刷新");
}

BOOL CZwFaShengEView::CommandState(UINT nID, int& check) {
    // Stays -1 for a command without a check mark and for one refused below, so the callers leave
    // its mark alone.
    check = -1;
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc) return FALSE;
    const bool body = Eq(m_szCurRegion, "TEXT");
    switch (nID) {
    // Both level commands compare with "1", so exactly one of the two is checked whatever the text
    // holds.
    case kNextLevelCommand: check = doc->m_strLevel == "1"; return TRUE;
    case kAllLevelsCommand: check = doc->m_strLevel != "1"; return TRUE;
    case kIncludeCommand: check = doc->m_bInclude != 0; return TRUE;
    case kOwnBookCommand:
        if (doc->nModule != 2) return FALSE;
        check = doc->m_bOwnBook != 0;
        return TRUE;
    case kDropLevelCommand: check = doc->m_bDropZeroBalance != 0; return TRUE;
    case kDropQuietCommand:
        if (!doc->m_bWithTurnover) return FALSE;
        check = doc->m_bDropZeroTurnover != 0;
        return TRUE;
    case kBackCommand: {
        CString previous;
        // GoUp with 0 reports whether there is a way back and leaves the current account as it is.
        return body && HasCodeColumn() && doc->GoUp(previous, 0) ? TRUE : FALSE;
    }
    case kSubAccountsCommand:
        return body && HasCodeColumn() && doc->GoToAccount(doc->GetRowAccount(m_nCurRow), 0) ? TRUE : FALSE;
    default: return TRUE;
    }
}

// Besides answering, it sets the check mark in the popup. For an id that is not listed below the
// answer of CommandState is dropped and the base decides.
BOOL CZwFaShengEView::IsContextCommandEnabled(UINT nID) {
    int check = -1;
    const BOOL enabled = CommandState(nID, check);
    if (check >= 0)
        if (CMenu* popup = m_pContextMenu.GetSubMenu(0))
            popup->CheckMenuItem(nID, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
    switch (nID) {
    case kSubAccountsCommand:
    case kBackCommand:
    case kNextLevelCommand:
    case kAllLevelsCommand:
    case kIncludeCommand:
    case kOwnBookCommand:
    case kDropLevelCommand:
    case kDropQuietCommand:
    case kRefreshCommand: return enabled;
    default: return CForthView::IsContextCommandEnabled(nID);
    }
}

void CZwFaShengEView::OnUpdateCommand(CCmdUI* pCmdUI) {
    int check = -1;
    pCmdUI->Enable(CommandState(pCmdUI->m_nID, check));
    if (check >= 0) pCmdUI->SetCheck(check);
}

// ---------------- reloading ----------------

void CZwFaShengEView::Relayout() {
    InitLayout();
    // The print format is read for the current template number, so this follows the switch of
    // template; without an open database the old format stays.
    if (m_pDatabase && m_pDatabase->IsOpen()) m_printFormat.Load(m_pDatabase, m_nFlag, m_printFormat.m_strFieldMode);
    SyncColumnWidths();
}

void CZwFaShengEView::Reload(bool bRelayout) {
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc) return;
    // LoadData may switch the template when the kinds of the listed accounts change. Comparing the
    // number before and after shows whether the old layout still fits.
    const int before = doc->docEntry.nNumber;
    doc->LoadData();
    if (bRelayout || doc->docEntry.nNumber != before) Relayout();
    // The rows are taken after the layout, so that they meet the columns they were built for.
    // Drawing is left to the caller, which may still move the current row.
    TakeNewRows();
    m_nCurCol = 0;
}

void CZwFaShengEView::OnSubAccountBalance() {
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc || !Eq(m_szCurRegion, "TEXT") || !HasCodeColumn()) return;
    if (!doc->GoToAccount(doc->GetRowAccount(m_nCurRow), 1)) return;
    // Set before the reload, since the old row index means nothing in the list of sub-accounts.
    m_nCurRow = 0;
    Reload(false);
    RedisplayRows();
}

void CZwFaShengEView::OnBack() {
    CZwFaShengEDoc* doc = GetBalanceDoc();
    if (!doc || !HasCodeColumn()) return;
    CString left;
    if (!doc->GoUp(left, 1)) return;
    Reload(false);
    // Row 0 is the fallback: the account just left may be missing from the list, for instance when
    // a dropping option removes it.
    m_nCurRow = 0;
    for (int row = 0; row < doc->GetRowCount(); ++row) {
        if (doc->GetRowAccount(row) != left) continue;
        m_nCurRow = row;
        break;
    }
    // The current row is a body row now, and the sub-account command works only while the region
    // says so.
    std::strcpy(m_szCurRegion, "TEXT");
    RedisplayRows();
}

void CZwFaShengEView::OnRefresh() {
    // The layout is forced because the level and the flags can change while the template number
    // stays the same.
    Reload(true);
    RedisplayRows();
}

void CZwFaShengEView::OnNextLevel() {
    if (CZwFaShengEDoc* doc = GetBalanceDoc()) doc->m_strLevel = "1";
    OnRefresh();
}

void CZwFaShengEView::OnAllLevels() {
    if (CZwFaShengEDoc* doc = GetBalanceDoc()) doc->m_strLevel = "0";
    OnRefresh();
}

void CZwFaShengEView::OnToggleInclude() {
    if (CZwFaShengEDoc* doc = GetBalanceDoc()) doc->m_bInclude = !doc->m_bInclude;
    OnRefresh();
}

void CZwFaShengEView::OnToggleOwnBook() {
    if (CZwFaShengEDoc* doc = GetBalanceDoc()) doc->m_bOwnBook = !doc->m_bOwnBook;
    OnRefresh();
}

void CZwFaShengEView::OnToggleDropLevel() {
    if (CZwFaShengEDoc* doc = GetBalanceDoc()) doc->m_bDropZeroBalance = !doc->m_bDropZeroBalance;
    OnRefresh();
}

void CZwFaShengEView::OnToggleDropQuiet() {
    CZwFaShengEDoc* doc = GetBalanceDoc();
    // In the balance table the command has no effect, not even a reload, matching its disabled
    // state in CommandState.
    if (!doc || !doc->m_bWithTurnover) return;
    doc->m_bDropZeroTurnover = !doc->m_bDropZeroTurnover;
    OnRefresh();
}
