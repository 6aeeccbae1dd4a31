/*
 * Gives the cashier entry pages their common ground: body cells reached by field code, extra texts
 * kept behind the columns, figure formatting and the open parameters. A page overrides CollectRow
 * to say what a row becomes on saving, and IsRowCounted asks that same method, so totals follow
 * the save's rule. RowCells, ProblemLine and ConfirmProblems are building blocks for such a save.
 */
#include "cashbook/ui/CashEntryDoc.h"

#include <algorithm>

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "cashbook/CashEntryRules.h"
#include "core/util/NumberFormat.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"

IMPLEMENT_DYNCREATE(CCashEntryDoc, CQxDoc)

int CCashEntryDoc::IsReadOnly() {
    const CStringArray& settings = GetSettings();
    return settings.GetSize() > 3 && settings[3] == "1" ? 1 : 0;
}

void CCashEntryDoc::NewData() {
    AppendEmptyRow();
    UpdateHeadFootFields(1);
}

// The last test covers a row that holds fewer cells than the page has columns.
CString CCashEntryDoc::GetFieldCell(int row, int code) const {
    const int column = FindColumnOfField(code);
    if (column < 0 || row < 0 || row >= GetRowCount() || column >= rows[row].GetSize()) return CString();
    return rows[row][column];
}

// A write to a column the page lacks is dropped silently. Unlike SetExtra, a successful one
// reports the row as changed.
void CCashEntryDoc::SetFieldCell(int row, int code, const CString& text) {
    const int column = FindColumnOfField(code);
    if (column < 0 || row < 0 || row >= GetRowCount() || column >= rows[row].GetSize()) return;
    rows[row][column] = text;
    NoteRowChanged(row);
}

// extra counts from 0 behind the columns: with nColCount 9, extra 0 is cell 9.
CString CCashEntryDoc::GetExtra(int row, int extra) const {
    const int cell = nColCount + extra;
    if (row < 0 || row >= GetRowCount() || cell >= rows[row].GetSize()) return CString();
    return rows[row][cell];
}

void CCashEntryDoc::SetExtra(int row, int extra, const CString& text) {
    const int cell = nColCount + extra;
    if (row < 0 || row >= GetRowCount() || cell >= rows[row].GetSize()) return;
    rows[row][cell] = text;
}

// An override should fill the reason and the cells when their pointers are given; this default
// leaves both untouched.
CCashEntryRules::Outcome CCashEntryDoc::CollectRow(int, CCashRecord& record, CString*, CCashEntryRow*) const {
    record.Clear();
    return CCashEntryRules::kRecord;
}

bool CCashEntryDoc::IsRowCounted(int row) const {
    CCashRecord record;
    try {
        // The record is thrown away; only the outcome matters.
        return CollectRow(row, record) == CCashEntryRules::kRecord;
    } catch (const CDaoException&) {
        return true;  // as typed: the save names what failed
    }
}

// The column is set up with 100 added to the code, so kQuantity becomes 110, while the cell
// methods pass the plain code.
CFormFormula CCashEntryDoc::EntryColumn(int code, int fact, int less, int more, const char* descriptor) {
    CFormFormula f;
    f.Set(100 + code, fact, less, more, descriptor);
    return f;
}

CFormHeadNote CCashEntryDoc::EntryField(int tail, int line, int place, int use, const char* prompt,
                                        const char* words) {
    CFormHeadNote n;
    n.Set(tail, line, place, use, 0, prompt, words);
    return n;
}

void CCashEntryDoc::SetOpenParamsInFileYear(CStringArray& settings, const char* third) {
    // Any other count is rebuilt whole, so the indexes 0 to 3 exist afterwards.
    if (settings.GetSize() != 4) {
        settings.RemoveAll();
        settings.Add(CQxWinApp::FormatNow("%Y"));
        settings.Add(CQxWinApp::FormatNow("%m"));
        settings.Add(third ? CQxWinApp::FormatNow(third) : CString());
        settings.Add("0");
    }
    // Must follow the refill, which would put the clock's year back.
    if (CQxWinApp* app = GetTheApp()) settings[0].Format("%d", app->GetYearFileSession().GetYear());
}

CString CCashEntryDoc::PlainFigure(double value, int decimals) {
    CString text = FormatNumber(value, 0, 0, decimals, false);
    text.Remove(',');
    return text;
}

// Needs a quantity other than zero. 10 over 3 gives 3.3333 when the column keeps two decimals, and
// 3.333333 when it keeps six.
CString CCashEntryDoc::RateFigure(double amount, double quantity) const {
    const int column = FindColumnOfField(kRate);
    int decimals = 4;
    if (column >= 0 && column < colMaxDecimals.GetSize())
        decimals = std::max(decimals, static_cast<int>(colMaxDecimals[column]));
    return PlainFigure(amount / quantity, decimals);
}

// With no problems the question is skipped and the save goes on.
bool CCashEntryDoc::ConfirmProblems(const CStringArray& problems) {
    return problems.GetSize() == 0 ||
           AfxMessageBox(CCashEntryRules::ProblemQuestion(problems), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

CCashEntryRow CCashEntryDoc::RowCells(int row, int day, int voucher, int summary, int code, int flag) const {
    CCashEntryRow cells;
    const auto cell = [&](int field) { return field < 0 ? CString() : GetFieldCell(row, field); };
    cells.day = cell(day);
    cells.voucher = cell(voucher);
    cells.summary = cell(summary);
    cells.code = cell(code);
    cells.flag = cell(flag);
    cells.quantity = GetFieldCell(row, kQuantity);
    cells.debit = GetFieldCell(row, kDebit);
    cells.credit = GetFieldCell(row, kCredit);
    return cells;
}

// Rows are indexed from 0 but named from 1: index 0 reads 第1行.
CString CCashEntryDoc::ProblemLine(int row, const CString& why) {
    CString text;
    text.Format("第%d行：", row + 1);
    return text + why;
}
