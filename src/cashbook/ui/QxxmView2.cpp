/*
 * Handles the editing of one day's cashier rows, where the account can differ from row to row. A
 * typed or chosen code goes through OnAccountChanged, which stores the account's name, kind and
 * error flag with the row; the rate lookup and the drawing of the code cell read them later.
 * Leaving the code cell may change the template, and stepping to another day reloads the document.
 * After either change the view must lay itself out again and take the new rows before it goes on.
 */
#include "cashbook/ui/QxxmView2.h"

#include <cmath>

#include "cashbook/CashEntryRules.h"
#include "cashbook/ui/QxxmDoc2.h"
#include "docframe/ui/grid/GridText.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/System.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CQxxmView2, CCashEntryView)

BEGIN_MESSAGE_MAP(CQxxmView2, CCashEntryView)
    ON_COMMAND(CQxxmView2::kDirectoryCommand, OnAccountDirectory)
    ON_COMMAND(CQxxmView2::kFindBookCommand, OnFindAccountBook)
    ON_COMMAND(CQxxmView2::kPreviousDayCommand, OnPreviousDay)
    ON_COMMAND(CQxxmView2::kNextDayCommand, OnNextDay)
    ON_UPDATE_COMMAND_UI(CQxxmView2::kDirectoryCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView2::kFindBookCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView2::kPreviousDayCommand, OnUpdateContextCommand)
    ON_UPDATE_COMMAND_UI(CQxxmView2::kNextDayCommand, OnUpdateContextCommand)
END_MESSAGE_MAP()

CQxxmView2::CQxxmView2() = default;
CQxxmView2::~CQxxmView2() = default;

CQxxmDoc2* CQxxmView2::GetDateDoc() const { return dynamic_cast<CQxxmDoc2*>(GetDocument()); }

void CQxxmView2::InitLayout() {
    // Set ahead of the base call, so that the base class lays out the grid with the total row
    // already known.
    m_nTotalRows = 1;
    CCashEntryView::InitLayout();
}

int CQxxmView2::IsCellEditable(int, int column, LPCTSTR region) {
    if (!Eq(region, "TEXT")) return 1;
    const int code = CodeOfColumn(column);
    // The name is derived from the code by OnAccountChanged, so typing into it is refused, as it
    // is in the columns with codes 6 to 9. Cells outside the TEXT region stay editable.
    return code == CQxxmDoc2::kName || (code >= 6 && code <= 9) ? 0 : 1;
}

// Looks the code up and brings the row's kind, flag and name into line with it. An empty code is
// no error: it gets flag 0 and no beep. A database error is treated like an unusable account, so a
// code that is not empty is then marked.
void CQxxmView2::OnAccountChanged(const CString& code, int row, int column) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount()) return;
    CString name, kind;
    bool usable = false;
    try {
        usable = CCashEntryRules::LookUpAccount(doc->pDatabase, code, &name, &kind);
    } catch (const CDaoException&) {
        usable = false;
    }
    // OnCellEntered compares this text with 2 before it fills in a rate, so it has to be renewed
    // with each change of code.
    doc->SetExtra(row, CQxxmDoc2::kKind, kind);
    const bool bad = !usable && !code.IsEmpty();
    if (bad) MessageBeep(MB_ICONQUESTION);
    if (column >= 0 && column < doc->rowFlags[row].GetLength()) doc->rowFlags[row].SetAt(column, bad ? '1' : '0');
    // With the name column hidden the name goes into an extra text of the row, from which
    // DrawCellCustom paints it in the code cell.
    if (doc->FindColumnOfField(CQxxmDoc2::kName) >= 0) PutFieldCell(row, CQxxmDoc2::kName, name);
    else doc->SetExtra(row, CQxxmDoc2::kFullName, name);
}

void CQxxmView2::OnCellChanged(const CString& text, int row, int column, LPCTSTR region) {
    if (!Eq(region, "TEXT")) return;
    const int code = CodeOfColumn(column);
    if (code == CQxxmDoc2::kCode) {
        OnAccountChanged(text, row, column);
    } else if (code == CQxxmDoc2::kFlag) {
        PutFieldCell(row, CQxxmDoc2::kFlag, text);
    } else if (code >= 10 && code <= 49) {
        RecomputeAmounts(row, code, text);
        RedrawTotals();
    }
}

// The account is read from the row itself, so nothing is filled when the template has no code
// column.
void CQxxmView2::FillRateFromTable(int row, int column) {
    CQxxmDoc2* doc = GetDateDoc();
    if (doc && doc->FindColumnOfField(CQxxmDoc2::kCode) >= 0)
        FillRate(row, column, doc->m_strDate, doc->GetFieldCell(row, CQxxmDoc2::kCode));
}

void CQxxmView2::OnCellEntered(int row, int column, LPCTSTR region) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || !Eq(region, "TEXT")) return;
    const int code = CodeOfColumn(column);
    // Entering the code or the name cell repeats the lookup just for the beep; it changes neither
    // the flag nor the name. A database error leaves usable false and so beeps too.
    if (code == CQxxmDoc2::kCode || code == CQxxmDoc2::kName) {
        const CString account = doc->GetFieldCell(row, CQxxmDoc2::kCode);
        bool usable = false;
        try {
            usable = CCashEntryRules::LookUpAccount(doc->pDatabase, account);
        } catch (const CDaoException&) {
        }
        if (!account.IsEmpty() && !usable) MessageBeep(MB_ICONQUESTION);
    } else if (code == CQxxmDoc2::kRate && !doc->bReadOnly && doc->GetExtra(row, CQxxmDoc2::kKind) == "2") {
        FillRateFromTable(row, column);
    }
}

// The template is reconsidered on leaving the code cell, not at each typed character, so the
// columns do not shift while a code is still being entered.
void CQxxmView2::OnCellLeaving(int, int column, LPCTSTR region) {
    CQxxmDoc2* doc = GetDateDoc();
    if (doc && !doc->bReadOnly && Eq(region, "TEXT") && CodeOfColumn(column) == CQxxmDoc2::kCode)
        SwitchQuantityTemplate();
}

// Compares the template the rows need with the one in use and returns when they agree. On template
// 0, a first quantity row makes the answer 1 and the page goes to template 1; once the last such
// row is gone the answer is 0 and it goes back.
void CQxxmView2::SwitchQuantityTemplate() {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || doc->HasQuantityOrCurrencyRows() == doc->docEntry.nNumber) return;
    doc->SwitchTemplate(doc->docEntry.nNumber == 0 ? 1 : 0);
    // The columns have changed, so the layout is rebuilt first, then the rows are taken over, and
    // the scroll range is set last from both.
    InitLayout();
    TakeNewRows();
    UpdateScrollSizes(TRUE);
}

void CQxxmView2::GetFieldValue(CFormHeadNote& field) {
    CCashEntryView::GetFieldValue(field);
    if (const CQxxmDoc2* doc = GetDateDoc(); doc && field.sNote == "时间") field.sWords = doc->m_strDateTitle;
}

int CQxxmView2::MarkCode() const { return CQxxmDoc2::kFlag; }

int CQxxmView2::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || !pDC || !Eq(region, "TEXT") || line < 0 || line >= doc->GetRowCount()) return 0;
    const int code = CodeOfColumn(item);
    if (code == CQxxmDoc2::kFlag) return DrawMarkCell(pDC, line, item, region);
    // Applies while the name column is hidden: the cell is painted with the full name, though its
    // stored text is still the code that lookups and saving need.
    if (code == CQxxmDoc2::kCode && doc->FindColumnOfField(CQxxmDoc2::kName) < 0) {
        OutputItemText(line, item, pDC, doc->GetExtra(line, CQxxmDoc2::kFullName),
                       doc->colAligns[doc->colIndex[item]], region, 0);
        return 1;
    }
    return 0;
}

// Each item is inserted directly before Cut, so the menu shows them in the order of these calls.
// The accelerator texts are labels; the keys themselves are not bound here.
void CQxxmView2::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kDirectoryCommand, "账户目录...(&S)\tF2");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kFindBookCommand, "查账");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kPreviousDayCommand, "上一天\tCtrl+PaUp");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kNextDayCommand, "下一天\tCtrl+PaDn");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
}

BOOL CQxxmView2::IsContextCommandEnabled(UINT nID) {
    CQxxmDoc2* doc = GetDateDoc();
    switch (nID) {
    case kDirectoryCommand: return TRUE;
    case kFindBookCommand: return MayFindAccountBook();
    case kPreviousDayCommand:
    case kNextDayCommand: {
        if (!doc) return FALSE;
        try {
            // Makes a trial step: an empty result means there is no day to go to, and the item is
            // disabled. A database error disables it too, without a message, as this runs while
            // the menu is being updated.
            return CCashEntryRules::StepDay(doc->m_strDate, nID == kNextDayCommand, doc->pDatabase).IsEmpty() ? FALSE
                                                                                                              : TRUE;
        } catch (const CDaoException&) {
            return FALSE;
        }
    }
    default: return TRUE;
    }
}

// Takes the Enter key over when the current code names no usable account, and opens the directory
// instead. For a usable code it returns FALSE and leaves the key to the caller. A failed lookup
// also opens the directory.
BOOL CQxxmView2::OnEnterKey() {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc || !Eq(m_szCurRegion, "TEXT") || CodeOfColumn(m_nCurCol) != CQxxmDoc2::kCode) return FALSE;
    bool usable = false;
    try {
        usable = CCashEntryRules::LookUpAccount(doc->pDatabase, doc->GetFieldCell(m_nCurRow, CQxxmDoc2::kCode));
    } catch (const CDaoException&) {
    }
    if (usable) return FALSE;
    OnAccountDirectory();
    return TRUE;
}

void CQxxmView2::OnActivateCell() {
    if (Eq(m_szCurRegion, "TEXT") && CodeOfColumn(m_nCurCol) == CQxxmDoc2::kSummary) {
        CopyNearestValue();
        return;
    }
    OnAccountDirectory();
}

void CQxxmView2::OnAccountDirectory() {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc) return;
    // A code can be chosen just on a code cell of a writable page. Elsewhere the directory opens
    // for viewing, and its result is ignored even when it is closed with OK.
    const bool choose = Eq(m_szCurRegion, "TEXT") && !doc->bReadOnly && CodeOfColumn(m_nCurCol) == CQxxmDoc2::kCode;
    CAccountDirDlg dlg(0, doc->pDatabase, choose ? 1 : 0,
                       choose ? doc->GetFieldCell(m_nCurRow, CQxxmDoc2::kCode) : CString());
    if (dlg.DoModal() != IDOK || !choose) return;
    // The position is kept so that all the following steps work on the same cell. The chosen code
    // passes through the same handlers as a typed one, which brings in its name, kind and flag.
    const int row = m_nCurRow, column = m_nCurCol;
    SetCell(row, column, "TEXT", dlg.m_strCode);
    OnCellChanged(dlg.m_strCode, row, column, "TEXT");
    OnCellEntered(row, column, "TEXT");
    MoveCurrentCell(row, column, 0, "TEXT", 0, 0, 1);
    m_bModified = 1;
}

void CQxxmView2::OnFindAccountBook() {
    CQxxmDoc2* doc = GetDateDoc();
    if (doc && doc->FindColumnOfField(CQxxmDoc2::kCode) >= 0)
        OpenAccountBook(doc->GetFieldCell(m_nCurRow, CQxxmDoc2::kCode));
}

// Finds the new date before anything is asked or changed, so at the end of the range, or on a
// database error, the page stays as it is.
void CQxxmView2::StepDay(bool next) {
    CQxxmDoc2* doc = GetDateDoc();
    if (!doc) return;
    CString date;
    try {
        date = CCashEntryRules::StepDay(doc->m_strDate, next, doc->pDatabase);
    } catch (const CDaoException&) {
        return;
    }
    // The save question comes before GoToDate, because the reload replaces the rows; when it is
    // refused, the old day stays on the page.
    if (date.IsEmpty() || !doc->SaveModified()) return;
    doc->GoToDate(date);
    // The other day may need the other template, so the layout is rebuilt before its rows are
    // taken.
    InitLayout();
    TakeNewRows();
    m_nCurRow = 0;
    m_nCurCol = 0;
    m_nCaretPos = 0;  // at the start of the first cell, not where the left cell had it
    RedisplayRows();
    // Cleared last, since the rows now shown come from the reload and hold no typing yet.
    m_bModified = 0;
}

void CQxxmView2::OnPreviousDay() { StepDay(false); }

void CQxxmView2::OnNextDay() { StepDay(true); }
