/*
 * Builds the pages of an account book: it picks an account, decides the kind of book it needs,
 * queries the entries and writes them into the document's rows. Reload is the way through:
 * PrepareAccount settles account, kind, title and detail, QueryRows fills the body, and
 * ReplaceYearInHeaders completes the header blocks. The kind is also the template number, so
 * stepping to another account can switch the template. A multi-column book takes its columns from
 * the sub-accounts, so these are read and divided into pages before its template is built.
 * StepAccount, StepColumnPage and ChangeOutputMode only set members, which take effect with the
 * next Reload.
 */
#include "ledger/books/ui/ZwSanLDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "admin/BusinessMonths.h"
#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "docframe/document/ColumnFormulas.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/ui/AccountDirDlg.h"
#include "ledger/accounts/ui/FigureColumns.h"
#include "ledger/books/BookTexts.h"
#include "ledger/books/MultiColumnLedger.h"
#include "platform/dao/DaoException.h"
#include "platform/win/Prompts.h"
#include "ui/QxWaitDlg.h"

namespace {

// In type the last two digits are the field code, as IsColumnShown reads them; 100 or more counts
// as a shown column in InsertPageColumns.
CFormFormula BookColumn(int type, int fact, int less, int more, const CString& descriptor) {
    CFormFormula f;
    f.Set(type, fact, less, more, descriptor);
    return f;
}

CFormHeadNote BookField(int tail, int row, int place, const char* prompt, const char* words) {
    CFormHeadNote n;
    n.Set(tail, row, place, 1, 0, prompt, words);
    return n;
}

// The number read as "%d" reads it; the fallback when the text holds none.
int ScanInt(const CString& text, int fallback) {
    int value = fallback;
    // Text behind the number is ignored, so "5x" gives 5; a text that does not begin with a number
    // gives the fallback.
    return std::sscanf(text.GetString(), "%d", &value) == 1 ? value : fallback;
}

CString IntText(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// The captions of the second figure and its price by the template's kind.
CString FigureCaption(int kind) { return kind == CZwSanLDoc::kForeignCurrency ? "外币数" : "数  量"; }
CString PriceCaption(int kind) { return kind == CZwSanLDoc::kForeignCurrency ? "汇  率" : "单  价"; }

// Amount over figure when both are of one sign and the figure is not level.
CString UnitPriceText(double amount, double figure) {
    // The product tests the signs and the quotient is then positive: -500 over -20 gives 25, while
    // 500 over -20 gives an empty text. The first test keeps a zero figure out of the division.
    if (std::fabs(figure) > 0.00001 && amount * figure > 0.0001)
        return PlainNumberText(amount / figure);
    return CString();
}

// Such a code is a pattern or a list rather than one account, so PrepareAccount treats it as a
// summary without looking up a name.
bool HasWildcard(const CString& code) { return code.FindOneOf("*?;") >= 0; }

// Appends the carry row, dated on the fiscal year's last day (no date without a calendar).
template <class Row, class Rows>
void AppendCarryRow(Rows& rows, Row carry, const CString& yearEnd) {
    // carry is a copy, so the caller's row keeps its own date and summary. Adding can move the
    // array's elements: references into rows must not be used afterwards.
    carry.SetDate(yearEnd);
    carry.m_strSummary = CZwSanLDoc::kCarryLabel;
    rows.Add(carry);
}

}  // namespace

const char CZwSanLDoc::kCarryLabel[] = "  结 转 下 年";

IMPLEMENT_DYNCREATE(CZwSanLDoc, CQxDoc)

CZwSanLDoc::CZwSanLDoc() = default;
CZwSanLDoc::~CZwSanLDoc() = default;

// ---- overrides of the table document ----

void CZwSanLDoc::OnCloseDocument() {
    // PrepareAccount makes the number follow the account last shown. It is set back before the
    // base closes the document, so closing does not depend on that account.
    docEntry.nNumber = kThreeColumn;
    CQxDoc::OnCloseDocument();
}

void CZwSanLDoc::InitDocument() {
    CQxWinApp* app = GetTheApp();
    YearText = IntText(app ? app->GetYearFileSession().GetYear() : 0);
    PeriodTitle = YearText + " 年 01 月至 12 月";
    nExtraCells = kExtraCellCount;
    DetailOutput = 1;
    OutputMode = 0;
    ColumnCount = DebitColumnCount = PageStep = ColumnPageCount = ColumnPage = 0;
    PageFirstColumn = PageColumnCount = PageDebitCount = FirstColumnPos = 0;
    ColumnKeys.RemoveAll();
    ColumnCaptions.RemoveAll();
    ColumnWidths.RemoveAll();
    AccountFullName.Empty();

    CStringArray& settings = GetSettings();
    // A stored set of another size cannot be matched to the indexes below, so it is replaced as a
    // whole. The defaults stand in the order of those indexes; a new condition needs its text at
    // the right place here.
    if (settings.GetSize() != kConditionCount) {
        static const char* const kDefaults[kConditionCount] = {"01", "12", "", "0", "1", "0", "1",
                                                               "0",  "1",  "0", "5", "0", ""};
        settings.RemoveAll();
        for (const char* text : kDefaults) settings.Add(text);
    }
    StartMonth = settings[kStartMonthText];
    EndMonth = settings[kEndMonthText];
    AccountCode = settings[kAccountCodeText];
    // A text without a number keeps the value already in the member, which for these two is the 0
    // and 1 set above.
    OutputMode = ScanInt(settings[kOutputModeText], OutputMode);
    DetailOutput = ScanInt(settings[kDetailOutputText], DetailOutput);
    IncludeFlag = ScanInt(settings[kIncludeText], IncludeFlag);
    OwnBookFlag = ScanInt(settings[kOwnBookText], OwnBookFlag);
    MultiColumnOption = TextToInt(settings[kMultiColumnText]);
    HideEmptyColumns = TextToInt(settings[kHideEmptyText]);
    RepeatFixedColumns = TextToInt(settings[kRepeatFixedText]);
    FirstPageColumns = TextToInt(settings[kFirstPageColumnsText]);
    WithSubAccountPages = TextToInt(settings[kSubAccountPagesText]);
    AccountIndex = 0;
    AccountCount = 0;
    AccountList.RemoveAll();
    // The list is one text with the codes joined by ";", as StoreDialogConditions writes it.
    const CString& list = settings[kAccountListText];
    const int fields = CountFields(list, ';');
    for (int i = 0; i < fields; ++i) AccountList.Add(GetField(list, i, ';'));
}

void CZwSanLDoc::BuildFromTemplate() {
    CQxDoc::BuildFromTemplate();
    // The template's own title is saved before SetBookTitle puts the composed one in its place.
    // Without it the next account's title would be built on top of the last one.
    TemplateTitle = formTemplate.sFna;
    // The page's columns must be known by now, which is why QueryRows lays them out before it
    // calls this for a multi-column book.
    if (GetKind() == kMultiColumn) InsertPageColumns();
}

void CZwSanLDoc::DefaultTemplateRow(CFormTemplate& form) {
    form.sFna.Empty();
    form.nOpen = 0;
    // Three header rows leave one for the group captions and two for the column captions below
    // them, see HeaderRows.
    form.nTopNum = 3;
}

void CZwSanLDoc::DefaultColumns(CFormTemplate& form) {
    const int kind = form.nForm;
    const bool multi = kind == kMultiColumn;
    // The remaining kinds have a figure and a price beside each amount. A multi-column book has
    // neither these nor debit and credit columns; InsertPageColumns adds its sub-account columns.
    const bool figures = kind != kThreeColumn && !multi;
    const CString q = FigureCaption(kind) + "/NUMBER/RIGHT";
    const CString p = PriceCaption(kind) + "/NUMBER/RIGHT";
    CFormFormulaArray& c = form.formulas;
    c.Add(BookColumn(kYearField, 404, 0, 0, "年/STRING/MID"));
    c.Add(BookColumn(kMonthField + 100, 202, 0, 0, "月/STRING/MID"));
    c.Add(BookColumn(kDayField + 100, 202, 0, 0, "日/STRING/MID"));
    c.Add(BookColumn(kVoucherField, 404, 0, 0, "凭证\\号码/STRING/MID"));
    c.Add(BookColumn(kSummaryField + 100, 4040, 0, 0, "摘        要/STRING/LEFT"));
    if (figures) {
        c.Add(BookColumn(kDebitQuantityField + 100, 1010, 0, 4, q));
        c.Add(BookColumn(kDebitPriceField + 100, 1010, 2, 4, p));
    }
    if (!multi) c.Add(BookColumn(kDebitField, 1212, 2, 2, "借方发生额/NUMBER/RIGHT"));
    if (figures) {
        c.Add(BookColumn(kCreditQuantityField + 100, 1010, 0, 4, q));
        c.Add(BookColumn(kCreditPriceField + 100, 1010, 2, 4, p));
    }
    if (!multi) c.Add(BookColumn(kCreditField, 1212, 2, 2, "贷方发生额/NUMBER/RIGHT"));
    // In a book with figures the balance quantity and price come between direction and balance, so
    // MakeQuantityTopWords looks for a group of four, while the other kinds look for two
    // neighbours.
    c.Add(BookColumn(kDirectionField, 303, 0, 0, "余额方向/STRING/MID"));
    if (figures) {
        c.Add(BookColumn(kBalanceQuantityField + 100, 1010, 0, 4, q));
        c.Add(BookColumn(kBalancePriceField + 100, 1010, 2, 4, p));
    }
    c.Add(BookColumn(kBalanceField, 1212, 2, 2, "余      额/NUMBER/RIGHT"));
    c.Add(BookColumn(kOperatorField, 303, 0, 0, "操\\作\\员/STRING/MID"));
    FitFigureColumns(form);
    CQxDoc::DefaultColumns(form);
}

// For a multi-column book the answer depends on the page: later pages answer 0 for direction and
// balance, and also for month, day, voucher and summary unless the fixed columns are repeated.
// LayOutColumnPages counts on the four columns gained that way.
int CZwSanLDoc::IsColumnShown(CFormTemplate& form, int column) {
    if (column < 0 || column >= form.formulas.GetSize()) return 2;
    const int kind = form.nForm;
    const bool multi = kind == kMultiColumn;
    switch (form.formulas[column].nType % 100) {
    case kMonthField:
    case kDayField:
    case kVoucherField:
    case kSummaryField: return multi && ColumnPage != 0 && !RepeatFixedColumns ? 0 : 1;
    case kDebitField:
    case kCreditField: return multi ? 0 : 1;
    case kDirectionField:
    case kBalanceField: return multi && ColumnPage != 0 ? 0 : 1;
    case kDebitQuantityField:
    case kCreditQuantityField:
    case kBalanceQuantityField:
    case kDebitPriceField:
    case kCreditPriceField:
    case kBalancePriceField: return kind == kThreeColumn || multi ? 0 : 1;
    case kOperatorField: return multi ? 0 : 2;
    default: return 2;
    }
}

void CZwSanLDoc::DefaultHeadFootFields(CFormTemplate& form) {
    const int kind = form.nForm;
    CFormHeadNoteArray& n = form.headNotes;
    n.Add(BookField(0, 0, 1, "账户代码前导", "账户代码："));
    n.Add(BookField(0, 0, 10, "账户代码", "系统生成"));
    n.Add(BookField(0, 1, 1, "账户名称前导", "账户名称："));
    n.Add(BookField(0, 1, 10, "账户名称", "系统生成"));
    n.Add(BookField(0, 0, 45, "日期", "系统生成"));
    // The auxiliary pair belongs to the books with figures; its caption names a currency or a unit
    // of quantity by the kind.
    if (kind != kThreeColumn && kind != kMultiColumn) {
        n.Add(BookField(0, 0, 80, "辅助核算类型名", kind == kForeignCurrency ? "币    种：" : "数量单位："));
        n.Add(BookField(0, 0, 88, "辅助核算", "系统生成"));
    }
    n.Add(BookField(0, 1, 88, "页码", "第 #pc#pp 页"));
    n.Add(BookField(0, 1, 89, "套打页码", "#pc#pp"));
    n.Add(BookField(1, 0, 0, "主管前导", "会计主管："));
    n.Add(BookField(1, 0, 10, "主管名", "系统生成"));
    n.Add(BookField(1, 0, 80, "制表员前导", "制表："));
    n.Add(BookField(1, 0, 88, "操作员(制表)", ""));
}

// Takes start month, end month and account code, and refuses with 0 before any member has changed.
// The accepted conditions are not written to the settings.
int CZwSanLDoc::OpenWithParams(CStringArrayEx params) {
    if (params.GetSize() != 3) return 0;
    const CString& start = params[0];
    const CString& end = params[1];
    const CString& code = params[2];
    // The months are compared as texts, which works for two digits: "03" to "12" passes, but "3"
    // to "12" is refused because "3" sorts after "12".
    if (start > end || start < CString("01") || end > CString("12") || code.IsEmpty()) return 0;
    StartMonth = start;
    EndMonth = end;
    AccountCode = code;
    AccountList.RemoveAll();
    AccountList.Add(code);
    AccountIndex = 0;
    AccountCount = 0;
    IncludeFlag = 1;
    OwnBookFlag = 1;
    MultiColumnOption = 0;
    return 1;
}

int CZwSanLDoc::QueryOpen(int) {
    CAccountDirDlg dlg(LedgerFlag(), pDatabase, 3, AccountCode, TRUE, FALSE, IncludeFlag, OwnBookFlag,
                       MultiColumnOption, HideEmptyColumns, RepeatFixedColumns, FirstPageColumns,
                       WithSubAccountPages, nullptr);
    dlg.m_strPeriod = YearText + StartMonth + EndMonth;
    dlg.m_selectedCodes.Copy(AccountList);
    dlg.m_bMultiSelect = 1;
    // Cancelling ends here, before the dialog's answers are taken over or stored.
    if (dlg.DoModal() != IDOK) return 0;

    StartMonth = dlg.m_strStartMonth;
    EndMonth = dlg.m_strEndMonth;
    AccountList.Copy(dlg.m_selectedCodes);
    AccountCode = dlg.m_strCodeText;
    IncludeFlag = dlg.m_nFirstOption;
    OwnBookFlag = dlg.m_nThisBook;
    MultiColumnOption = dlg.m_bMultiColumn;
    HideEmptyColumns = dlg.m_bHideEmpty;
    RepeatFixedColumns = dlg.m_bRepeatDate;
    FirstPageColumns = dlg.m_nFirstPageColumns;
    WithSubAccountPages = dlg.m_bOpenSubPages;
    // Stored before the list is completed and before the sub-account pages can be switched off
    // below, so the settings keep what the dialog returned.
    StoreDialogConditions();

    bool listed = false;
    for (INT_PTR i = 0; i < AccountList.GetSize() && !listed; ++i) listed = AccountList[i] == AccountCode;
    // PrepareAccount takes the account from the list by index, so a code that is missing there
    // would be lost. With the code C and the list A, B the list becomes C, A, B.
    if (!listed) AccountList.InsertAt(0, AccountCode);

    if (WithSubAccountPages) {
        CLedgerRow query(EntryTable());
        AccountCount = query.QueryAccountList(LedgerFlag(), MultiColumnOption, IncludeFlag, OwnBookFlag,
                                              AccountList, pDatabase);
        // Without an account to page through, the book falls back to the chosen code alone, so the
        // list is not left empty.
        if (AccountCount <= 0) {
            WithSubAccountPages = 0;
            AccountList.RemoveAll();
            AccountList.Add(AccountCode);
            AccountCount = 1;
        }
    }
    return 1;
}

void CZwSanLDoc::LoadData() { Reload(); }

void CZwSanLDoc::MakeDefaultTopWords(CFormTemplate& form) {
    // The makers below divide the header into a top and a bottom half, which takes at least two
    // rows.
    if (form.nTopNum < 2) {
        CQxDoc::MakeDefaultTopWords(form);
        return;
    }
    // The makers only add blocks, so old ones left in place would be doubled.
    form.topWords.RemoveAll();
    switch (form.nForm) {
    case kMultiColumn: MakeMultiColumnTopWords(form); break;
    case kThreeColumn: MakeThreeColumnTopWords(form); break;
    default: MakeQuantityTopWords(form); break;
    }
}

// ---- the book's own operations ----

void CZwSanLDoc::PrepareAccount() {
    AccountCount = static_cast<int>(AccountList.GetSize());
    if (AccountCount > 0) {
        // StepAccount moves the index without a check; here it is held inside the list. With five
        // accounts -1 becomes 0 and 5 becomes 4. The count is tested first because clamp needs an
        // upper bound that is not below the lower one.
        AccountIndex = std::clamp(AccountIndex, 0, AccountCount - 1);
        AccountCode = AccountList[AccountIndex];
    } else {
        AccountIndex = 0;
    }

    AccountFullName.Empty();
    CZwSubt account(LedgerFlag());
    if (HasWildcard(AccountCode)) {
        SummaryAccount = 1;
    } else {
        account.KNO() = AccountCode;
        CStringArray codes, names;
        SummaryAccount = account.GetFullName(pDatabase, AccountFullName, codes, names) >= 2 ? 1 : 0;
    }

    if (StartMonth != EndMonth)
        PeriodTitle = YearText + " 年 " + StartMonth + " 月至 " + EndMonth + " 月";
    else
        PeriodTitle = YearText + " 年 " + StartMonth + " 月";
    AuxiliaryText.Empty();

    // Three columns is the answer for an account that cannot be loaded. A summary account has the
    // multi-column book as its other choice; the rest take the kind from their account record.
    int kind = kThreeColumn;
    if (SummaryAccount) {
        kind = MultiColumnOption ? kMultiColumn : kThreeColumn;
    } else {
        account.KNO() = AccountCode;
        if (!AccountCode.IsEmpty() && account.Load(pDatabase, 0, false) > 0) {
            kind = TextToInt(account.FZ());
            if (account.FZ() == "1")
                AuxiliaryText = account.FZN();
            else if (account.FZ() == "2")
                AuxiliaryText = GetCurrencyName(account.FZN(), pDatabase);
        }
    }

    if (kind != GetKind()) {
        docEntry.nNumber = kind;
        // A multi-column template cannot be built yet, since its columns depend on the
        // sub-accounts that QueryRows reads.
        if (kind != kMultiColumn) BuildFromTemplate();
    }
    // Also needed when the kind stays, because the title contains the book name made for the
    // account's code.
    SetBookTitle(kind);
    // Comes last because it reads both the kind and SummaryAccount.
    DetailOutput = DeriveDetailOutput(OutputMode);
}

int CZwSanLDoc::QueryRows() {
    ColumnCount = 0;
    DebitColumnCount = 0;
    int result = 0;
    try {
        const int kind = GetKind();
        if (kind == kMultiColumn) {
            CMultiColumnRowArray queryRows;
            // The order matters: the columns are read, then divided into pages, then put into the
            // template, and the rows are written at the positions that gives.
            const int n = PrepareMultiColumns(queryRows);
            LayOutColumnPages();
            BuildFromTemplate();
            // Building the template brought back its plain title, so the title set by
            // PrepareAccount has to be composed again.
            SetBookTitle(kind);
            result = BuildMultiColumnRows(n, queryRows);
        } else if (kind != kThreeColumn) {
            CLedgerRow query(EntryTable());
            CQuantityLedgerRowArray queryRows;
            query.QueryQuantityLedger(IncludeFlag, OwnBookFlag, AccountCode, StartMonth, EndMonth, queryRows,
                                      pDatabase, EntryTable());
            result = BuildQuantityRows(queryRows);
        } else {
            CLedgerRow query(EntryTable());
            CLedgerRowArray queryRows;
            // DetailOutput chooses between single entries and sums by month; the quantity book
            // above has no such choice.
            if (DetailOutput)
                query.QueryThreeColumnLedger(IncludeFlag, OwnBookFlag, AccountCode, StartMonth, EndMonth, queryRows,
                                             pDatabase);
            else
                query.QueryLedgerByMonth(IncludeFlag, OwnBookFlag, AccountCode, StartMonth, EndMonth, queryRows,
                                         pDatabase);
            result = BuildThreeColumnRows(queryRows);
        }
    } catch (const CDaoException& e) {
        // A broken or closed year file: the book shows nothing rather than half a book.
        NoteRowsChanged(0);
        rows.RemoveAll();
        rowFlags.RemoveAll();
        AfxMessageBox("会计账簿未能读出：\n" + e.GetDescription(), MB_OK | MB_ICONERROR);
        result = 0;
    }
    // The body has at least one row, after a failed query too; the result of 0 still tells that
    // nothing was found.
    if (GetRowCount() == 0) AppendEmptyRow();
    // The formulas are computed on the plain number texts, before FormatNumbers changes how they
    // look.
    RecomputeAll();
    FormatNumbers();
    return result;
}

int CZwSanLDoc::BuildThreeColumnRows(CLedgerRowArray& queryRows) {
    // Returns the number of queried rows: n is taken before the carry row is added, while the loop
    // below writes that row too.
    CQxWaitDlg wait;
    StartBody();
    const int n = static_cast<int>(queryRows.GetSize());
    if (n == 0) return 0;
    // An account whose last balance is level has nothing to carry into the next year.
    if (CarryRowAllowed() && std::fabs(queryRows[n - 1].m_dBalance) > 0.00001)
        AppendCarryRow(queryRows, CLedgerRow(), YearEndDateText());
    for (const CLedgerRow& q : queryRows) {
        CStringArrayEx& row = NewBodyRow();
        PutCommonCells(row, q.m_strYear, q.m_strMonth, q.m_strDay, q.m_strCer, q.m_strSummary);
        PutField(row, kOperatorField, q.m_strOperator);
        PutField(row, kDebitField, PlainNumberText(q.m_dDebit));
        PutField(row, kCreditField, PlainNumberText(q.m_dCredit));
        PutBalance(row, q.m_strCer, q.m_strSummary, q.m_dBalance);
    }
    return n;
}

int CZwSanLDoc::BuildQuantityRows(CQuantityLedgerRowArray& queryRows) {
    CQxWaitDlg wait;
    StartBody();
    const int n = static_cast<int>(queryRows.GetSize());
    if (n == 0) return 0;
    // A reference into the array, valid until AppendCarryRow adds to it, so the test below is its
    // last use.
    const CQuantityLedgerRow& last = queryRows[n - 1];
    // Amount and quantity are added without their signs, so 5 and -5 do not cancel out and a
    // quantity of 3 left on a level amount is still carried.
    if (CarryRowAllowed() && std::fabs(last.m_dBalance) + std::fabs(last.m_dBalanceQuantity) > 0.000001)
        AppendCarryRow(queryRows, CQuantityLedgerRow(), YearEndDateText());
    for (const CQuantityLedgerRow& q : queryRows) {
        CStringArrayEx& row = NewBodyRow();
        PutCommonCells(row, q.m_strYear, q.m_strMonth, q.m_strDay, q.m_strCer, q.m_strSummary);
        PutField(row, kOperatorField, q.m_strOperator);
        PutField(row, kDebitQuantityField, PlainNumberText(q.m_dDebitQuantity));
        PutField(row, kCreditQuantityField, PlainNumberText(q.m_dCreditQuantity));
        PutField(row, kDebitField, PlainNumberText(q.m_dDebit));
        PutField(row, kCreditField, PlainNumberText(q.m_dCredit));
        PutField(row, kDebitPriceField, UnitPriceText(q.m_dDebit, q.m_dDebitQuantity));
        PutField(row, kCreditPriceField, UnitPriceText(q.m_dCredit, q.m_dCreditQuantity));
        // A year-to-date or carry row shows no balance: neither its figure nor its price.
        if (IsRowWithoutBalance(q.m_strCer, q.m_strSummary)) continue;
        // Shown without its sign, as the direction column tells the side: balance -500 with
        // quantity -20 appears as 500 and 20 at a price of 25.
        PutField(row, kBalanceQuantityField, PlainNumberText(std::fabs(q.m_dBalanceQuantity)));
        PutField(row, kBalancePriceField, UnitPriceText(q.m_dBalance, q.m_dBalanceQuantity));
        PutBalance(row, q.m_strCer, q.m_strSummary, q.m_dBalance);
    }
    return n;
}

int CZwSanLDoc::BuildMultiColumnRows(int nQueryRows, CMultiColumnRowArray& queryRows) {
    CQxWaitDlg wait;
    StartBody();
    if (nQueryRows <= 0 || queryRows.GetSize() == 0) return 0;

    if (CarryRowAllowed()) {
        const CMultiColumnRow& last = queryRows[queryRows.GetSize() - 1];
        bool open = false;
        // The columns of the current page decide, so the carry row can be present on one column
        // page and absent on another.
        for (int j = 0; j < PageColumnCount && !open; ++j) {
            const int k = PageFirstColumn + j;
            open = k >= 0 && k < last.m_Amounts.GetSize() && std::fabs(last.m_Amounts[k]) > 0.000001;
        }
        if (open) {
            CMultiColumnRow carry = queryRows[0];
            carry.Clear();
            AppendCarryRow(queryRows, carry, YearEndDateText());
        }
    }

    for (const CMultiColumnRow& q : queryRows) {
        CStringArrayEx& row = NewBodyRow();
        PutCommonCells(row, q.m_strYear, q.m_strMonth, q.m_strDay, q.m_strCer, q.m_strSummary);
        for (int j = 0; j < PageColumnCount; ++j) {
            // cell is the place in the shown row and k the place among all sub-accounts: with
            // PageFirstColumn 3 and FirstColumnPos 6, amount 3 goes to cell 6 and amount 4 to cell
            // 7.
            const int cell = FirstColumnPos + j;
            const int k = PageFirstColumn + j;
            if (cell < 0 || cell >= nColCount || k < 0 || k >= q.m_Amounts.GetSize()) continue;
            row[cell] = PlainNumberText(q.m_Amounts[k]);
        }
        PutBalance(row, q.m_strCer, q.m_strSummary, q.m_dBalance);
    }
    return nQueryRows;
}

// ---- other operations ----

void CZwSanLDoc::SetBookTitle(int kind) {
    // Starts from the saved template title, not from sFna, so repeated calls do not pile up book
    // names.
    formTemplate.sFna = ComposeBookTitle(TemplateTitle, BookNameOf(kind, LedgerFlag(), AccountCode));
}

void CZwSanLDoc::ReplaceYearInHeaders() {
    CQxWinApp* app = GetTheApp();
    CString year;
    year.Format("%d年", app ? app->GetYearFileSession().GetYear() : 0);
    // Replaces the mark itself, so it has to run after the last building of the template, which
    // brings in blocks with "#fy" again.
    for (CFormTopWord& block : formTemplate.topWords) block.sWords = ReplaceAll(block.sWords, "#fy", year);
}

namespace {

// The header rows of the top and the bottom half of the header (h/2 rounded down).
struct HeaderRows {
    // With three rows the top half is row 1 and the bottom half rows 2 to 3; with four it is two
    // rows each.
    explicit HeaderRows(const CFormTemplate& form) : all(form.nTopNum), top(form.nTopNum / 2) {}
    int all;
    int top;
};

// Columns and rows count from 1 and both ends belong to the block, hence the + 1 wherever a column
// index is passed in.
void BookBlock(CFormTemplate& form, int col1, int row1, int col2, int row2, const CString& words) {
    CFormTopWord block;
    block.Set(col1, row1, col2, row2, words);
    form.topWords.Add(block);
}

// A top block over a group of shown columns and one bottom block under each, by its code.
template <class CaptionOf>
void AddGroupBlocks(CFormTemplate& form, int first, const CLongArray& codes, const CString& top,
                    CaptionOf captionOf) {
    const HeaderRows h(form);
    const int n = static_cast<int>(codes.GetSize());
    // With first 5, three columns and three header rows, the top block covers columns 6 to 8 in
    // row 1 and the captions stand in rows 2 to 3 of columns 6, 7 and 8.
    BookBlock(form, first + 1, 1, first + n, h.top, top);
    for (int k = 0; k < n; ++k) BookBlock(form, first + 1 + k, h.top + 1, first + 1 + k, h.all, captionOf(codes[k]));
}

CString DateCaption(int code) {
    if (code == CZwSanLDoc::kYearField) return "年";
    return code == CZwSanLDoc::kMonthField ? "月" : "日";
}

// "#fy" over 年 月 日 (with the year shown) or over 月 日; else a block per date column.
void AddDateTopWords(CZwSanLDoc& doc, CFormTemplate& form, bool withYear) {
    int first = -1;
    CLongArray found;
    if (withYear && LocateColumnGroup(form, first, found, 3, CZwSanLDoc::kYearField, CZwSanLDoc::kMonthField,
                                      CZwSanLDoc::kDayField) &&
        found.GetSize() == 3) {
        AddGroupBlocks(form, first, found, "#fy", DateCaption);
        return;
    }
    // What the first search found must not count towards the two columns wanted here.
    found.RemoveAll();
    if (LocateColumnGroup(form, first, found, 2, CZwSanLDoc::kMonthField, CZwSanLDoc::kDayField) &&
        found.GetSize() == 2) {
        AddGroupBlocks(form, first, found, "#fy", DateCaption);
        return;
    }
    doc.AddFieldTopWords(form, 2, CZwSanLDoc::kMonthField, CZwSanLDoc::kDayField);
}

// One full block over direction and balance when they stand together.
void AddBalanceTopWords(CZwSanLDoc& doc, CFormTemplate& form, const CString& caption) {
    int first = -1;
    CLongArray found;
    if (LocateColumnGroup(form, first, found, 2, CZwSanLDoc::kDirectionField, CZwSanLDoc::kBalanceField) &&
        found.GetSize() == 2) {
        // One caption serves both columns over the full height, so direction and balance have no
        // separate captions here.
        BookBlock(form, first + 1, 1, first + 2, form.nTopNum, caption);
        return;
    }
    doc.AddFieldTopWords(form, 2, CZwSanLDoc::kDirectionField, CZwSanLDoc::kBalanceField);
}

}  // namespace

void CZwSanLDoc::MakeThreeColumnTopWords(CFormTemplate& form) {
    AddDateTopWords(*this, form, true);
    // The number in front of the field codes says how many follow and has to change together with
    // the list.
    AddFieldTopWords(form, 5, kVoucherField, kSummaryField, kDebitField, kCreditField, kOperatorField);
    AddBalanceTopWords(*this, form, "余      额");
}

void CZwSanLDoc::MakeQuantityTopWords(CFormTemplate& form) {
    const CString q = FigureCaption(form.nForm);
    const CString p = PriceCaption(form.nForm);
    // Captions go by field code, not by position, so they stay right when a column of the group is
    // hidden.
    const auto captionOf = [&](int code) -> CString {
        switch (code) {
        case kDirectionField: return "方\\向";
        case kDebitQuantityField:
        case kCreditQuantityField:
        case kBalanceQuantityField: return q;
        case kDebitPriceField:
        case kCreditPriceField:
        case kBalancePriceField: return p;
        default: return "金  额";
        }
    };
    AddDateTopWords(*this, form, true);
    AddFieldTopWords(form, 3, kVoucherField, kSummaryField, kOperatorField);
    const struct {
        int codes[3];
        const char* top;
    } sides[] = {{{kDebitQuantityField, kDebitPriceField, kDebitField}, "借        方"},
                 {{kCreditQuantityField, kCreditPriceField, kCreditField}, "贷        方"}};
    for (const auto& side : sides) {
        int first = -1;
        CLongArray found;
        // A side needs its three columns together for a common heading; otherwise they get
        // separate blocks.
        if (LocateColumnGroup(form, first, found, 3, side.codes[0], side.codes[1], side.codes[2]) &&
            found.GetSize() == 3)
            AddGroupBlocks(form, first, found, side.top, captionOf);
        else
            AddFieldTopWords(form, 3, side.codes[0], side.codes[1], side.codes[2]);
    }
    int first = -1;
    CLongArray found;
    // The balance group is content with two of its four columns, unlike the two sides above.
    if (LocateColumnGroup(form, first, found, 4, kDirectionField, kBalanceQuantityField, kBalancePriceField,
                          kBalanceField) &&
        found.GetSize() >= 2)
        AddGroupBlocks(form, first, found, "余      额", captionOf);
    else
        AddFieldTopWords(form, 4, kDirectionField, kBalanceQuantityField, kBalancePriceField, kBalanceField);
}

void CZwSanLDoc::MakeMultiColumnTopWords(CFormTemplate& form) {
    // The year gets its own block here, so the date group below is asked for without it. The
    // sub-account columns get theirs in InsertPageColumns.
    AddFieldTopWords(form, 3, kYearField, kVoucherField, kSummaryField);
    AddBalanceTopWords(*this, form, "余  额");
    AddDateTopWords(*this, form, false);
}

int CZwSanLDoc::PrepareMultiColumns(CMultiColumnRowArray& queryRows) {
    ColumnKeys.RemoveAll();
    ColumnCaptions.RemoveAll();
    ColumnWidths.RemoveAll();
    // The three arrays run in parallel with the debit columns in front; the return value says how
    // many those are.
    DebitColumnCount =
        LoadMultiColumnAccounts(LedgerFlag(), AccountCode, ColumnKeys, ColumnCaptions, ColumnWidths, pDatabase);
    ColumnCount = static_cast<int>(ColumnKeys.GetSize());
    CLedgerRow query(EntryTable());
    // The last argument is the reverse of DetailOutput: 1 when no detail is wanted. The amounts of
    // a row follow the order of ColumnKeys.
    const int n = query.QueryOpeningByLevel(LedgerFlag(), IncludeFlag, OwnBookFlag, AccountCode, ColumnKeys,
                                            DebitColumnCount, StartMonth, EndMonth, queryRows, pDatabase,
                                            DetailOutput == 0 ? 1 : 0);
    if (HideEmptyColumns) {
        const int oldDebit = DebitColumnCount;
        // From right to left, so that a removal does not shift the columns still to be tested.
        // Keys, captions, widths and the amounts of the rows lose the same index, or figures would
        // land under the wrong caption. With five columns, three of them debit, and columns 1 and
        // 4 empty, three columns remain, two of them debit.
        for (int c = ColumnCount - 1; c >= 0; --c) {
            bool used = false;
            // Rows are tested one by one, so a column whose entries cancel each other out still
            // counts as used.
            for (INT_PTR r = 0; r < queryRows.GetSize() && !used; ++r)
                used = c < queryRows[r].m_Amounts.GetSize() && std::fabs(queryRows[r].m_Amounts[c]) > 0.00001;
            if (used) continue;
            ColumnKeys.RemoveAt(c);
            ColumnCaptions.RemoveAt(c);
            if (c < ColumnWidths.GetSize()) ColumnWidths.RemoveAt(c);
            for (CMultiColumnRow& row : queryRows)
                if (c < row.m_Amounts.GetSize()) row.m_Amounts.RemoveAt(c);
            if (c < oldDebit) --DebitColumnCount;
        }
        ColumnCount = static_cast<int>(ColumnKeys.GetSize());
    }
    return n;
}

void CZwSanLDoc::LayOutColumnPages() {
    const int n = FirstPageColumns;
    const int m = ColumnCount;
    const int repeat = RepeatFixedColumns ? 1 : 0;
    // A later page holds i columns when the fixed columns are repeated and four more when they are
    // not.
    const auto laterPage = [repeat](int i) { return i + 4 - 4 * repeat; };
    // The pages needed when the first one holds i - 1 sub-accounts: the rest is divided by the
    // size of a later page, rounded up. With i = 5, ten columns and no repeating, 6 remain for
    // pages of 9, which makes 2 pages.
    const auto pagesWith = [&](int i) {
        if (i > m) return 1;
        const int c = laterPage(i);
        return 1 + (m - i + 1 + c - 1) / c;
    };
    if (n > 0) {
        const int pages = pagesWith(n);
        PageStep = n;
        // Takes the smallest step that needs no extra page, which evens out the pages. In the same
        // example 4 still gives 2 pages and 3 would give 3, so the step is 4: three columns on the
        // first page and seven on the second.
        for (int i = n - 1; i >= 1 && pagesWith(i) == pages; --i) PageStep = i;
        ColumnPageCount = pages;
    }
    if (PageStep < 1) {
        // Never laid out with a first page (damaged settings): page 0 alone, without sub-account columns.
        ColumnPage = PageFirstColumn = PageColumnCount = PageDebitCount = 0;
        return;
    }
    const int step = laterPage(PageStep);
    PageFirstColumn = ColumnPage == 0 ? 0 : PageStep - 1 + step * (ColumnPage - 1);
    // A page past the last column leads back to page 0. This happens when stepping on from the
    // last page, or when fewer columns remain after a reload.
    if (PageFirstColumn < 0 || PageFirstColumn >= m) {
        ColumnPage = 0;
        PageFirstColumn = 0;
    }
    // Worked out after the possible return to page 0, since it depends on ColumnPage.
    const int end = std::min(PageStep - 1 + step * ColumnPage, m);
    PageColumnCount = std::max(0, end - PageFirstColumn);
    // Debit columns come first, so a page can hold debit, credit or both. With five debit columns,
    // a page over columns 3 to 9 has 5 - 3 = 2 debit columns and five credit ones.
    if (PageFirstColumn >= DebitColumnCount)
        PageDebitCount = 0;
    else if (end >= DebitColumnCount)
        PageDebitCount = DebitColumnCount - PageFirstColumn;
    else
        PageDebitCount = PageColumnCount;
}

CString CZwSanLDoc::SplitCaption(const CString& caption) const {
    return SplitBookCaption(caption, formTemplate.nTopNum);
}

// ---- what the view asks and changes ----

void CZwSanLDoc::Reload() {
    // The queries need the account, kind and detail settled first, and the year goes in last
    // because both steps can rebuild the template.
    PrepareAccount();
    QueryRows();
    ReplaceYearInHeaders();
}

void CZwSanLDoc::StepAccount(int delta) {
    // Another account has its own columns, so it starts on its first page. The index may leave the
    // list here; PrepareAccount brings it back.
    ColumnPage = 0;
    AccountIndex += delta;
}

// Only the lower end is checked here; LayOutColumnPages deals with a page past the end.
void CZwSanLDoc::StepColumnPage(int delta) { ColumnPage = std::max(0, ColumnPage + delta); }

int CZwSanLDoc::PrintColumnPageCount() const {
    // At least 1, since ColumnPageCount is still 0 before the first layout.
    return GetKind() == kMultiColumn ? std::max(1, ColumnPageCount) : 1;
}

int CZwSanLDoc::DeriveDetailOutput(int outputMode) const {
    switch (outputMode) {
    case 1: return 1;
    case 2: return 0;
    // Without a fixed choice a multi-column book shows entries, a summary account in another book
    // shows sums by month, and a single account shows entries.
    default: return GetKind() == kMultiColumn ? 1 : (SummaryAccount ? 0 : 1);
    }
}

// Stores the mode at once, since StoreDialogConditions leaves these two texts alone. The result is
// 1 when the detail really changed: fixing the mode to 1 on a book already showing entries returns
// 0.
int CZwSanLDoc::ChangeOutputMode(int mode) {
    OutputMode = mode;
    const int before = DetailOutput;
    DetailOutput = DeriveDetailOutput(mode);
    CStringArray& settings = GetSettings();
    if (settings.GetSize() < kConditionCount) settings.SetSize(kConditionCount);
    settings[kOutputModeText] = IntText(OutputMode);
    settings[kDetailOutputText] = IntText(DetailOutput);
    return DetailOutput != before ? 1 : 0;
}

CString CZwSanLDoc::GetExtraCell(int row, int which) const {
    if (row < 0 || row >= GetRowCount() || which < 0 || which >= nExtraCells) return CString();
    // The extra cells stand behind the shown columns, so their index moves with the column count.
    const INT_PTR cell = nColCount + which;
    return cell < rows[row].GetSize() ? rows[row][cell] : CString();
}

CString CZwSanLDoc::GetFieldCell(int row, int code) const {
    const int column = FindColumnOfField(code);
    if (column < 0 || row < 0 || row >= GetRowCount() || column >= rows[row].GetSize()) return CString();
    return rows[row][column];
}

int CZwSanLDoc::IsRecordRow(int row) const {
    // With LedgerFlag set a voucher text marks a record; otherwise it is the tail that
    // PutCommonCells cut from behind the tab of the summary.
    return GetExtraCell(row, LedgerFlag() ? kExtraVoucher : kExtraTail).IsEmpty() ? 0 : 1;
}

// ---- private helpers ----

CStringArrayEx& CZwSanLDoc::NewBodyRow() {
    // rows and rowFlags grow together and share their index. The reference returned holds until
    // the next row is added, as growing can move the rows.
    const INT_PTR i = rows.GetSize();
    rows.SetSize(i + 1);
    rowFlags.SetSize(i + 1);
    MakeEmptyRow(rows[i], rowFlags[i]);
    return rows[i];
}

void CZwSanLDoc::MapFieldColumns() {
    // Looked up once for a body instead of once for a cell. The map belongs to the current
    // columns, so StartBody renews it after a change of template.
    for (int code = 0; code < kFieldSlots; ++code) m_fieldColumns[code] = FindColumnOfField(code);
}

void CZwSanLDoc::PutField(CStringArrayEx& row, int code, const CString& text) const {
    const int column = code >= 0 && code < kFieldSlots ? m_fieldColumns[code] : -1;
    // A field without a shown column is passed over, so the row builders can write their fields
    // without asking what the template shows.
    if (column >= 0 && column < row.GetSize()) row[column] = text;
}

void CZwSanLDoc::PutCommonCells(CStringArrayEx& row, const CString& year, const CString& month, const CString& day,
                                const CString& cer, const CString& summary) const {
    const INT_PTR extra = nColCount;
    // The extra cells are filled whether or not the matching columns are shown, so GetExtraCell
    // and IsRecordRow do not depend on the template.
    if (extra + kExtraCellCount <= row.GetSize()) {
        row[extra + kExtraDate] = year + month + day;
        row[extra + kExtraVoucher] = cer;
        row[extra + kExtraSummary] = summary;
        // A summary of "货款", a tab and "12" puts "12" here and "货款" into the column; the extra
        // summary cell keeps the whole text.
        if (summary.Find('\t') >= 0) row[extra + kExtraTail] = GetField(summary, 1, '\t');
    }
    PutField(row, kYearField, year);
    PutField(row, kMonthField, month);
    PutField(row, kDayField, day);
    PutField(row, kVoucherField, cer);
    // The entry table pads its summaries: what stands before the tab loses its trailing blanks.
    PutField(row, kSummaryField, summary.Find('\t') >= 0 ? GetField(summary, 0, '\t').TrimRight() : summary);
}

void CZwSanLDoc::PutBalance(CStringArrayEx& row, const CString& cer, const CString& summary, double balance) const {
    // Both cells stay as the empty row left them; the carry row, which has no balance of its own,
    // relies on this.
    if (IsRowWithoutBalance(cer, summary)) return;
    PutField(row, kDirectionField, BalanceDirectionText(balance));
    PutField(row, kBalanceField, PlainNumberText(std::fabs(balance)));
}

// A file named by GetAdjacentYearFile(FALSE) is enough. Without one, LedgerFlag has to be set and
// the session's month has to be 12.
int CZwSanLDoc::CarryRowAllowed() const {
    CQxWinApp* app = GetTheApp();
    if (!app) return 0;
    CYearFileSession& session = app->GetYearFileSession();
    if (!session.GetAdjacentYearFile(FALSE).IsEmpty()) return 1;
    return LedgerFlag() && session.GetMonth(TRUE) == 12 ? 1 : 0;
}

CString CZwSanLDoc::YearEndDateText() const { return CBusinessMonths::GetMonthDateText(pDatabase, 12, 1); }

void CZwSanLDoc::StartBody() {
    NoteRowsChanged(0);
    rows.RemoveAll();
    rowFlags.RemoveAll();
    // The field map must match the template now in force, so a body has to be started after the
    // template is built.
    MapFieldColumns();
}

void CZwSanLDoc::InsertPageColumns() {
    int balance = FindTemplateColumnOfField(kBalanceField);
    // The balance column is the anchor for the page's columns. A template without one gets the
    // default columns, and the search is repeated.
    if (balance < 0) {
        DefaultColumns(formTemplate);
        balance = FindTemplateColumnOfField(kBalanceField);
    }
    if (balance >= 0 && PageFirstColumn >= 0) {
        for (int i = 0; i < PageColumnCount; ++i) {
            const int k = PageFirstColumn + i;
            if (k >= ColumnCaptions.GetSize()) break;
            const int width = k < ColumnWidths.GetSize() ? ColumnWidths[k] : 10;
            // Adding i keeps the sub-accounts in order; a fixed place would reverse them. Type 100
            // is a shown column with field code 0, so these cells are reached through
            // FirstColumnPos and not by a field code. The fallback width of 10 gives 10 * 100 + 12
            // = 1012.
            formTemplate.formulas.InsertAt(balance + 1 + i,
                                           BookColumn(100, width * 100 + 12, 2, 2, ColumnCaptions[k] + "/NUMBER/RIGHT"));
        }
    }
    BuildColumns();
    FirstColumnPos = 0;
    // Counts the shown columns up to the balance, which is the index of the first sub-account
    // cell. It shrinks on later pages, where fixed columns are hidden.
    for (int i = 0; i <= balance && i < formTemplate.formulas.GetSize(); ++i)
        if (formTemplate.formulas[i].nType >= 100) ++FirstColumnPos;

    // The blocks are made with the page's columns in place, so those after
    // them already stand to their right.
    MakeDefaultTopWords(formTemplate);
    const HeaderRows h(formTemplate);
    if (h.all < 2) return;
    const int credit = PageColumnCount - PageDebitCount;
    // Credit starts where the page's debit columns end. With FirstColumnPos 4, two debit and five
    // credit columns, "借     方" covers columns 5 to 6 and "贷     方" 7 to 11.
    const struct {
        int count;
        int offset;
        const char* top;
    } sides[] = {{PageDebitCount, 0, "借     方"}, {credit, PageDebitCount, "贷     方"}};
    for (const auto& side : sides) {
        if (side.count <= 0) continue;
        const int first = FirstColumnPos + side.offset + 1;
        BookBlock(formTemplate, first, 1, first + side.count - 1, h.top, side.top);
        for (int j = 0; j < side.count; ++j) {
            // Captions are stored for the whole book, so the page's first column is added to find
            // the right one.
            const int k = PageFirstColumn + side.offset + j;
            BookBlock(formTemplate, first + j, h.top + 1, first + j, h.all,
                     k < ColumnCaptions.GetSize() ? SplitCaption(ColumnCaptions[k]) : CString());
        }
    }
}

void CZwSanLDoc::StoreDialogConditions() {
    CStringArray& settings = GetSettings();
    // Grows a short set so that the indexes below exist. Output mode and detail are not written
    // here; ChangeOutputMode stores them.
    if (settings.GetSize() < kConditionCount) settings.SetSize(kConditionCount);
    settings[kStartMonthText] = StartMonth;
    settings[kEndMonthText] = EndMonth;
    settings[kAccountCodeText] = AccountCode;
    settings[kIncludeText] = IntText(IncludeFlag);
    settings[kOwnBookText] = IntText(OwnBookFlag);
    settings[kMultiColumnText] = IntText(MultiColumnOption);
    settings[kHideEmptyText] = IntText(HideEmptyColumns);
    settings[kRepeatFixedText] = IntText(RepeatFixedColumns);
    settings[kFirstPageColumnsText] = IntText(FirstPageColumns);
    settings[kSubAccountPagesText] = IntText(WithSubAccountPages);
    CString list;
    // Joined with ";" and without one in front, the form that InitDocument splits again.
    for (INT_PTR i = 0; i < AccountList.GetSize(); ++i) list += (i ? ";" : "") + AccountList[i];
    settings[kAccountListText] = list;
}
