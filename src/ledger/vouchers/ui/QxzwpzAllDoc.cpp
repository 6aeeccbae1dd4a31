/*
 * Builds a read-only table of account totals from vouchers picked in a list. QueryOpen stores the
 * picked keys in m_strChosen, and LoadData then has BuildRows turn them into rows. The view
 * changes m_strPrefix and calls BuildRows again to show another level, so the keys and the prefix
 * together decide the content. The columns are found by field code each time, because the template
 * may hide some of them.
 */
#include "ledger/vouchers/ui/QxzwpzAllDoc.h"

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "ledger/vouchers/VoucherSummary.h"
#include "ledger/vouchers/ui/VoucherListDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {


// The type is stored as the code plus 100, so the debit code 20 becomes 120; IsColumnShown gets it
// back with % 100.
CFormFormula Column(int code, int fact, int decimals, const char* descriptor) {
    CFormFormula f;
    f.Set(code + 100, fact, decimals, decimals, descriptor);
    return f;
}

CFormHeadNote Field(int tail, int place, int use, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, 0, place, use, 0, prompt, words);
    return n;
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxzwpzAllDoc, CQxDoc)

CQxzwpzAllDoc::CQxzwpzAllDoc() = default;
CQxzwpzAllDoc::~CQxzwpzAllDoc() = default;

void CQxzwpzAllDoc::InitDocument() {
    CStringArray& settings = GetSettings();
    // Any other count is replaced as a whole, since the texts are read by position. The defaults
    // make five texts, then four empty ones (5 to 8), then two more: 11 in all, with the chosen
    // keys empty at index 8.
    if (settings.GetSize() != kSettingsCount) {
        CQxWinApp* app = GetTheApp();
        CString date;
        // The date joins the year of the open year file to today's month and day, so a 2023 file
        // used on 15 March gives "20230315".
        date.Format("%d%s", app ? app->GetYearFileSession().GetYear() : 0, CQxWinApp::FormatNow("%m%d").GetString());
        settings.RemoveAll();
        settings.Add(CQxWinApp::FormatNow("%m"));
        settings.Add("0001");
        settings.Add(date);
        settings.Add("0");
        settings.Add("0");
        for (int i = 5; i <= 8; ++i) settings.Add(CString());
        settings.Add("0");
        settings.Add("0");
    }
    // Reserves the cell at index nColCount, where BuildRows puts the account name when the name
    // column is hidden.
    nExtraCells = 1;
    m_strPrefix.Empty();
    m_strChosen = settings[kChosenText];
}

void CQxzwpzAllDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "记账凭证汇总表";
    form.nOpen = 0;
    form.nTopNum = 1;
}

void CQxzwpzAllDoc::DefaultColumns(CFormTemplate& form) {
    form.formulas.Add(Column(kAccountField, 1414, 0, "会计科目/CLASSNOSTRING/LEFT"));
    form.formulas.Add(Column(kNameField, 4550, 0, "科目名称/MDBSTRING/LEFT"));
    form.formulas.Add(Column(kDebitField, 1515, 2, "借方发生额/NUMBER/RIGHT"));
    form.formulas.Add(Column(kCreditField, 1515, 2, "贷方发生额/NUMBER/RIGHT"));
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

// Gives 2 for an index out of range and for the name column, and 1 for the account, debit and
// credit columns.
int CQxzwpzAllDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    const int code = form.formulas[column].nType % 100;
    return code == kAccountField || code == kDebitField || code == kCreditField ? 1 : 2;
}

// The view's GetFieldValue recognises the first and last voucher number and the voucher count by
// these prompts, so changing one of those prompts here means changing it there too.
void CQxzwpzAllDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        Field(0, 0, 0, "主体名", "系统生成"),         Field(0, 39, 1, "起始凭证号", "系统生成"),
        Field(0, 47, 1, "至", "至"),                  Field(0, 51, 1, "终止凭证号", "系统生成"),
        Field(0, 80, 1, "凭证数前导", "汇总凭证："),  Field(0, 91, 1, "汇总凭证数", "系统生成"),
        Field(0, 97, 1, "凭证数后缀", "张"),          Field(1, 0, 1, "主管前导", "会计主管："),
        Field(1, 10, 1, "主管名", "系统生成"),        Field(1, 50, 1, "制表员前导", "制表："),
        Field(1, 58, 1, "操作员(制表)", ""),          Field(1, 90, 1, "页码", "- #pp/#pt -"),
        Field(1, 91, 1, "套打页码", "#pp/#pt"),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CQxzwpzAllDoc::IsReadOnly() { return 1; }

int CQxzwpzAllDoc::QueryOpen(int) {
    CQxWinApp* app = GetTheApp();
    CVoucherListDlg list(this, CVoucherListDlg::kModeSummary, app ? app->m_pMainWnd : nullptr);
    if (list.DoModal() != IDOK) return 0;
    const CString chosen = GetSettings().GetSize() > kChosenText ? GetSettings()[kChosenText] : CString();
    // A text shorter than one key holds no voucher, so the document is not opened and m_strChosen
    // stays as it was.
    if (chosen.GetLength() < kVoucherKeyLength) return 0;
    m_strChosen = chosen;
    return 1;
}

void CQxzwpzAllDoc::LoadData() { BuildRows(); }

// Returns an empty text for a hidden account column or a row out of range, so callers can pass the
// current row unchecked and test the result.
CString CQxzwpzAllDoc::GetRowAccount(int row) const {
    const int column = FindColumnOfField(kAccountField);
    if (column < 0 || row < 0 || row >= GetRowCount() || column >= rows[row].GetSize()) return CString();
    return rows[row][column];
}

// The old rows are dropped before the query, so a failure leaves an empty table instead of figures
// from the previous prefix.
int CQxzwpzAllDoc::BuildRows() {
    CQxWaitDlg wait;
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    const int account = FindColumnOfField(kAccountField);
    const int name = FindColumnOfField(kNameField);
    const int debit = FindColumnOfField(kDebitField);
    const int credit = FindColumnOfField(kCreditField);
    const int nameCell = name >= 0 ? name : nColCount;
    CVoucherLineArray lines;
    CStringArray codes, names;
    try {
        CollectAccountTotals(m_strPrefix, m_strChosen, lines, pDatabase);
        // Codes are added in line order, so names[i] belongs to lines[i] in the loop below.
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) codes.Add(lines[i].account);
        if (account >= 0) LoadAccountNames(codes, names, pDatabase);
    } catch (const CDaoException& e) {
        // The wait window is hidden first, so that it does not stand over the message.
        wait.Hide();
        AfxMessageBox("记账凭证汇总表未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        return 0;
    }
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CStringArrayEx row;
        CString flags;
        MakeEmptyRow(row, flags);
        if (account >= 0) {
            row[account] = lines[i].account;
            if (i < names.GetSize() && nameCell < row.GetSize()) row[nameCell] = names[i];
        }
        // Each line has a single amount, and its direction decides the column; with that column
        // hidden the amount is left out.
        const int amountColumn = lines[i].direction > 0 ? debit : credit;
        if (amountColumn >= 0) row[amountColumn] = FormatSummaryAmount(lines[i].amount);
        rows.Add(row);
        rowFlags.Add(flags);
    }
    // Joins neighbouring rows of one account: a row for 1002 with debit 500.00 followed by one
    // with credit 200.00 becomes a single row with both. Only the credit cell is copied up, so the
    // debit line has to come directly before the credit line. Running from the end keeps a removal
    // from shifting rows still to be visited, and rowFlags is cut at the same index to stay in
    // step with rows.
    if (account >= 0 && credit >= 0) {
        for (INT_PTR i = rows.GetSize() - 1; i >= 1; --i) {
            if (rows[i][account] != rows[i - 1][account]) continue;
            rows[i - 1][credit] = rows[i][credit];
            rows.RemoveAt(i);
            rowFlags.RemoveAt(i);
        }
    }
    return GetRowCount();
}
