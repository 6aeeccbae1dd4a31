/*
 * Runs a ledger search and lays the found entry lines out as rows of a read-only table.
 * InitDocument prepares the remembered texts and clears the last search, QueryOpen asks for
 * conditions and keeps the statement, and LoadData fills the year into the headers and has
 * BuildRows run the statement. The default columns, header blocks and rows are tied together by
 * the field codes, so a new column has to be added in each of these places. m_strSql is the state
 * they share: while it is empty BuildRows yields no rows, and a refresh runs it again unchanged.
 */
#include "ledger/books/ui/MarkyDoc.h"

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "ledger/books/LedgerSearchConditions.h"
#include "ledger/books/LedgerSearchRow.h"
#include "ledger/books/ui/LedgerSearchDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

CFormFormula SearchColumn(int type, int fact, const char* descriptor, int decimals = 0) {
    CFormFormula f;
    f.Set(type, fact, decimals, decimals, descriptor);
    return f;
}

CFormHeadNote SearchField(int tail, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, 0, place, 1, 0, prompt, words);
    return n;
}

// Gives 0 when there is no application object, so callers get a year of 0 and not a failure.
int OpenFileYear() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetYearFileSession().GetYear() : 0;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMarkyDoc, CQxDoc)

CMarkyDoc::CMarkyDoc() = default;
CMarkyDoc::~CMarkyDoc() = default;

void CMarkyDoc::InitDocument() {
    const int year = OpenFileYear();
    CStringArray& settings = GetSettings();
    if (settings.GetSize() != CLedgerSearchConditions::kTextCount)
        CLedgerSearchConditions::DefaultTexts(settings, year);
    // Has to follow the count check, because kYearText is a valid index only once the array holds
    // its full set of texts.
    settings[CLedgerSearchConditions::kYearText].Format("%d", year);
    // Covers kNameCell and kDateCell, offsets 0 and 1 after the shown columns. BuildRows writes by
    // these offsets, so another extra cell needs a higher number here.
    nExtraCells = 2;
    m_strYear.Format("%d", year);
    m_strSql.Empty();
    m_strCondition.Empty();
}

void CMarkyDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "账簿记录搜索结果";
    form.nOpen = 0;
    form.nTopNum = 3;
}

// Some types are the field code plus 100. Code that compares them takes the remainder by 100, so
// the month's 103 is still field 3. The first part of each descriptor is the name that the header
// blocks print.
void CMarkyDoc::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(SearchColumn(kYearField, 404, "年/STRING/MID"));
    form.formulas.Add(SearchColumn(kMonthField + 100, 202, "月/STRING/MID"));
    form.formulas.Add(SearchColumn(kDayField + 100, 202, "日/STRING/MID"));
    form.formulas.Add(SearchColumn(kNumberField, 404, "凭证\\号码/STRING/MID"));
    form.formulas.Add(SearchColumn(kAccountField + 100, 3030, "账户代码/STRING/LEFT"));
    form.formulas.Add(SearchColumn(kNameField, 3030, "账 户 名 称/STRING/LEFT"));
    form.formulas.Add(SearchColumn(kSummaryField + 100, 4040, "摘        要/STRING/LEFT"));
    form.formulas.Add(SearchColumn(kDirectionField + 100, 202, "金额方向/STRING/MID"));
    form.formulas.Add(SearchColumn(kAmountField, 1212, "金      额/NUMBER/RIGHT", 2));
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

// Gives 1 to the fields listed and 2 to the others, the year and the name among them, as well as
// to a column outside the template. The account's 106, for example, becomes 6 and gives 1.
int CMarkyDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    switch (form.formulas[column].nType % 100) {
    case kMonthField:
    case kDayField:
    case kNumberField:
    case kAccountField:
    case kSummaryField:
    case kDirectionField:
    case kAmountField: return 1;
    default: return 2;
    }
}

void CMarkyDoc::DefaultHeadFootFields(CFormTemplate& form) {
    // CMarkyView::GetFieldValue finds its field by a note that begins with 条件. Renaming the first
    // entry would leave the condition text out of the head.
    const CFormHeadNote fields[] = {
        SearchField(0, 0, "条件", "系统生成"),         SearchField(0, 90, "页码", "第 #pp 页"),
        SearchField(0, 91, "套打页码", "#pp"),         SearchField(1, 0, "主管前导", "会计主管："),
        SearchField(1, 10, "主管名", "系统生成"),      SearchField(1, 80, "制表员前导", "制表："),
        SearchField(1, 88, "操作员(制表)", ""),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

// Builds merged header blocks from the order in which the columns are shown now. With 3 header
// rows half is 1, so the year marker takes row 1 over the date columns and their own names take
// rows 2 to 3. With one row or none there is nothing to split, and the base class does the work.
void CMarkyDoc::MakeDefaultTopWords(CFormTemplate& form) {
    const int rows = form.nTopNum;
    if (rows <= 1) {
        CQxDoc::MakeDefaultTopWords(form);
        return;
    }
    form.topWords.RemoveAll();
    const int half = rows / 2;
    // A block over display ordinals first..last and header rows top..bottom.
    auto block = [&form](int first, int top, int last, int bottom, const CString& text) {
        CFormTopWord word;
        word.Set(first + 1, top, last + 1, bottom, text);
        form.topWords.Add(word);
    };
    // Gives the place among the shown columns, negative for a hidden one. The formulas are indexed
    // by template column instead, which is why the next helper looks up both numbers; mixing them
    // would print the wrong name as soon as a column is hidden.
    auto at = [this, &form](int code) { return FindColumnOfField(code, &form); };
    // A shown column's own full-height block with its name.
    auto own = [&](int code) {
        const int shown = at(code), column = FindTemplateColumnOfField(code, &form);
        if (shown >= 0 && column >= 0)
            block(shown, 1, shown, rows, CFormFormula::DescriptorName(form.formulas[column].sFormula));
    };
    const int year = at(kYearField), month = at(kMonthField), day = at(kDayField);
    // A merged block can only span neighbours, so each case tests that the columns follow one
    // another. With year 0, month 1 and day 2 the marker spans all three; if the year is hidden or
    // stands elsewhere it spans month and day.
    if (year >= 0 && month == year + 1 && day == month + 1) {
        block(year, 1, day, half, "#fy");
        block(year, half + 1, year, rows, "年");
        block(month, half + 1, month, rows, "月");
        block(day, half + 1, day, rows, "日");
    } else if (month >= 0 && day == month + 1) {
        // Does nothing when the year is hidden, since own skips a column that is not shown.
        own(kYearField);
        block(month, 1, day, half, "#fy");
        block(month, half + 1, month, rows, "月");
        block(day, half + 1, day, rows, "日");
    } else {
        own(kYearField);
        own(kMonthField);
        own(kDayField);
    }
    own(kNumberField);
    own(kSummaryField);
    const int account = at(kAccountField);
    // With the name column hidden the view draws the account's name in the account column, so the
    // header says 账 户 there and not the code's title.
    if (at(kNameField) < 0 && account >= 0) {
        block(account, 1, account, rows, "账     户");
    } else {
        own(kAccountField);
        own(kNameField);
    }
    const int direction = at(kDirectionField), amount = at(kAmountField);
    // One heading covers direction and amount only while the amount stands directly to the right;
    // otherwise each keeps its own.
    if (direction >= 0 && amount == direction + 1) {
        block(direction, 1, amount, rows, "金    额");
    } else {
        own(kDirectionField);
        own(kAmountField);
    }
}

int CMarkyDoc::IsReadOnly() { return 1; }

// Cancelling returns 0 and leaves the statement, the condition text and the remembered texts as
// they were. After OK the conditions as the dialog checked them are remembered, and the next
// dialog starts from them.
int CMarkyDoc::QueryOpen(int) {
    CQxWinApp* app = GetTheApp();
    CLedgerSearchDlg dlg(this, IsLedger() ? 1 : 0, pDatabase, app ? app->m_pMainWnd : nullptr);
    if (dlg.DoModal() != IDOK) return 0;
    m_strCondition = dlg.m_strCondition;
    m_strSql = dlg.m_strSql;
    dlg.m_conditions.ToTexts(GetSettings());
    return 1;
}

void CMarkyDoc::LoadData() {
    const CString year = FormatString("%d年", OpenFileYear());
    // The marker is replaced in the document's own template, so a block once filled holds plain
    // text and a later call finds nothing to replace in it.
    for (INT_PTR i = 0; i < formTemplate.topWords.GetSize(); ++i)
        formTemplate.topWords[i].sWords = ReplaceAll(formTemplate.topWords[i].sWords, "#fy", year);
    BuildRows();
}

// Extra cells lie directly after the shown ones: with 7 shown columns the date is at index 8. The
// name cell is filled only while the name column is hidden.
CString CMarkyDoc::GetExtraCell(int row, int cell) const {
    if (row < 0 || row >= GetRowCount()) return CString();
    const int index = nColCount + cell;
    return index < rows[row].GetSize() ? rows[row][index] : CString();
}

int CMarkyDoc::BuildRows() {
    CQxWaitDlg wait;
    // The old rows go before the search starts, so an empty statement or an engine error leaves an
    // empty table and not the lines of an earlier search.
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    if (m_strSql.IsEmpty()) return 0;
    const CLedgerSearchConditions tables(IsLedger() ? 1 : 2);
    CLedgerSearchRowArray lines;
    try {
        CLedgerSearchRow::Query(m_strSql, lines, pDatabase, tables.AccountTable());
    } catch (const CDaoException& e) {
        // Hides the wait window first, so that it does not stand in the way of the message.
        wait.Hide();
        AfxMessageBox("分类账记录未能搜索：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return 0;
    }
    const int year = FindColumnOfField(kYearField), month = FindColumnOfField(kMonthField);
    const int day = FindColumnOfField(kDayField), number = FindColumnOfField(kNumberField);
    const int account = FindColumnOfField(kAccountField), summary = FindColumnOfField(kSummaryField);
    const int direction = FindColumnOfField(kDirectionField), amount = FindColumnOfField(kAmountField);
    const int name = FindColumnOfField(kNameField);
    // The name has one place per row: its own column when shown, otherwise the first extra cell,
    // where CMarkyView reads it.
    const int nameCell = name >= 0 ? name : nColCount + kNameCell;
    const int dateCell = nColCount + kDateCell;
    const INT_PTR count = lines.GetSize();
    rows.SetSize(count);
    rowFlags.SetSize(count);
    for (INT_PTR i = 0; i < count; ++i) {
        const CLedgerSearchRow& line = lines[i];
        CStringArrayEx& row = rows[i];
        // Has to come first, because the assignments below write to cells by index and need the
        // row at its full width.
        MakeEmptyRow(row, rowFlags[i]);
        // Kept whether or not the date columns are shown, because the voucher key takes its month
        // from this cell.
        row[dateCell] = line.m_strYear + line.m_strMonth + line.m_strDay;
        if (year >= 0) row[year] = line.m_strYear;
        if (month >= 0) row[month] = line.m_strMonth;
        if (day >= 0) row[day] = line.m_strDay;
        if (number >= 0) row[number] = line.m_strNumber;
        if (account >= 0) row[account] = line.m_strAccount;
        if (summary >= 0) row[summary] = line.m_strSummary;
        row[nameCell] = line.m_strName;
        if (direction >= 0)
            row[direction] = line.m_nDirection > 0 ? "借" : line.m_nDirection < 0 ? "贷" : "平";
        // The formatted number is stripped of its grouping commas, so the cell holds plain digits.
        if (amount >= 0) row[amount] = ReplaceAll(FormatNumber(line.m_dAmount, 0, 0, 2, false), ",", "");
    }
    return GetRowCount();
}
