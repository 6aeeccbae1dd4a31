/*
 * Builds the two-sided reconciliation table from an accepted dialog to filled rows. QueryOpen
 * hands the dialog's result to TakeConditions, which stores it both in the members and in the
 * settings list; LoadData then computes m_statement from those members and copies its lines into
 * the grid rows. Columns are known by field code throughout, so the heading words and the cell
 * texts follow the template's column order. LoadData relies on the conditions being set before it
 * runs.
 */
#include "cashbook/ui/QxxmDoc4.h"

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "cashbook/ui/XmReconcileDlg.h"
#include "core/util/NumberFormat.h"
#include "docframe/document/ColumnFormulas.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

// A column's nType is 100 plus its field code, which IsColumnShown undoes with % 100: kBookAmount
// 20 is stored as 120 and comes back as 20. Codes therefore have to stay below 100.
CFormFormula Column(int code, int fact, int decimals, const char* descriptor) {
    CFormFormula f;
    f.Set(100 + code, fact, decimals, decimals, descriptor);
    return f;
}

CFormHeadNote Field(int tail, int line, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, line, place, 1, 0, prompt, words);
    return n;
}

// Must equal the number of texts that TakeConditions adds and that InitDocument supplies as
// defaults; all three go by position.
constexpr int kSettings = 8;

}  // namespace

IMPLEMENT_DYNCREATE(CQxxmDoc4, CQxDoc)

CQxxmDoc4::CQxxmDoc4() = default;
CQxxmDoc4::~CQxxmDoc4() = default;

// A list of eight or more texts is left alone, so the conditions of the last opening survive. A
// shorter one is replaced as a whole, not filled up: with the year 2024 it becomes 2024, 01, 01,
// 2024, 12, 31, an empty account and 0. Without an application object the year is 0.
void CQxxmDoc4::InitDocument() {
    nExtraCells = 0;
    CStringArray& settings = GetSettings();
    if (settings.GetSize() < kSettings) {
        CQxWinApp* app = GetTheApp();
        CString year;
        year.Format("%d", app ? app->GetYearFileSession().GetYear() : 0);
        settings.RemoveAll();
        for (const CString& text : {year, CString("01"), CString("01"), year, CString("12"), CString("31"), CString(),
                                    CString("0")})
            settings.Add(text);
    }
}

void CQxxmDoc4::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "余额调节表";
    form.nOpen = 0;
    // Two heading lines are the least that MakeDefaultTopWords can divide into a title line and a
    // caption line.
    form.nTopNum = 2;
}

void CQxxmDoc4::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(Column(kBookDate, 808, 0, "本账日期/CLASSNOSTRING/LEFT"));
    form.formulas.Add(Column(kBookSummary, 3030, 0, "本账摘要/MDBSTRING/LEFT"));
    form.formulas.Add(Column(kBookAmount, 1212, 2, "本账金额/NUMBER/RIGHT"));
    form.formulas.Add(Column(kOtherDate, 808, 0, "对方日期/CLASSNOSTRING/LEFT"));
    form.formulas.Add(Column(kOtherSummary, 3030, 0, "对方摘要/MDBSTRING/LEFT"));
    form.formulas.Add(Column(kOtherAmount, 1212, 2, "对方金额/NUMBER/RIGHT"));
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

int CQxxmDoc4::IsColumnShown(CFormTemplate& form, int column) {
    // An index outside the template gets the same answer, 2, as a field code that is not one of
    // the six.
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    switch (form.formulas[column].nType % 100) {
    case kBookDate:
    case kBookSummary:
    case kBookAmount:
    case kOtherDate:
    case kOtherSummary:
    case kOtherAmount: return 1;
    default: return 2;
    }
}

void CQxxmDoc4::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        Field(0, 0, 0, "账户代码前导", "账户代码："), Field(0, 0, 9, "账户代码", "系统生成"),
        Field(0, 1, 0, "账户前导", "账户名称："),     Field(0, 1, 9, "账户名称", "系统生成"),
        Field(0, 1, 38, "时间", "系统生成"),           Field(0, 1, 90, "页码", "第 #pp 页"),
        Field(0, 1, 91, "套打页码", "#pp"),            Field(1, 0, 0, "主管前导", "会计主管："),
        Field(1, 0, 10, "主管名", "系统生成"),         Field(1, 0, 80, "制表员前导", "制表："),
        Field(1, 0, 88, "操作员(制表)", ""),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

void CQxxmDoc4::MakeDefaultTopWords(CFormTemplate& form) {
    const int h = form.nTopNum;
    if (h < 2) {
        CQxDoc::MakeDefaultTopWords(form);
        return;
    }
    form.topWords.RemoveAll();
    const struct {
        int date, summary, amount;
        const char* title;
    } halves[] = {{kBookDate, kBookSummary, kBookAmount, "本 账 账 户"},
                  {kOtherDate, kOtherSummary, kOtherAmount, "对 账 账 户"}};
    for (const auto& half : halves) {
        int first = -1;
        CLongArray found;
        if (LocateColumnGroup(form, first, found, 3, half.date, half.summary, half.amount) && found.GetSize() == 3) {
            CFormTopWord block;
            // first counts from 0 while the heading blocks count columns from 1: a half that
            // begins at column index 3 gets a title over columns 4 to 6.
            block.Set(first + 1, 1, first + 3, h / 2, half.title);
            form.topWords.Add(block);
            for (int k = 0; k < 3; ++k) {
                // The caption is chosen by the code found at this place, not by k, so it stays
                // right when the three columns stand in another order within their half.
                const int code = static_cast<int>(found[k]);
                const char* caption = code == half.date ? "日期" : code == half.summary ? "摘     要" : "金  额";
                block.Set(first + 1 + k, h / 2 + 1, first + 1 + k, h, caption);
                form.topWords.Add(block);
            }
        } else {
            // Reached when the three columns do not form one group; a title block would then span
            // columns of the other half, so none is added here.
            AddFieldTopWords(form, 3, half.date, half.summary, half.amount);
        }
    }
}

// Both dates must be YYYYMMDD, because they are cut by position: 20240301 gives 2024, 03 and 01.
// The order of the eight texts is the one InitDocument uses.
void CQxxmDoc4::TakeConditions(const CString& start, const CString& end, const CString& code, double balance) {
    m_strStart = start;
    m_strEnd = end;
    m_strCode = code;
    m_dBalance = balance;
    CString balanceText = FormatNumber(balance, 0, 0, 6, true);
    // The list keeps the balance as a bare number: a text such as 1,234.5 is stored as 1234.5.
    balanceText.Remove(',');
    CStringArray& settings = GetSettings();
    settings.RemoveAll();
    for (const CString& text : {start.Left(4), start.Mid(4, 2), start.Mid(6, 2), end.Left(4), end.Mid(4, 2),
                                end.Mid(6, 2), code, balanceText})
        settings.Add(text);
    m_strTime = start.Left(4) + "年" + start.Mid(4, 2) + "月" + start.Mid(6, 2) + "日至" + end.Left(4) + "年" +
                end.Mid(4, 2) + "月" + end.Mid(6, 2) + "日";
}

// Returning 0 on cancel leaves the members as they were, since TakeConditions is not reached.
int CQxxmDoc4::QueryOpen(int) {
    CXmReconcileDlg dlg(pDatabase, GetSettings(), AfxGetMainWnd());
    if (dlg.DoModal() != IDOK) return 0;
    TakeConditions(dlg.m_strStart, dlg.m_strEnd, dlg.m_conditions.code, dlg.m_dBalance);
    return 1;
}

// The old rows are dropped before the computation, so a database error leaves an empty table and
// not the lines of earlier conditions.
void CQxxmDoc4::LoadData() {
    CQxWaitDlg wait;
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    try {
        m_statement.Compute(pDatabase, m_strCode, m_strStart, m_strEnd, m_dBalance);
    } catch (const CDaoException& e) {
        // Lines gathered before the error are discarded too, so that m_statement agrees with the
        // empty grid.
        m_statement.m_lines.clear();
        wait.Hide();
        AfxMessageBox("余额调节表未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return;
    }
    m_strName = m_statement.m_strName;
    // The order here must match that of texts below, as both are read with the same index. A field
    // without a column has a negative index and is skipped.
    const int columns[] = {FindColumnOfField(kBookDate),  FindColumnOfField(kBookSummary),
                           FindColumnOfField(kBookAmount), FindColumnOfField(kOtherDate),
                           FindColumnOfField(kOtherSummary), FindColumnOfField(kOtherAmount)};
    for (const CXmReconcileRow& line : m_statement.m_lines) {
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        const CString texts[] = {line.leftDate,  line.leftSummary,  CReconcileStatement::FormatAmount(line.leftAmount),
                                 line.rightDate, line.rightSummary, CReconcileStatement::FormatAmount(line.rightAmount)};
        for (int i = 0; i < 6; ++i)
            if (columns[i] >= 0 && columns[i] < row.GetSize()) row[columns[i]] = texts[i];
        rows.Add(row);
        rowFlags.Add(flags);
    }
}
