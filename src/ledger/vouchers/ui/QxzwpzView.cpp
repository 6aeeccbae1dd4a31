// The voucher view: its message map, the editing and cell rules, the rate on
// entry, the change of layout, the fetch flag, Enter and double click.
#include "ledger/vouchers/ui/QxzwpzView.h"

#include <cmath>

#include "docframe/ui/grid/GridText.h"
#include "ledger/accounts/Currencies.h"
#include "ledger/vouchers/VoucherEntryGrid.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/ui/QxzwpzChild.h"
#include "ledger/vouchers/ui/QxzwpzDoc.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Prompts.h"
#include "platform/win/System.h"
#include "platform/win/WinDefs.h"

using vx::grid::Eq;

namespace {

using Grid = CVoucherEntryGrid;

// Commands of the voucher view.
constexpr UINT kCmdLargestNumber = 43202;
constexpr UINT kCmdFreeNumber = 43704;
constexpr UINT kCmdAccountPicker = 43502;
constexpr UINT kCmdViewLedger = 43111;
constexpr UINT kCmdReview = 43701;
constexpr UINT kCmdCancelReview = 43702;
// Commands 43701, 43702 and 43705 all run OnReview. This one has no update handler in the message
// map, so IsContextCommandEnabled is not asked for it there.
constexpr UINT kCmdReviewKey = 43705;
constexpr UINT kCmdPreviousVoucher = 43012;
constexpr UINT kCmdNextVoucher = 43013;
constexpr UINT kCmdEntryTemplate = 43505;
constexpr UINT kCmdSaveAsTemplate = 43715;
constexpr UINT kCmdExchange = 43706;
// 57607 is MFC's standard ID_FILE_PRINT, so the map entry below sends the ordinary print command
// to OnPrintVouchers.
constexpr UINT kCmdPrint = 57607;
constexpr UINT kCmdOverprint = 43400;

// The order matters: position i here is also the index into Grid::Amounts and bit i of the mask
// that RecalcAmounts returns. Moving an entry would write results into the wrong cells.
constexpr int kAmountFields[4] = {Grid::kQuantity, Grid::kPrice, Grid::kDebit, Grid::kCredit};

}  // namespace

IMPLEMENT_DYNCREATE(CQxzwpzView, CForthView)

BEGIN_MESSAGE_MAP(CQxzwpzView, CForthView)
    ON_CBN_CLOSEUP(CQxzwpzView::kFetchFlagCombo, OnFetchFlagCloseUp)
    ON_UPDATE_COMMAND_UI(CQxzwpzView::kFetchFlagCombo, OnUpdateFetchFlag)
    ON_COMMAND(CForthView::kReloadCommand, OnReloadDocument)
    ON_MESSAGE(CQxzwpzView::kDateMessage, OnShowDateMessage)
    // ---- the voucher commands (QxzwpzViewCommands.cpp): this block only ----
    ON_COMMAND(kCmdLargestNumber, OnProposeLargestNumber)
    ON_UPDATE_COMMAND_UI(kCmdLargestNumber, OnUpdateContextCommand)
    ON_COMMAND(kCmdFreeNumber, OnProposeFreeNumber)
    ON_UPDATE_COMMAND_UI(kCmdFreeNumber, OnUpdateContextCommand)
    ON_COMMAND(kCmdAccountPicker, OnAccountPicker)
    ON_UPDATE_COMMAND_UI(kCmdAccountPicker, OnUpdateContextCommand)
    ON_COMMAND(kCmdViewLedger, OnViewLedger)
    ON_UPDATE_COMMAND_UI(kCmdViewLedger, OnUpdateContextCommand)
    ON_COMMAND(kCmdReview, OnReview)
    ON_UPDATE_COMMAND_UI(kCmdReview, OnUpdateContextCommand)
    ON_COMMAND(kCmdCancelReview, OnReview)
    ON_UPDATE_COMMAND_UI(kCmdCancelReview, OnUpdateContextCommand)
    ON_COMMAND(kCmdReviewKey, OnReview)
    ON_COMMAND(kCmdPreviousVoucher, OnPreviousVoucher)
    ON_UPDATE_COMMAND_UI(kCmdPreviousVoucher, OnUpdateContextCommand)
    ON_COMMAND(kCmdNextVoucher, OnNextVoucher)
    ON_UPDATE_COMMAND_UI(kCmdNextVoucher, OnUpdateContextCommand)
    ON_COMMAND(kCmdEntryTemplate, OnEntryTemplate)
    ON_UPDATE_COMMAND_UI(kCmdEntryTemplate, OnUpdateContextCommand)
    ON_COMMAND(kCmdSaveAsTemplate, OnSaveAsTemplate)
    ON_UPDATE_COMMAND_UI(kCmdSaveAsTemplate, OnUpdateContextCommand)
    ON_COMMAND(kCmdExchange, OnCarryExchangeDifference)
    ON_UPDATE_COMMAND_UI(kCmdExchange, OnUpdateContextCommand)
    ON_COMMAND(kCmdPrint, OnPrintVouchers)
    ON_COMMAND(kCmdOverprint, OnOverprintVouchers)
    // ---- end of the voucher commands ----
END_MESSAGE_MAP()

CQxzwpzView::CQxzwpzView() = default;
CQxzwpzView::~CQxzwpzView() = default;

// Null when the view has no document or one of another class; the callers test for it.
CQxzwpzDoc* CQxzwpzView::GetVoucherDoc() const { return dynamic_cast<CQxzwpzDoc*>(GetDocument()); }

// The position holds for the current template only, so look it up again after SwitchLayoutIfNeeded
// instead of keeping it.
int CQxzwpzView::ColumnOf(int field) const {
    const CQxzwpzDoc* doc = GetVoucherDoc();
    return doc ? doc->FindColumnOfField(field) : -1;
}

bool CQxzwpzView::IsFieldItem(int line, int item, LPCTSTR region, const char* prompt) const {
    const CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return false;
    int l = 0, i = 0, foot = 0;
    if (!doc->FindHeadFootField(prompt, l, i, foot)) return false;
    // Anything that is not "HEAD" passes for the foot here, so callers must sort out "TEXT" cells
    // first, or a body cell could match a foot field.
    return l == line && i == item && (foot ? !Eq(region, "HEAD") : Eq(region, "HEAD"));
}

bool CQxzwpzView::IsDateItem(int line, int item, LPCTSTR region) const {
    return IsFieldItem(line, item, region, "制证年") || IsFieldItem(line, item, region, "制证月") ||
           IsFieldItem(line, item, region, "制证日");
}

CString CQxzwpzView::CellText(int row, int column) {
    CString text, type;
    int width = 0, decimals = 0;
    // Calls the base version by name, so the typing rules of the override are skipped; type, width
    // and decimals are thrown away.
    CForthView::GetCell(row, column, "TEXT", text, type, width, decimals, 0);
    return text;
}

void CQxzwpzView::PutCell(int row, int column, const CString& text) {
    // A field that the layout does not show comes in as -1 and is ignored, so the result of
    // ColumnOf can be passed on unchecked.
    if (column < 0) return;
    SetCell(row, column, "TEXT", text);
    if (GetSafeHwnd()) {
        if (CDC* dc = GetDC()) {
            OnPrepareDC(dc);
            DrawItem(dc, row, column, "TEXT");
            ReleaseDC(dc);
        }
    }
}

// ---------------- layout ----------------

void CQxzwpzView::InitLayout() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    m_nTotalRows = 1;
    ShowFetchFlag();
    // Before the document has been opened the caret starts on the voucher number, wherever the
    // template puts that field. Later calls leave the caret where it is.
    if (doc && !doc->bOpened) {
        int line = 0, item = 0, foot = 0;
        if (doc->FindHeadFootField("凭证号", line, item, foot)) {
            m_nCurRow = line;
            m_nCurCol = item;
            vx::grid::CopyRegion(m_szCurRegion, foot ? "FOOT" : "HEAD");
        }
    }
    // Runs last, after the total row count and the starting caret have been set.
    CForthView::InitLayout();
}

void CQxzwpzView::GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                          int& maxDecimals, int entering) {
    // The base fills in all results first; below, only the type of head and foot cells is
    // replaced. Body cells keep the type the base gave them.
    CForthView::GetCell(row, column, region, text, type, editWidth, maxDecimals, entering);
    if (Eq(region, "TEXT")) return;
    if (IsDateItem(row, column, region) || IsFieldItem(row, column, region, "附件数"))
        type = "STRING DIGIT";
    else
        type = "STRING NOT |[]'\"";
}

// ---------------- editing rules ----------------

int CQxzwpzView::IsCellEditable(int row, int column, LPCTSTR region) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || doc->bReadOnly) return 0;
    if (!Eq(region, "TEXT")) return 1;
    // Tested before the account rules, so the summary stays editable even in a row whose account
    // IsAccountFree refuses.
    if (column == ColumnOf(Grid::kSummary)) return 1;
    if (column < 0 || column >= doc->colIndex.GetSize()) return 0;
    // colIndex leads from the display position to the template's formula, and the last two digits
    // of its nType are the field code: 112 would give 12.
    const int code = doc->formTemplate.formulas[doc->colIndex[column]].nType % 100;
    if (code >= 3 && code <= 9) return 0;
    const int account = ColumnOf(Grid::kAccount);
    if (account < 0) return 0;
    const CString code2 = CellText(row, account);
    if (column == account) {
        // The account may be changed freely while the row has no numbers. Once it has some, the
        // account already in the row must also pass IsAccountFree.
        if (!doc->Grid().RowHasNumbers(row)) return 1;
        return doc->IsAccountFree(code2) ? 1 : 0;
    }
    return doc->IsAccountFree(code2) ? 1 : 0;
}

// ---------------- cell rules ----------------

void CQxzwpzView::OnCellChanged(const CString& text, int row, int column, LPCTSTR region) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || doc->bReadOnly) return;
    // Head and foot cells have rules for the number and the date parts; the other fields need no
    // follow-up.
    if (!Eq(region, "TEXT")) {
        if (IsFieldItem(row, column, region, "凭证号"))
            OnVoucherNumberChanged(text, row, column, region);
        else if (IsDateItem(row, column, region))
            OnVoucherDateChanged();
        return;
    }
    if (column < 0 || column >= doc->colIndex.GetSize()) return;
    const int code = doc->formTemplate.formulas[doc->colIndex[column]].nType % 100;
    if (code == Grid::kAccount) {
        if (!doc->IsAccountFree(text)) {
            PutCell(row, column, CString());
            return;
        }
        OnAccountChanged(text, row, column);
    } else if (code >= 10 && code <= 49) {
        // Recalculation comes before the totals because it can rewrite the debit or credit cell of
        // the row, and the totals must include that.
        RecalcAmountCells(text, row, column);
        RedrawTotals();
    }
}

void CQxzwpzView::OnVoucherNumberChanged(const CString& text, int line, int item, LPCTSTR region) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    // CheckVoucherClass gets a copy that it can correct; whatever it leaves there is written back
    // to the field.
    CString number = text;
    CheckVoucherClass(number, doc->pDatabase);
    SetCell(line, item, region, number);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQxzwpzView::OnVoucherDateChanged() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    // Set on each call, also to empty, so a message still waiting in the queue shows the latest
    // text or nothing at all.
    m_strDateMessage = doc->ImpossibleDateMessage();
    if (!m_strDateMessage.IsEmpty()) {
        // One message at a time is in the queue; a second bad date before its delivery just
        // replaces the text. The flag stays false if posting fails, so the next bad date can try
        // again.
        if (!m_bDateMessagePosted && GetSafeHwnd()) m_bDateMessagePosted = PostMessage(kDateMessage) != FALSE;
        return;
    }
    // Reached only with a date that can exist, since the proposal is renewed for the month taken
    // from it.
    if (doc->RenewProposalForDate() && GetSafeHwnd()) Invalidate(FALSE);
}

LRESULT CQxzwpzView::OnShowDateMessage(WPARAM, LPARAM) {
    // Cleared before the box opens: the box runs its own message loop, and a date field left
    // during that time must be able to post again.
    m_bDateMessagePosted = false;
    // Mended meanwhile (another field left): nothing to say.
    if (!m_strDateMessage.IsEmpty()) AfxMessageBox(m_strDateMessage, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

void CQxzwpzView::OnAccountChanged(const CString& text, int row, int column) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    CString name, fz;
    // A result of 1 means a usable account. The name and fz it gives are stored in the row, so
    // that later rules need no new lookup.
    const int found = Grid::LookupAccount(text, doc->pDatabase, name, fz);
    CStringArrayEx& cells = doc->rows[row];
    const Grid grid = doc->Grid();
    // The hidden texts lie in the same array as the visible cells, and the index is tested because
    // a row may be shorter than the layout expects.
    if (grid.HiddenIndex(Grid::kHiddenFz) < cells.GetSize()) cells[grid.HiddenIndex(Grid::kHiddenFz)] = fz;
    CString& flags = doc->rowFlags[row];
    if (column >= 0 && column < flags.GetLength()) {
        // An empty cell is not an error. A wrong code stays in the cell, with a beep and flag '1',
        // which GetTextColor turns into blue text.
        const bool bad = found != 1 && !text.IsEmpty();
        if (bad) MessageBeep(MB_ICONQUESTION);
        flags.SetAt(column, bad ? '1' : '0');
    }
    // The name has one place per layout: its own column when that is shown, otherwise the hidden
    // text of the row.
    const int nameColumn = ColumnOf(Grid::kAccountName);
    if (nameColumn >= 0)
        PutCell(row, nameColumn, name);
    else if (grid.HiddenIndex(Grid::kHiddenName) < cells.GetSize())
        cells[grid.HiddenIndex(Grid::kHiddenName)] = name;
    // The flag and hidden texts were written straight into the document's arrays, so the document
    // has to be told about the row.
    doc->NoteRowsChanged(row);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// The column must be a real display position. With -1 the comparison below would match a field
// that the layout does not show.
void CQxzwpzView::RecalcAmountCells(const CString& text, int row, int column) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    Grid::Amounts a;
    int changed = -1;
    for (int i = 0; i < 4; ++i) {
        const int c = ColumnOf(kAmountFields[i]);
        // Tells RecalcAmounts which fields exist in this layout; one that is not shown takes no
        // value from the row.
        a.shown[i] = c >= 0;
        if (c == column) {
            // The changed cell's value comes from the text passed in, the other three from the
            // grid.
            changed = i;
            a.value[i] = TextToDouble(text);
        } else if (c >= 0) {
            a.value[i] = TextToDouble(CellText(row, c));
        }
    }
    // Field codes 10 to 49 also let in columns outside these four, and those lead to no
    // recalculation.
    if (changed < 0) return;
    // The result is a bit mask over kAmountFields. A mask of 10 (2 + 8) sets bits 1 and 3, so the
    // loop rewrites the price and the credit cell and leaves the quantity and debit cells alone.
    const int rewritten = Grid::RecalcAmounts(a, changed);
    for (int i = 0; i < 4; ++i)
        if (rewritten & (1 << i)) PutCell(row, ColumnOf(kAmountFields[i]), a.text[i]);
}

// ---------------- the rate on entry ----------------

void CQxzwpzView::OnCellEntered(int row, int column, LPCTSTR region) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || doc->bReadOnly || !Eq(region, "TEXT")) return;
    if (column < 0 || column != ColumnOf(Grid::kPrice)) return;
    // Other rows use this column without a rate being filled in, so entering it changes nothing
    // there.
    if (doc->Grid().HiddenText(row, Grid::kHiddenFz) != "2") return;
    FillRateCell(row, column);
}

void CQxzwpzView::FillRateCell(int row, int column) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    const int account = ColumnOf(Grid::kAccount);
    // Only an empty cell is filled, so a rate already typed or loaded is kept.
    if (!doc || account < 0 || !CellText(row, column).IsEmpty()) return;
    // Brings the header up to date from the fields before the rate is looked up. With an invalid
    // date the cell stays empty and no message appears, since merely entering a cell should not
    // raise one.
    if (!doc->ReadHead().IsEmpty()) return;
    const double rate = GetRateAtDate(doc->header.T, CellText(row, account), doc->pDatabase, 1);
    // A rate this close to zero counts as none; with six decimals it would be written as zero or
    // nearly so.
    if (std::fabs(rate) < 1e-6) return;
    const CString text = Grid::NumberText(rate, 6);
    SetCell(row, column, "TEXT", text);
    // The cell rule runs with the rate already in the cell, so the amounts follow it as if it had
    // been typed. The rate is then written once more, so that it stands whatever the recalculation
    // put there.
    OnCellChanged(text, row, column, "TEXT");
    PutCell(row, column, text);
    // PutCell has just painted the cell again, so the frame of the entered cell is drawn over it.
    if (GetSafeHwnd()) {
        if (CDC* dc = GetDC()) {
            OnPrepareDC(dc);
            DrawCellFrame(row, column, "TEXT", dc, TRUE);
            ReleaseDC(dc);
        }
    }
    // The cell being entered holds the rate now: it is no edit of the user's.
    ResyncEntryText();
}

// ---------------- the change of layout ----------------

void CQxzwpzView::OnCellLeaving(int row, int column, LPCTSTR region) {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc || doc->bReadOnly || !Eq(region, "TEXT")) return;
    if (column < 0 || column != ColumnOf(Grid::kAccount)) return;
    (void)row;
    // This may renumber the columns, so the position passed in must not be used after it.
    SwitchLayoutIfNeeded();
}

void CQxzwpzView::SwitchLayoutIfNeeded() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    // Both sides are 0 or 1. When they agree, nothing is rebuilt, which is the usual case on
    // leaving an account cell.
    if (doc->Grid().HasQuantityOrCurrencyRows() == doc->GetTemplateNumber()) return;
    doc->UpdateHeadFootFields(0);
    CVoucherLineArray lines;
    CStringArray names;
    CString fz, flags;
    // The rows must be read out before the template number changes, because they are read by the
    // columns of the current template; SetRowsFromLines later lays them out by the new ones.
    doc->GetLinesFromRows(lines, names, fz, flags);
    // Switches between the two layouts: 0 becomes 1, and 1 becomes (1 + 1) % 2 = 0.
    doc->SetTemplateNumber((doc->GetTemplateNumber() + 1) % 2);
    doc->BuildFromTemplate();
    m_printFormat.m_strFieldMode.Format("%d", doc->GetTemplateNumber());
    doc->SetRowsFromLines(lines, names, fz, flags);
    doc->UpdateHeadFootFields(1);
    // The view keeps at least one row, even when the document has none.
    m_nRows = std::max(1, doc->GetRowCount());
    CForthView::InitLayout();
    // The narrower layout may no longer have the caret's column: with m_nCols at 5, column 6 moves
    // to 4. This must come before the entry text is read again.
    if (m_nCurCol >= m_nCols && Eq(m_szCurRegion, "TEXT")) m_nCurCol = m_nCols - 1;
    ResyncEntryText();
    UpdateScrollSizes(TRUE);
}

void CQxzwpzView::ResyncEntryText() {
    // The cell being entered has its own position apart from the caret, so it needs the same
    // limit.
    if (m_nEditCol >= m_nCols && Eq(m_szEditRegion, "TEXT")) m_nEditCol = m_nCols - 1;
    CString text;
    // Type, width and decimals are read again with the text, since the same position may now hold
    // another field with other typing rules.
    GetCell(m_nEditRow, m_nEditCol, m_szEditRegion, text, m_strCellType, m_nEditWidth, m_nMaxDecimals, 1);
    m_strEntryText = text;
}

// ---------------- fields, colours ----------------

void CQxzwpzView::GetFieldValue(CFormHeadNote& field) {
    // The base value comes first and is then replaced for the operator fields. Both "复核员" and
    // "记账员" show the reviewer's text.
    CForthView::GetFieldValue(field);
    const CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    if (field.sNote == "制证员")
        field.sWords = doc->makerText;
    else if (field.sNote == "复核员" || field.sNote == "记账员")
        field.sWords = doc->reviewerText;
}

// Column comes before row here, the reverse of GetCell and IsCellEditable.
COLORREF CQxzwpzView::GetTextColor(int column, int row, LPCTSTR region) {
    const CQxzwpzDoc* doc = GetVoucherDoc();
    if (doc) {
        const CString* flags = nullptr;
        if (Eq(region, "TEXT")) {
            if (row >= 0 && row < doc->rowFlags.GetSize()) flags = &doc->rowFlags[row];
        } else if (Eq(region, "HEAD")) {
            if (row >= 0 && row < doc->headLineFlags.GetSize()) flags = &doc->headLineFlags[row];
        } else if (row >= 0 && row < doc->footLineFlags.GetSize()) {
            flags = &doc->footLineFlags[row];
        }
        // Any flag other than '0' gives blue. A position beyond the end of the flag string counts
        // as unflagged and gets the base colour.
        if (flags && column >= 0 && column < flags->GetLength() && flags->GetAt(column) != '0') return RGB(0, 0, 255);
    }
    return CForthView::GetTextColor(column, row, region);
}

// ---------------- the fetch flag ----------------

void CQxzwpzView::ShowFetchFlag() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    auto* frame = dynamic_cast<CQxzwpzChild*>(GetParentFrame());
    CComboBox* combo = frame ? frame->GetFetchFlagCombo() : nullptr;
    if (!doc || !combo) return;
    // The list position is the stored number itself, so the order of the combo box entries must
    // not change.
    combo->SetCurSel(TextToInt(doc->header.bz));
}

void CQxzwpzView::OnUpdateFetchFlag(CCmdUI* pCmdUI) {
    const CQxzwpzDoc* doc = GetVoucherDoc();
    pCmdUI->Enable(doc && !doc->bReadOnly);
}

void CQxzwpzView::OnFetchFlagCloseUp() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    auto* frame = dynamic_cast<CQxzwpzChild*>(GetParentFrame());
    CComboBox* combo = frame ? frame->GetFetchFlagCombo() : nullptr;
    if (!doc || !combo || doc->bReadOnly) return;
    int selected = combo->GetCurSel();
    // GetCurSel returns -1 when nothing is chosen; that is taken as the first entry, and the box
    // is made to show it.
    if (selected < 0) {
        selected = 0;
        combo->SetCurSel(0);
    }
    // Opening and closing the list without another choice must not mark the voucher as changed.
    if (selected == TextToInt(doc->header.bz)) return;
    doc->header.bz.Format("%d", selected);
    m_bModified = 1;
}

// ---------------- Enter and activation ----------------

BOOL CQxzwpzView::OnEnterKey() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    // FALSE leaves Enter to its normal handling. The test for a negative column is needed because
    // ColumnOf gives -1 when the account is not shown, which a caret at -1 would match.
    if (!doc || !Eq(m_szCurRegion, "TEXT") || m_nCurCol != ColumnOf(Grid::kAccount) || m_nCurCol < 0) return FALSE;
    const CString code = CellText(m_nCurRow, m_nCurCol);
    CString name, fz;
    // With a usable account in the cell Enter goes on as normal; an empty or unusable code opens
    // the picker instead.
    if (!code.IsEmpty() && Grid::LookupAccount(code, doc->pDatabase, name, fz) == 1) return FALSE;
    OnAccountPicker();
    return TRUE;
}

void CQxzwpzView::OnActivateCell() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    if (!doc) return;
    if (!Eq(m_szCurRegion, "TEXT")) {
        // FALSE asks for the first free number, not the largest.
        if (IsFieldItem(m_nCurRow, m_nCurCol, m_szCurRegion, "凭证号")) ProposeVoucherNumber(FALSE);
        return;
    }
    // In a read-only voucher every body cell leads to the picker command, so none of the filling
    // below can change it.
    if (doc->bReadOnly) {
        OnAccountPicker();
        return;
    }
    ActivateBodyCell();
}

void CQxzwpzView::ActivateBodyCell() {
    CQxzwpzDoc* doc = GetVoucherDoc();
    const int row = m_nCurRow, column = m_nCurCol;
    if (column == ColumnOf(Grid::kSummary)) {
        CopyNearestValue();
        return;
    }
    const int debit = ColumnOf(Grid::kDebit), credit = ColumnOf(Grid::kCredit);
    if (column < 0 || (column != debit && column != credit)) {
        OnAccountPicker();
        return;
    }
    if (debit < 0 || credit < 0) return;
    // The balance is offered only while both amounts are empty, so an amount already entered is
    // not overwritten.
    if (!CellText(row, debit).IsEmpty() || !CellText(row, credit).IsEmpty()) return;
    if (!IsCellEditable(row, column, "TEXT")) return;
    // The row gets what the other rows lack. If they give 100, a credit cell is filled with 100.00
    // and a debit cell with -100.00; either one brings the voucher to zero.
    const double balance = doc->Grid().BalanceWithout(row);
    const CString text = Grid::NumberText(column == debit ? -balance : balance, 2);
    SetCell(row, column, "TEXT", text);
    // The filled amount goes through the same rules as a typed one, so price and totals follow it.
    OnCellChanged(text, row, column, "TEXT");
    OnCellEntered(row, column, "TEXT");
    MoveCurrentCell(row, column, 0, "TEXT", 0, 0, 1);
    SyncCurrentCell();
    // The amount was not typed, so the change is marked here by hand.
    m_bModified = 1;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// The overprint mode is ignored here; a derived view can override this to act between two
// vouchers.
BOOL CQxzwpzView::PrepareNextVoucher(int) { return TRUE; }

