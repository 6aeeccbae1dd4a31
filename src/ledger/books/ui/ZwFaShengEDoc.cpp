/*
 * Builds the table of account balances, with or without the period's turnover, for the ledger or
 * the cashier book. The conditions come from the stored settings, may be changed in the opening
 * dialog and are then written back in the same order. LoadData lists the accounts, has their
 * period sums computed, rebuilds the template if its number has changed, and only then fills the
 * rows, because LoadRows looks up its columns in the current template. Hidden cells carry signed
 * amounts and a mark for rows that count in totals. GoUp and GoToAccount only change the chosen
 * account, so the caller has to reload.
 */
#include "ledger/books/ui/ZwFaShengEDoc.h"

#include <initializer_list>
#include <set>

#include "admin/BusinessMonths.h"
#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "core/db/QxDataArray.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/document/ColumnFormulas.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "ledger/books/BalanceRow.h"
#include "ledger/books/LedgerRow.h"
#include "ledger/books/ui/BalanceQueryDlg.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

// One default column with the conditions under which it is used. The last two digits of type are
// the field code, so 126 is field 26, shown. Code elsewhere compares type % 100 to ignore the
// shown mark.
struct ColumnDefault {
    const char* descriptor;
    int type;          // shown types carry the 100
    int fact;
    int less;
    int more;
    bool turnover;     // only with turnover
    bool kinds;        // only with quantity or foreign-currency accounts
};

// The columns of every template, in the table's order; the name column's
// type depends on the kind of table.
const ColumnDefault kColumns[] = {
    {"账户代码/CLASSNOSTRING/LEFT", 102, 1414, 0, 0, false, false},
    {"账户名称/MDBSTRING/LEFT", 103, 4040, 0, 0, false, false},
    {"期初余额方向/STRING/MID", 104, 202, 0, 0, true, false},
    {"期初数量/NUMBER/RIGHT", 130, 808, 0, 4, true, true},
    {"期初单价/NUMBER/RIGHT", 140, 1010, 2, 4, true, true},
    {"期初余额/NUMBER/RIGHT", 120, 1212, 2, 2, true, false},
    {"借方数量发生数/NUMBER/RIGHT", 133, 707, 0, 4, true, true},
    {"借发生额单价/NUMBER/RIGHT", 143, 909, 2, 4, true, true},
    {"借方发生额/NUMBER/RIGHT", 123, 1010, 2, 2, true, false},
    {"贷方数量发生数/NUMBER/RIGHT", 134, 707, 0, 4, true, true},
    {"贷发生额单价/NUMBER/RIGHT", 144, 909, 2, 4, true, true},
    {"贷方发生额/NUMBER/RIGHT", 124, 1010, 2, 2, true, false},
    {"期末余额方向/STRING/MID", 125, 202, 0, 0, false, false},
    {"期末数量/NUMBER/RIGHT", 136, 808, 0, 4, false, true},
    {"期末单价/NUMBER/RIGHT", 146, 1010, 2, 4, false, true},
    {"期末余额/NUMBER/RIGHT", 126, 1212, 2, 2, false, false},
};

CFormHeadNote BalanceField(int tail, int row, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, row, place, 1, 0, prompt, words);
    return n;
}

CString Flag(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// Header blocks in display positions counted from 1 and header rows 1..H.
void BalanceBlock(CFormTemplate& form, int firstColumn, int lastColumn, int firstRow, int lastRow, const CString& text) {
    CFormTopWord block;
    // Columns arrive counted from 0 and are stored counted from 1, so columns 3 to 5 become 4 to
    // 6. Rows already count from 1 and pass unchanged.
    block.Set(firstColumn + 1, firstRow, lastColumn + 1, lastRow, text);
    form.topWords.Add(block);
}

}  // namespace

IMPLEMENT_DYNCREATE(CZwFaShengEDoc, CQxDoc)

CZwFaShengEDoc::CZwFaShengEDoc() = default;
CZwFaShengEDoc::~CZwFaShengEDoc() = default;

// Reads the conditions by position, so the defaults here, the reads below and StoreConditions must
// keep one order. Settings of an unexpected size are replaced as a whole: the period becomes the
// current business month, with level 1, own book on, and the other flags and the turnover off.
void CZwFaShengEDoc::InitDocument() {
    m_nKinds = 0;
    nExtraCells = kExtraCells;
    CStringArray& settings = GetSettings();
    if (settings.GetSize() != kSettingsCount) {
        int month = TextToInt(CQxWinApp::FormatNow("%m"));
        if (month < 1 || month > 12) month = 1;
        settings.RemoveAll();
        settings.Add(CBusinessMonths::GetMonthDateText(pDatabase, month, 0));
        settings.Add(CBusinessMonths::GetMonthDateText(pDatabase, month, 1));
        for (const char* text : {"", "1", "0", "1", "0", "0", "0"}) settings.Add(text);
    }
    CQxWinApp* app = GetTheApp();
    CString year;
    year.Format("%d", app ? app->GetYearFileSession().GetYear() : 0);
    // Only month and day are taken from the settings, and the year comes from the open year file.
    // A stored 20230131 opened in the 2024 file becomes 20240131.
    m_strStart = year + settings[0].Right(4);
    m_strEnd = year + settings[1].Right(4);
    m_strAccount = settings[2];
    m_strLevel = settings[3];
    m_bInclude = atoi(settings[4].GetString());
    m_bOwnBook = atoi(settings[5].GetString());
    m_bDropZeroBalance = atoi(settings[6].GetString());
    m_bDropZeroTurnover = atoi(settings[7].GetString());
    m_bWithTurnover = TextToInt(settings[8]);
}

void CZwFaShengEDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna = "账户余额及发生额表";
    form.nOpen = 0;
    form.nTopNum = 2;
}

void CZwFaShengEDoc::DefaultColumns(CFormTemplate& form) {
    // An odd form number means turnover, and 4 or more adds the quantity and price columns. Form 0
    // gets four columns (code, name, closing direction and closing balance), form 1 gets eight,
    // and form 5 gets all sixteen.
    const bool turnover = form.nForm % 2 == 1;
    const bool kinds = form.nForm >= 4;
    for (const ColumnDefault& c : kColumns) {
        if ((c.turnover && !turnover) || (c.kinds && !kinds)) continue;
        int type = c.type;
        // Dropping the 100 keeps the column in the template but hides it. LoadRows still finds a
        // place for the name, in this column or in a hidden cell.
        if (type % 100 == kNameField && turnover) type = kNameField;  // hidden beside the turnover
        CFormFormula f;
        f.Set(type, c.fact, c.less, c.more, c.descriptor);
        form.formulas.Add(f);
    }
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

// Gives the code column 1 and other columns 2, as well as an index outside the template. The shown
// mark is stripped first, so a code column stored as hidden also gets 1. GetRowAccount depends on
// that column being present.
int CZwFaShengEDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    return form.formulas[column].nType % 100 == kCodeField ? 1 : 2;
}

void CZwFaShengEDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const CFormHeadNote fields[] = {
        BalanceField(0, 0, 1, "账户代码前导", "账户代码："), BalanceField(0, 0, 10, "账户代码", "系统生成"),
        BalanceField(0, 1, 1, "账户名称前导", "账户名称："), BalanceField(0, 1, 10, "账户名称", "系统生成"),
        BalanceField(0, 1, 40, "日期", "系统生成"),          BalanceField(0, 1, 85, "页码", "第 #pp 页"),
        BalanceField(0, 1, 86, "套打页码", "#pp"),           BalanceField(1, 0, 0, "主管前导", "会计主管："),
        BalanceField(1, 0, 10, "主管名", "系统生成"),        BalanceField(1, 0, 80, "制表员前导", "制表："),
        BalanceField(1, 0, 88, "操作员(制表)", ""),
    };
    for (const CFormHeadNote& f : fields) form.headNotes.Add(f);
}

int CZwFaShengEDoc::IsReadOnly() { return 1; }

// Cancel returns 0 before any member is assigned, so the earlier conditions stay as they were. OK
// copies the dialog's values and stores them at once.
int CZwFaShengEDoc::QueryOpen(int) {
    CQxWinApp* app = GetTheApp();
    CBalanceQueryDlg dlg(IsLedger() ? 1 : 0, pDatabase, m_strStart, m_strEnd, m_strAccount, m_strLevel, m_bInclude,
                         m_bOwnBook, m_bDropZeroBalance, m_bDropZeroTurnover, m_bWithTurnover ? 0 : 1,
                         vxres::IDD_BALANCE_QUERY, app ? app->m_pMainWnd : nullptr);
    if (dlg.DoModal() != IDOK) return 0;
    m_strStart = dlg.m_strStart;
    m_strEnd = dlg.m_strEnd;
    m_strAccount = dlg.m_strAccount;
    m_strLevel = dlg.m_strLevel;
    m_bInclude = dlg.m_bInclude;
    m_bOwnBook = dlg.m_bOwnBook;
    m_bDropZeroBalance = dlg.m_bDropZeroBalance;
    m_bDropZeroTurnover = dlg.m_bDropZeroTurnover;
    // The dialog asks for the balance table while the document keeps the turnover flag, so the
    // value is inverted here and also where it is passed in.
    m_bWithTurnover = dlg.m_bBalanceTable ? 0 : 1;
    StoreConditions();
    return 1;
}

void CZwFaShengEDoc::StoreConditions() {
    CStringArray& settings = GetSettings();
    settings.RemoveAll();
    settings.Add(m_strStart);
    settings.Add(m_strEnd);
    settings.Add(m_strAccount);
    settings.Add(m_strLevel);
    for (int flag : {m_bInclude, m_bOwnBook, m_bDropZeroBalance, m_bDropZeroTurnover, m_bWithTurnover})
        settings.Add(Flag(flag));
}

void CZwFaShengEDoc::LoadData() {
    CZwSubt parent(IsLedger() ? 1 : 0);
    parent.KNO() = m_strAccount;
    CQxDataArray accounts;
    CArray<double, double> sums[6];
    CStringArray codes, names;
    try {
        // Level 0 lists the whole subtree below the chosen account, so parents and their
        // sub-accounts can appear together. LoadRows marks which rows count for that reason.
        if (m_strLevel == "0")
            parent.ListSubtree(pDatabase, accounts);
        else
            parent.LoadList(pDatabase, accounts, 2);
        CLedgerRow().QueryPeriodSums(m_bInclude, m_bOwnBook, m_bDropZeroBalance, m_bDropZeroTurnover, m_strAccount,
                                     m_strStart, m_strEnd, IsLedger() ? "P0" : "PX", pDatabase, m_nKinds, accounts,
                                     sums);
    } catch (const CDaoException& e) {
        AfxMessageBox("账户余额及发生额表未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        // After a failed read the lists and sums are emptied together, so no partly read figures
        // are shown and LoadRows produces one empty row.
        accounts.RemoveAll();
        for (auto& sum : sums) sum.RemoveAll();
    }
    // Codes and names are taken after the sums are queried, from the same account list that was
    // passed to that query, so one index means the same account in the codes, names and sums.
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        CZwSubt account;
        account.Assign(accounts[i]);
        codes.Add(account.KNO());
        names.Add(account.NA());
    }
    // A different template number means different columns. The rebuild has to come before
    // LoadRows, which places its cells by the column positions of the current template.
    if (GetTemplateNumber() != docEntry.nNumber) {
        docEntry.nNumber = GetTemplateNumber();
        BuildFromTemplate();
    }
    m_strAccountName.Empty();
    if (!m_strAccount.IsEmpty()) {
        CZwSubt account(IsLedger() ? 1 : 0);
        account.KNO() = m_strAccount;
        if (account.Load(pDatabase, 0, false) > 0) m_strAccountName = account.NA();
    }
    LoadRows(codes, names, sums);
}

// Fills one row per code, placing figures by field code and not by fixed position. A field missing
// from the template is found as -1 and skipped, while its hidden counterpart is still written.
// Missing names leave the cell as MakeEmptyRow made it.
void CZwFaShengEDoc::LoadRows(const CStringArray& codes, const CStringArray& names, CArray<double, double> sums[6]) {
    CQxWaitDlg wait;
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    if (codes.IsEmpty()) {
        AppendEmptyRow();
        return;
    }
    int figureColumns[CBalanceRow::kFigureCount];
    for (int f = 0; f < CBalanceRow::kFigureCount; ++f) figureColumns[f] = FindColumnOfField(CBalanceRow::kFieldCodes[f]);
    const int code = FindColumnOfField(kCodeField);
    const int name = FindColumnOfField(kNameField);
    const int directions[2] = {FindColumnOfField(kOpeningDirectionField), FindColumnOfField(kClosingDirectionField)};
    const int amountCells[2] = {ExtraCellIndex(kOpeningAmountCell), ExtraCellIndex(kClosingAmountCell)};
    const int quantityCells[2] = {ExtraCellIndex(kOpeningQuantityCell), ExtraCellIndex(kClosingQuantityCell)};
    const INT_PTR count = codes.GetSize();
    // Note 5: a row whose ancestor is listed is already in that row's figures.
    std::set<CString> listed;
    for (INT_PTR i = 0; i < count; ++i) listed.insert(codes[i]);
    // Cuts the code back one part at a time, so 101-02-03 tries 101-02 and then 101, and ends when
    // nothing is left. Every level is tried because a grandparent may be listed when the direct
    // parent is not.
    auto hasListedAncestor = [&listed](const CString& code) {
        for (CString up = LeftOfLastChar(code, '-'); !up.IsEmpty(); up = LeftOfLastChar(up, '-'))
            if (listed.count(up)) return true;
        return false;
    };
    for (INT_PTR i = 0; i < count; ++i) {
        CStringArrayEx row;
        CString flags;
        // The empty row must be made first, since the assignments below index into the cells it
        // creates.
        MakeEmptyRow(row, flags);
        if (code >= 0) row[code] = codes[i];
        if (i < names.GetSize()) row[name >= 0 ? name : ExtraCellIndex(kNameCell)] = names[i];
        // A sum array shorter than the account list yields zero for the accounts beyond its end.
        auto sum = [&](int j) { return i < sums[j].GetSize() ? sums[j][i] : 0.0; };
        CBalanceRow figures;
        figures.Compute(sum(0), sum(1), sum(2), sum(3), sum(4), sum(5), directions[0] >= 0, directions[1] >= 0);
        // The group number is also the index into the two-element arrays above, so opening and
        // closing must stay 0 and 1.
        for (int group = CBalanceRow::kOpening; group <= CBalanceRow::kClosing; ++group) {
            row[amountCells[group]] = figures.SignedAmountText(group);
            row[quantityCells[group]] = figures.SignedQuantityText(group);
            if (directions[group] >= 0) row[directions[group]] = figures.DirectionText(group);
        }
        for (int f = 0; f < CBalanceRow::kFigureCount; ++f)
            if (figureColumns[f] >= 0) row[figureColumns[f]] = figures.FigureText(f);
        // With 101 and 101-02 both listed, only 101 gets the mark, since its figures already
        // contain those of 101-02. IsRowCounted reads this mark.
        if (!hasListedAncestor(codes[i])) row[ExtraCellIndex(kCountedCell)] = "1";
        rows.Add(row);
        rowFlags.Add(flags);
    }
}

// The old account is handed back even when bMove is 0, so a caller can ask whether going up is
// possible without moving. From 101-02 the move leads to 101, from 101 to the empty account at the
// top, and from there the result is 0.
int CZwFaShengEDoc::GoUp(CString& previous, int bMove) {
    previous = m_strAccount;
    if (previous.IsEmpty()) return 0;
    if (bMove) m_strAccount = LeftOfLastChar(previous, '-');
    return 1;
}

int CZwFaShengEDoc::GoToAccount(const CString& code, int bMove) {
    if (code.IsEmpty()) return 0;
    CZwSubt account(IsLedger() ? 1 : 0);
    account.KNO() = code;
    // A load that finds one record or none is refused, so only an account with something below it
    // can become the chosen one. With bMove 0 this is a pure test.
    if (account.Load(pDatabase, 1, false) <= 1) return 0;
    if (bMove) m_strAccount = code;
    return 1;
}

bool CZwFaShengEDoc::IsRowCounted(int row) const {
    // The cell index is checked against the row's own length, so a row without the hidden cells is
    // simply not counted.
    const int cell = ExtraCellIndex(kCountedCell);
    return row >= 0 && row < GetRowCount() && cell < rows[row].GetSize() && rows[row][cell] == "1";
}

CString CZwFaShengEDoc::GetRowAccount(int row) const {
    const int column = FindColumnOfField(kCodeField);
    if (column < 0 || row < 0 || row >= GetRowCount() || column >= rows[row].GetSize()) return CString();
    return rows[row][column];
}

// Rebuilds the header captions from scratch for the form passed in. Form numbers 4 to 7 give k = 1
// and quantity wording, 8 to 11 give k = 2 and currency wording, and other numbers get the
// combined wording. Below 4 the quantity and price columns are not among the defaults.
void CZwFaShengEDoc::MakeDefaultTopWords(CFormTemplate& form) {
    form.topWords.RemoveAll();
    const int rowsH = form.nTopNum;
    const int half = rowsH / 2;
    const int k = form.nForm / 4;
    const char* quantityLabel = k == 1 ? "数量" : k == 2 ? "外币" : "数量或外币";
    const char* priceLabel = k == 1 ? "单价" : k == 2 ? "汇率" : "单价或汇率";
    // The direction fields are tested first because by number alone they would fall through to the
    // amount caption. After them the forties are prices, the thirties quantities and the rest
    // amounts.
    auto lowerLabel = [&](int code) -> CString {
        if (code == kOpeningDirectionField || code == kClosingDirectionField) return "向";
        if (code >= 40) return priceLabel;
        if (code >= 30) return quantityLabel;
        return "金额";
    };
    // A group of side-by-side columns under one caption, the columns' own
    // captions below it (split) or none (whole); own blocks otherwise.
    auto group = [&](const CString& caption, int least, bool split, std::initializer_list<int> codes) {
        int first = -1;
        CLongArray found;
        const int count = static_cast<int>(codes.size());
        const bool together = LocateColumnGroup(form, first, found, count, codes) != 0;
        const int shown = static_cast<int>(found.GetSize());
        // Columns that are not side by side cannot share a caption, and a split caption needs at
        // least two header rows. Such groups, and those with fewer shown columns than the minimum,
        // get separate captions instead.
        if (!together || shown < least || shown < 1 || (split && rowsH < 2)) {
            AddFieldTopWords(form, count, codes);
            return;
        }
        if (!split) {
            BalanceBlock(form, first, first + shown - 1, 1, rowsH, caption);
            return;
        }
        BalanceBlock(form, first, first + shown - 1, 1, half, caption);
        // With two header rows, a debit group of three columns starting at 5 gets one caption over
        // columns 5 to 7 in row 1 and three captions in row 2. With three rows, half is 1 and the
        // lower captions span rows 2 and 3.
        for (int i = 0; i < shown; ++i) BalanceBlock(form, first + i, first + i, half + 1, rowsH, lowerLabel(found[i]));
    };

    // The account.
    const int name = FindColumnOfField(kNameField, &form);
    // Without a name column the code column alone carries the account caption over the full header
    // height.
    const int code = FindColumnOfField(kCodeField, &form);
    if (name >= 0)
        AddFieldTopWords(form, 2, kCodeField, kNameField);
    else if (code >= 0)
        BalanceBlock(form, code, code, 1, rowsH, "账    户");
    // The opening balance.
    group("期初余额", 1, k > 0, {4, 30, 40, 20});
    // The turnover.
    if (k > 0) {
        group("借方发生额", 1, true, {23, 33, 43});
        group("贷方发生额", 1, true, {24, 34, 44});
    } else {
        int first = -1;
        CLongArray found;
        // Without quantities debit and credit have one column each, so the two share a turnover
        // caption. The lower captions follow the field found at each position, so they stay right
        // when the user has swapped the columns.
        if (LocateColumnGroup(form, first, found, 2, 23, 24) && found.GetSize() == 2 && rowsH >= 2) {
            BalanceBlock(form, first, first + 1, 1, half, "发  生  额");
            for (int i = 0; i < 2; ++i) BalanceBlock(form, first + i, first + i, half + 1, rowsH, found[i] == 23 ? "借方" : "贷方");
        } else {
            AddFieldTopWords(form, 2, 23, 24);
        }
    }
    // The closing balance.
    group("期末余额", 2, k > 0, {25, 36, 46, 26});
}
