/*
 * Handles the editing of one account's cashier rows for a month in the grid. OnCellChanged sends a
 * typed figure to the amount computation and a typed day to CheckDay, while OnCellEntered fills in
 * an exchange rate from the row's day and the document's account. The document is the shared
 * state: its period completes the days, its row flags hold the result of the day check, and its
 * ownership test decides both the colour and the editability of a row.
 */
#include "cashbook/ui/QxxmView1.h"

#include <cmath>
#include <cstring>

#include "app/QxWinApp.h"
#include "cashbook/CashEntryRules.h"
#include "cashbook/ui/QxxmDoc1.h"
#include "docframe/ui/grid/GridText.h"
#include "platform/dao/DaoException.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/System.h"

using vx::grid::Eq;

IMPLEMENT_DYNCREATE(CQxxmView1, CCashEntryView)

BEGIN_MESSAGE_MAP(CQxxmView1, CCashEntryView)
    ON_COMMAND(CQxxmView1::kFindBookCommand, OnFindAccountBook)
    ON_UPDATE_COMMAND_UI(CQxxmView1::kFindBookCommand, OnUpdateContextCommand)
END_MESSAGE_MAP()

CQxxmView1::CQxxmView1() = default;
CQxxmView1::~CQxxmView1() = default;

CQxxmDoc1* CQxxmView1::GetEntryDoc() const { return dynamic_cast<CQxxmDoc1*>(GetDocument()); }

void CQxxmView1::InitLayout() {
    m_nTotalRows = 1;
    std::strcpy(m_szCurRegion, "TEXT");
    CCashEntryView::InitLayout();
}

void CQxxmView1::GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth,
                         int& maxDecimals, int entering) {
    CCashEntryView::GetCell(row, column, region, text, type, editWidth, maxDecimals, entering);
    if (Eq(region, "HEAD") || Eq(region, "FOOT")) type = "STRING NOT |[]'\"";
}

// Cells outside the TEXT region are locked as well, and so is everything while no document of the
// expected class is attached.
int CQxxmView1::IsCellEditable(int row, int, LPCTSTR region) {
    const CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || !Eq(region, "TEXT")) return 0;
    return doc->IsOtherOperatorsRow(row) ? 0 : 1;
}

COLORREF CQxxmView1::GetTextColor(int column, int row, LPCTSTR region) {
    const CQxxmDoc1* doc = GetEntryDoc();
    // Tested before the base class is asked, so grey wins over any colour the base would give the
    // row.
    if (doc && Eq(region, "TEXT") && doc->IsOtherOperatorsRow(row)) return RGB(192, 192, 192);
    return CCashEntryView::GetTextColor(column, row, region);
}

int CQxxmView1::MarkCode() const { return CQxxmDoc1::kFlag; }

int CQxxmView1::DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) {
    CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || !pDC || !Eq(region, "TEXT") || CodeOfColumn(item) != CQxxmDoc1::kFlag) return 0;
    return DrawMarkCell(pDC, line, item, region);
}

// Writes the result into the row's flag string, one character per column: 1 for a bad day, 0 once
// it is corrected. A database error during the check counts as a bad day. The cell keeps the typed
// text either way.
void CQxxmView1::CheckDay(int row, int column, const CString& text) {
    CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || row < 0 || row >= doc->GetRowCount() || column >= doc->rowFlags[row].GetLength()) return;
    bool valid = false;
    try {
        valid = CCashEntryRules::IsValidDay(doc->m_strPeriod, text, doc->pDatabase);
    } catch (const CDaoException&) {
        valid = false;
    }
    if (!valid) MessageBeep(MB_ICONQUESTION);
    doc->rowFlags[row].SetAt(column, valid ? '0' : '1');
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQxxmView1::OnCellChanged(const CString& text, int row, int column, LPCTSTR region) {
    if (!Eq(region, "TEXT")) return;
    const int code = CodeOfColumn(column);
    // Codes 10 to 49 are the figure columns. The amounts are recomputed before the totals are
    // redrawn, so that the totals take in the new values.
    if (code >= 10 && code <= 49) {
        RecomputeAmounts(row, code, text);
        RedrawTotals();
    } else if (code == CQxxmDoc1::kDay) {
        CheckDay(row, column, text);
    }
}

// Needs a writable document whose account kind is 2; the rate depends on the date, so a row
// without a usable day is left alone.
void CQxxmView1::OnCellEntered(int row, int column, LPCTSTR region) {
    CQxxmDoc1* doc = GetEntryDoc();
    if (!doc || doc->bReadOnly || !Eq(region, "TEXT") || doc->m_nKind != 2) return;
    if (CodeOfColumn(column) != CQxxmDoc1::kRate) return;
    const int day = TextToInt(doc->GetFieldCell(row, CQxxmDoc1::kDay));
    if (day < 1 || day > 31) return;
    CString date;
    // Pads the day to two digits behind the YYYYMM period: 202403 with day 5 gives 20240305, with
    // day 12 it gives 20240312. The check above keeps the day to at most two digits.
    date.Format(day < 10 ? "%s0%d" : "%s%2d", doc->m_strPeriod.GetString(), day);
    FillRate(row, column, date, doc->m_strCode);
}

void CQxxmView1::OnActivateCell() {
    if (Eq(m_szCurRegion, "TEXT") && CodeOfColumn(m_nCurCol) == CQxxmDoc1::kSummary) {
        CopyNearestValue();
        return;
    }
    CCashEntryView::OnActivateCell();
}

// The base class fills the field first; the notes named here then overwrite its words, and other
// notes keep them. A period of 202403 is shown as 2024年03月. The opening balance is a stored
// member, whereas the month-end balance is asked from the document at each call.
void CQxxmView1::GetFieldValue(CFormHeadNote& field) {
    CCashEntryView::GetFieldValue(field);
    const CQxxmDoc1* doc = GetEntryDoc();
    if (!doc) return;
    if (field.sNote == "账户代码") field.sWords = doc->m_strCode;
    else if (field.sNote == "账户名称") field.sWords = doc->m_strName;
    else if (field.sNote == "辅助核算") field.sWords = doc->m_strAux;
    else if (field.sNote == "时间") field.sWords = doc->m_strPeriod.Left(4) + "年" + doc->m_strPeriod.Mid(4, 2) + "月";
    else if (field.sNote == "月初余额") field.sWords = CCashEntryRules::FormatBalance("月初：", doc->m_dOpening);
    else if (field.sNote == "月末余额")
        field.sWords = CCashEntryRules::FormatBalance("月末：", doc->GetMonthEndBalance());
}

void CQxxmView1::AddContextMenuItems(CMenu* pPopup) {
    if (!pPopup) return;
    // Both items go in directly before Cut, so they appear in the order of the calls: the command,
    // then the separator.
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_STRING, kFindBookCommand, "查账");
    pPopup->InsertMenu(ID_EDIT_CUT, MF_BYCOMMAND | MF_SEPARATOR);
}

BOOL CQxxmView1::IsContextCommandEnabled(UINT nID) {
    return nID == kFindBookCommand ? MayFindAccountBook() : TRUE;
}

void CQxxmView1::OnFindAccountBook() {
    if (const CQxxmDoc1* doc = GetEntryDoc()) OpenAccountBook(doc->m_strCode);
}
