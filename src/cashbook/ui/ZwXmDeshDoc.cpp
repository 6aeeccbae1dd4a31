/*
 * Shows one month of a ledger account beside the matching cashier account, line against line.
 * InitDocument restores the conditions from the settings, QueryOpen proposes accounts, runs the
 * dialog and stores the answers back in the same order, and LoadData has CLedgerComparison build
 * the lines and spreads them over the form's columns. Each row carries two cells beyond the
 * columns, the date and the difference mark, which RowDate and RowDiffers read. A field code, not
 * a column position, ties a value to its column.
 */
#include "cashbook/ui/ZwXmDeshDoc.h"

#include "app/QxWinApp.h"
#include "cashbook/ui/ZwXmDeshDlg.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlText.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

// A proposed account the file does not hold (the first use's 101) gives way to
// the bank account 1002, else the cash account 1001, else the table's first.
void ProposeExistingAccount(CZwSubt& account, CDaoDatabase* pDatabase, const CString& table) {
    // An empty code counts as not held and costs no query.
    auto holds = [&](const CString& code) {
        return !code.IsEmpty() && QueryLong(pDatabase, "Select Count(*) From " + table + " Where KNO=" + SqlQuote(code)) > 0;
    };
    try {
        if (holds(account.KNO())) return;
        // Reached only when the account's own code is not in the table. 1002 is tried before 1001,
        // and the first one held wins.
        for (const char* code : {"1002", "1001"})
            if (holds(code)) {
                account.KNO() = code;
                return;
            }
        // Min over an empty table yields no code, and the proposal then stays as it was.
        const CString first = QueryText(pDatabase, "Select Min(KNO) From " + table);
        if (!first.IsEmpty()) account.KNO() = CString(first).TrimRight();
    } catch (const CDaoException&) {
    }
}

// A ledger code the file does not hold gives way to the cashier account's partner:
// the first lowest-level ledger account named as the cashier account, else one whose
// name holds it (库存现金 for 现金), else the first lowest-level account under 1001,
// then under 1002. A parent account sums other accounts' lines: never a partner.
void ProposeLedgerPartner(CZwSubt& ledger, const CZwSubt& cash, CDaoDatabase* pDatabase) {
    try {
        const CString code = ledger.KNO();
        // A code the file holds is kept even when its name differs from the cashier account's; the
        // search below only replaces a code that cannot be found.
        if (!code.IsEmpty() && QueryLong(pDatabase, "Select Count(*) From Subt Where KNO=" + SqlQuote(code)) > 0) return;
        const CString name = const_cast<CZwSubt&>(cash).NA().Trim();
        CStringArray conditions;
        // An empty name must add no condition: its pattern would be "**", which matches every name
        // and would hide the searches under 1001 and 1002.
        if (!name.IsEmpty()) {
            conditions.Add("NA=" + SqlQuote(name));
            conditions.Add("NA Like " + SqlQuote("*" + SqlLikeLiteral(name) + "*"));
        }
        for (const char* root : {"1001", "1002"})
            conditions.Add("(KNO=" + SqlQuote(root) + " Or KNO Like " + SqlQuote(CString(root) + "-*") + ")");
        // The conditions go from strictest to loosest, and a later one is tried only when the
        // earlier ones gave no lowest-level account. Order By KNO makes the result the lowest code
        // among the matches.
        for (INT_PTR i = 0; i < conditions.GetSize(); ++i) {
            QX_Dbset rs(0, 0, 1, pDatabase);
            rs.m_TextName[0] = "KNO";
            rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select KNO From Subt Where " + conditions[i] + " Order By KNO");
            CString found;
            for (; !rs.IsEOF() && found.IsEmpty(); rs.MoveNext()) {
                // Trailing blanks are cut before the pattern is built; "1002 " would otherwise
                // look for "1002 -*" and find no children.
                const CString candidate = CString(rs.m_Text[0]).TrimRight();
                // A code followed by "-" marks a child. If 1002 and 1002-01 both match, 1002 has a
                // child and is passed over, and 1002-01 is taken if nothing lies under it.
                // SqlLikeLiteral keeps characters of the code from acting as wildcards.
                if (QueryLong(pDatabase, "Select Count(*) From Subt Where KNO Like " +
                                             SqlQuote(SqlLikeLiteral(candidate) + "-*")) == 0)
                    found = candidate;
            }
            rs.Close();
            if (!found.IsEmpty()) {
                ledger.KNO() = found;
                return;
            }
        }
    } catch (const CDaoException&) {
    }
    // Reached when no condition gave an account, and also after a failed read.
    ProposeExistingAccount(ledger, pDatabase, "Subt");
}

// Adds 100 to the field code, which IsColumnShown takes off again with % 100; that works only
// while the codes stay below 100.
CFormFormula CompareColumn(int code, int width, int decimals, const char* descriptor) {
    CFormFormula f;
    f.Set(100 + code, width, decimals, decimals, descriptor);
    return f;
}

CFormHeadNote CompareField(int tail, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, 0, place, 1, 0, prompt, words);
    return n;
}

// The number of remembered texts, in this order: month, ledger code, cashier code, unreviewed
// flag, unreached flag, only differences. InitDocument and QueryOpen must change together with it.
constexpr int kCompareSettings = 6;

// Field codes in the order of CComparisonRow's columns.
constexpr int kCompareCodes[CComparisonRow::kColumns] = {
    CZwXmDeshDoc::kVoucher, CZwXmDeshDoc::kLedgerSummary, CZwXmDeshDoc::kLedgerDir, CZwXmDeshDoc::kLedgerAmount,
    CZwXmDeshDoc::kDay,     CZwXmDeshDoc::kCashSummary,   CZwXmDeshDoc::kCashDir,   CZwXmDeshDoc::kCashAmount};

}  // namespace

IMPLEMENT_DYNCREATE(CZwXmDeshDoc, CQxDoc)

CZwXmDeshDoc::CZwXmDeshDoc() : m_accounts{CZwSubt(1), CZwSubt(0)} {}
CZwXmDeshDoc::~CZwXmDeshDoc() = default;

void CZwXmDeshDoc::InitDocument() {
    // Reserves the two cells after the visible columns: at nColCount the date, at nColCount + 1
    // the difference mark.
    nExtraCells = 2;
    CStringArray& settings = GetSettings();
    // A list of any other size is replaced as a whole, since its texts could not be matched to
    // their places; this also makes the indexes 0 to 5 below valid.
    if (settings.GetSize() != kCompareSettings) {
        settings.RemoveAll();
        for (const char* text : {"01", "101", "101", "1", "0", "0"}) settings.Add(text);
    }
    m_strMonth = settings[0];
    m_accounts[0].SetMode(1);
    m_accounts[0].KNO() = settings[1];
    m_accounts[1].SetMode(0);
    m_accounts[1].KNO() = settings[2];
    m_include[0] = TextToInt(settings[3]);
    m_include[1] = TextToInt(settings[4]);
    m_nOnlyDifferences = TextToInt(settings[5]);
}

void CZwXmDeshDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "会计与出纳对账单";
    form.nOpen = 0;
    form.nTopNum = 2;
}

void CZwXmDeshDoc::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(CompareColumn(kVoucher, 404, 0, "凭证\\号码/STRING/MID"));
    form.formulas.Add(CompareColumn(kLedgerSummary, 2525, 0, "会计账摘要/STRING/LEFT"));
    form.formulas.Add(CompareColumn(kLedgerDir, 202, 0, "方向/STRING/MID"));
    form.formulas.Add(CompareColumn(kLedgerAmount, 1010, 2, "会计账金额/NUMBER/RIGHT"));
    form.formulas.Add(CompareColumn(kDay, 404, 0, "日期/STRING/MID"));
    form.formulas.Add(CompareColumn(kCashSummary, 2525, 0, "出纳账摘要/STRING/LEFT"));
    form.formulas.Add(CompareColumn(kCashDir, 202, 0, "方向/STRING/MID"));
    form.formulas.Add(CompareColumn(kCashAmount, 1010, 2, "出纳账金额/NUMBER/RIGHT"));
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

// Answers 2 for the two summaries and the day, and for an index outside the list, and 1 for the
// other columns. It goes by field code, so moving a column does not change its answer.
int CZwXmDeshDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    switch (form.formulas[column].nType % 100) {
    case kLedgerSummary:
    case kCashSummary:
    case kDay: return 2;
    default: return 1;
    }
}

void CZwXmDeshDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        CompareField(0, 1, "科目", "系统生成"),       CompareField(0, 45, "日期", "系统生成"),
        CompareField(0, 90, "页码", "第 #pp 页"),     CompareField(0, 91, "套打页码", "#pp"),
        CompareField(1, 0, "主管前导", "主管："),     CompareField(1, 10, "主管名", "系统生成"),
        CompareField(1, 60, "会计", "会计：________"), CompareField(1, 80, "出纳", "出纳：________"),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CZwXmDeshDoc::QueryOpen(int) {
    // The comparison reads the ledger's accounts, so without module 1 there is nothing to compare
    // with and the open is refused before any query.
    CQxWinApp* app = GetTheApp();
    if (!app || !app->FindDataType(1)) {
        AfxMessageBox("没有复式账模块！", MB_OK | MB_ICONERROR);
        return 0;
    }
    // The cashier account is settled and loaded first because ProposeLedgerPartner searches by its
    // name. If the load fails and the name is empty, the partner is sought under 1001 and 1002
    // only.
    ProposeExistingAccount(m_accounts[1], pDatabase, "XM");
    try {
        m_accounts[1].Load(pDatabase, kQxWhereRecord, false);
    } catch (const CDaoException&) {
    }
    ProposeLedgerPartner(m_accounts[0], m_accounts[1], pDatabase);
    CZwXmDeshDlg dlg(pDatabase, m_accounts, m_include, m_nOnlyDifferences, m_strMonth, AfxGetMainWnd());
    // A cancel returns before the settings are touched, so the remembered conditions survive.
    if (dlg.DoModal() != IDOK) return 0;
    CStringArray& settings = GetSettings();
    settings.RemoveAll();
    m_strMonth = dlg.m_strMonth;
    for (int side = 0; side < 2; ++side) {
        m_accounts[side] = dlg.m_accounts[side];
        // The mode is set by side after the copy, as InitDocument does, so index 0 stays the
        // ledger account.
        m_accounts[side].SetMode(side == 0 ? 1 : 0);
        m_include[side] = dlg.m_include[side];
    }
    m_nOnlyDifferences = dlg.m_nOnlyDifferences;
    CString flags[3];
    flags[0].Format("%d", m_include[0]);
    flags[1].Format("%d", m_include[1]);
    flags[2].Format("%d", m_nOnlyDifferences);
    // Writes exactly the six texts in the order InitDocument reads them, for example "03", ledger
    // code, cashier code, "1", "0", "0".
    for (const CString& text : {m_strMonth, m_accounts[0].KNO(), m_accounts[1].KNO(), flags[0], flags[1], flags[2]})
        settings.Add(text);
    return 1;
}

CComparisonConditions CZwXmDeshDoc::Conditions() const {
    CComparisonConditions c;
    c.month = m_strMonth;
    // The cast is needed because KNO is called here on members that are const in this method; the
    // code is only read.
    c.ledgerCode = const_cast<CZwSubt&>(m_accounts[0]).KNO();
    c.cashCode = const_cast<CZwSubt&>(m_accounts[1]).KNO();
    c.includeUnreviewed = m_include[0];
    c.includeUnreached = m_include[1];
    c.onlyDifferences = m_nOnlyDifferences;
    return c;
}

// Gives empty text for a row outside the list or one too short to hold the extra cell, so callers
// need no range check.
CString CZwXmDeshDoc::RowDate(int row) const {
    if (row < 0 || row >= rows.GetSize() || rows[row].GetSize() <= nColCount) return CString();
    return rows[row][nColCount];
}

bool CZwXmDeshDoc::RowDiffers(int row) const {
    return row >= 0 && row < rows.GetSize() && rows[row].GetSize() > nColCount + 1 && rows[row][nColCount + 1] == "1";
}

CString CZwXmDeshDoc::RowCell(int row, int code) const {
    const int column = FindColumnOfField(code);
    // A field whose column is not in the form has a negative index and reads as empty text.
    if (row < 0 || row >= rows.GetSize() || column < 0 || column >= rows[row].GetSize()) return CString();
    return rows[row][column];
}

void CZwXmDeshDoc::LoadData() {
    CQxWaitDlg wait;
    NoteRowsChanged(0);
    // Cleared before anything is read, so a failure further down leaves an empty statement and not
    // the lines of earlier conditions.
    rows.RemoveAll();
    rowFlags.RemoveAll();
    int columns[CComparisonRow::kColumns];
    CLedgerComparison::Shown shown{};
    for (int i = 0; i < CComparisonRow::kColumns; ++i) {
        // Finds where each value goes in the current form. Columns the form does not have are
        // flagged as not shown to Build, and their values are skipped when the rows are filled.
        columns[i] = FindColumnOfField(kCompareCodes[i]);
        shown[i] = columns[i] >= 0;
    }
    std::vector<CComparisonRow> body;
    try {
        // A separate object looks up the full name, so the account held by the document is not
        // changed by the search.
        CZwSubt cash(0);
        cash.KNO() = m_accounts[1].KNO();
        CStringArray codes, names;
        m_strFullName.Empty();
        cash.GetFullName(pDatabase, m_strFullName, codes, names);
        body = CLedgerComparison::Build(pDatabase, Conditions(), shown);
    } catch (const CDaoException& e) {
        // The wait window is taken away first, so that it does not stand over the message.
        wait.Hide();
        AfxMessageBox("对账单未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return;
    }
    for (const CComparisonRow& line : body) {
        CStringArrayEx row;
        CString flags;
        // Gives the row its full set of cells before values are placed by index; the size tests
        // below skip a cell the row does not have.
        MakeEmptyRow(row, flags);
        for (int i = 0; i < CComparisonRow::kColumns; ++i)
            if (columns[i] >= 0 && columns[i] < row.GetSize()) row[columns[i]] = line.cells[i];
        if (nColCount < row.GetSize()) row[nColCount] = line.date;
        // RowDiffers compares with "1", so the mark must be written exactly so; a matching line
        // keeps the cell empty.
        if (nColCount + 1 < row.GetSize()) row[nColCount + 1] = line.differs ? "1" : "";
        rows.Add(row);
        rowFlags.Add(flags);
    }
}
