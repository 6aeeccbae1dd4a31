#pragma once
// CZwSanLDoc: the account books (会计账簿): the book of one account at a time
// in the table-document grid, for the general ledger (module 1, type 102:
// entries P0, accounts Subt) and the cashier book (module 2, type 122: PX,
// XM). The rows come from the ledger queries (LedgerRow.h,
// MultiColumnLedger.h); the document only lays them out. Read-only; it never
// writes the year file.
//
// Design notes:
//  1. The book kind is the document's template number (docEntry.nNumber):
//     0 three-column, 1 quantity-amount, 2 foreign-currency, 9 multi-column
//     (any other FZ number of a detail account is laid out like kind 1). Each
//     kind keeps its own stored template; PrepareAccount switches the number
//     when the account calls for another kind and rebuilds the layout (kind 9
//     is laid out by QueryRows, per column page). Closing sets the number back
//     to 0, so the remembered conditions are always stored under template 0.
//  2. The remembered conditions are the 13 settings texts of the type (index
//     constants below); another count is replaced by the defaults. Only the
//     query dialog and the output-mode change write them; an open with
//     parameters never does.
//  3. An open with parameters takes exactly (start month, end month, account
//     code) with "01" <= start <= end <= "12" and a code; it includes
//     unreviewed lines. Anything else runs the query dialog instead.
//  4. Every body row holds four extra cells after the shown columns
//     (kExtraDate .. kExtraTail); cells are filled by field code, so a column
//     the user hid or moved is skipped or found where it stands.
//  5. A book always has at least one body row: a query that finds nothing
//     leaves one empty row.
//  6. Numbers are written as plain texts of their exact values
//     (PlainNumberText, BookTexts.h) and formatted once at the end by
//     FormatNumbers with each column's format.
//  7. The carry row "  结 转 下 年" follows the last row when next year's file
//     exists, or (ledger only) the year is closed (SYSTAB.MM 12), and the
//     closing balance is not level (above 1e-5; quantity books 1e-6 over
//     amount and quantity together; multi-column books 1e-6 in a column of the
//     page). That row and the year-to-date rows show no balance at all: no
//     direction, no amount, and in the quantity and foreign-currency kinds
//     neither the balance figure nor its price or rate.
//  8. Column pages of the multi-column book (LayOutColumnPages): page 0 shows
//     the fixed columns, direction, balance and PageStep - 1 sub-account
//     columns; each later page PageStep + 4 - 4 * RepeatFixedColumns of them.
//     FirstPageColumns below 1 (damaged settings only) keeps the previous
//     paging; a page past the end falls back to page 0. PrintColumnPageCount
//     is never below 1, so a caller stepping pages modulo it never divides by
//     zero.
//  9. "#fy" in header blocks stays in the stored template; ReplaceYearInHeaders
//     puts the year in the document's copy after every load.
// 10. The multi-column book's stored template (type, 9) never holds the
//     sub-account columns: they are inserted into the document's copy after
//     every build, and its header blocks are made anew on that copy, so the
//     blocks of columns after the page's columns already stand to their right.
// 11. The book title (ComposeBookTitle): a stored title with "#userdefine" is
//     the user's own (marker removed), one with "#dyntopic" keeps its words
//     around the book name, any other stored title gives way to the book name.

#include "docframe/ui/document/QxDoc.h"
#include "ledger/books/LedgerRow.h"
#include "ledger/books/MultiColumnRow.h"
#include "ledger/books/QuantityLedgerRow.h"
#include "platform/base/Array.h"
#include "platform/base/StringArray.h"

class CZwSanLDoc : public CQxDoc {
    DECLARE_DYNCREATE(CZwSanLDoc)
public:
    // Book kinds (template numbers, note 1).
    static constexpr int kThreeColumn = 0;
    static constexpr int kQuantity = 1;
    static constexpr int kForeignCurrency = 2;
    static constexpr int kMultiColumn = 9;

    // Field codes of the book's columns.
    static constexpr int kYearField = 2;
    static constexpr int kMonthField = 3;
    static constexpr int kDayField = 4;
    static constexpr int kVoucherField = 5;
    static constexpr int kSummaryField = 6;
    static constexpr int kDebitField = 20;
    static constexpr int kCreditField = 22;
    static constexpr int kDirectionField = 23;
    static constexpr int kBalanceField = 24;
    static constexpr int kDebitQuantityField = 30;
    static constexpr int kCreditQuantityField = 32;
    static constexpr int kBalanceQuantityField = 34;
    static constexpr int kDebitPriceField = 40;
    static constexpr int kCreditPriceField = 42;
    static constexpr int kBalancePriceField = 44;
    static constexpr int kOperatorField = 50;

    // The extra cells of a body row (note 4), counted from the first cell
    // after the shown columns: the date yyyymmdd, the voucher number, the
    // summary as the query gave it, the text after its tab.
    static constexpr int kExtraDate = 0;
    static constexpr int kExtraVoucher = 1;
    static constexpr int kExtraSummary = 2;
    static constexpr int kExtraTail = 3;
    static constexpr int kExtraCellCount = 4;

    // The remembered conditions (note 2): their count and the index of each.
    static constexpr int kConditionCount = 13;
    static constexpr int kStartMonthText = 0;
    static constexpr int kEndMonthText = 1;
    static constexpr int kAccountCodeText = 2;
    static constexpr int kOutputModeText = 3;
    static constexpr int kDetailOutputText = 4;
    static constexpr int kIncludeText = 5;
    static constexpr int kOwnBookText = 6;
    static constexpr int kMultiColumnText = 7;
    static constexpr int kHideEmptyText = 8;
    static constexpr int kRepeatFixedText = 9;
    static constexpr int kFirstPageColumnsText = 10;
    static constexpr int kSubAccountPagesText = 11;
    static constexpr int kAccountListText = 12;

    // The summary of the carry row.
    static const char kCarryLabel[];  // "  结 转 下 年"

    CZwSanLDoc();
    ~CZwSanLDoc() override;

    // ---- overrides of the table document, in the order of its slots ----
    // Template number 0, then the framework's close (note 1).
    void OnCloseDocument() override;
    void InitDocument() override;
    // The framework's build, then TemplateTitle; kind 9 inserts the current
    // column page's columns and header blocks.
    void BuildFromTemplate() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int OpenWithParams(CStringArrayEx params) override;
    int QueryOpen(int openMode) override;
    // PrepareAccount, QueryRows, ReplaceYearInHeaders.
    void LoadData() override;
    void MakeDefaultTopWords(CFormTemplate& form) override;

    // ---- the book's own operations, in slot order ----
    // The current account of the list: kind, period and book titles, DetailOutput.
    virtual void PrepareAccount();
    // The query of the kind and the body rows; the number of query rows.
    virtual int QueryRows();
    virtual int BuildThreeColumnRows(CLedgerRowArray& queryRows);
    virtual int BuildQuantityRows(CQuantityLedgerRowArray& queryRows);
    virtual int BuildMultiColumnRows(int nQueryRows, CMultiColumnRowArray& queryRows);

    // ---- other operations ----
    // The template's title from TemplateTitle and the book name of the kind.
    void SetBookTitle(int kind);
    // "#fy" in every header block of the document's template becomes "%d年".
    void ReplaceYearInHeaders();
    // Header blocks of each kind.
    void MakeThreeColumnTopWords(CFormTemplate& form);
    void MakeQuantityTopWords(CFormTemplate& form);
    void MakeMultiColumnTopWords(CFormTemplate& form);
    // Multi-column book: the column list and rows; the number of query rows.
    int PrepareMultiColumns(CMultiColumnRowArray& queryRows);
    // The paging values from the column counts (note 8).
    void LayOutColumnPages();
    // A sub-account caption broken over two header lines when it is long and
    // the template has three header rows or more.
    CString SplitCaption(const CString& caption) const;

    // ---- what the view asks and changes ----
    // The book kind: the template number.
    int GetKind() const { return docEntry.nNumber; }
    // 1 in the general ledger (module 1), 0 in the cashier book.
    int LedgerFlag() const { return nModule == 1 ? 1 : 0; }
    // "P0" or "PX".
    CString EntryTable() const { return LedgerFlag() ? "P0" : "PX"; }
    // Reloads the book: PrepareAccount, QueryRows, ReplaceYearInHeaders.
    void Reload();
    // Another account of the list (column page 0); the index is clamped by
    // the next PrepareAccount. The caller reloads.
    void StepAccount(int delta);
    // Another column page of the multi-column book; the caller reloads.
    void StepColumnPage(int delta);
    // The column pages a print run goes through: ColumnPageCount in the
    // multi-column book, never below 1; 1 in every other kind (note 8).
    int PrintColumnPageCount() const;
    // DetailOutput as the output mode would give it for the current account.
    int DeriveDetailOutput(int outputMode) const;
    // OutputMode = mode and DetailOutput derived; 1 when DetailOutput
    // changed (the caller reloads). Settings texts 3 and 4 are written.
    int ChangeOutputMode(int mode);
    // A body row's extra cell (kExtraDate ..); empty outside the body.
    CString GetExtraCell(int row, int which) const;
    // The cell of a field code on a body row; empty when the column is not shown.
    CString GetFieldCell(int row, int code) const;
    // Whether a body row is a record row: a voucher number (ledger), a text
    // after the summary's tab (cashier book).
    int IsRecordRow(int row) const;

    // ---- fields, in the order of the data model ----
    CStringArray AccountList;
    int AccountCount = 0;
    int AccountIndex = 0;
    CString AccountCode;
    CString AccountFullName;
    CString StartMonth;
    CString EndMonth;
    CString YearText;
    CString PeriodTitle;
    CString AuxiliaryText;
    int OutputMode = 0;
    int DetailOutput = 1;
    int SummaryAccount = 0;
    int IncludeFlag = 0;
    int OwnBookFlag = 1;
    int WithSubAccountPages = 0;
    int ColumnCount = 0;
    int DebitColumnCount = 0;
    int FirstPageColumns = 5;
    int PageStep = 0;
    int ColumnPageCount = 0;
    int ColumnPage = 0;
    int PageFirstColumn = 0;
    int PageColumnCount = 0;
    int PageDebitCount = 0;
    int FirstColumnPos = 0;
    int MultiColumnOption = 0;
    int HideEmptyColumns = 1;
    int RepeatFixedColumns = 0;
    CStringArray ColumnKeys;
    CStringArray ColumnCaptions;
    CArray<int, int> ColumnWidths;
    CString TemplateTitle;

private:
    // The display column of every field code (-1 when not shown), for PutField.
    void MapFieldColumns();
    // Appends an empty body row and its flags; the row to fill.
    CStringArrayEx& NewBodyRow();
    // Writes the cell of a field code when its column is shown.
    void PutField(CStringArrayEx& row, int code, const CString& text) const;
    // The extra cells and the columns every kind shares: date, voucher,
    // summary, tail, operator.
    void PutCommonCells(CStringArrayEx& row, const CString& year, const CString& month, const CString& day,
                        const CString& cer, const CString& summary) const;
    // Direction and balance unless the row is a year-to-date or carry row.
    void PutBalance(CStringArrayEx& row, const CString& cer, const CString& summary, double balance) const;
    // Whether the book gets a carry row at all (next year's file, or a closed ledger year).
    int CarryRowAllowed() const;
    // The fiscal year's last day, yyyymmdd; empty without a calendar.
    CString YearEndDateText() const;
    // Empties the body before a build and maps the field codes to their columns.
    void StartBody();
    // Kind 9: the page's columns into the template, then their blocks.
    void InsertPageColumns();
    // Writes the conditions that the query dialog gives back.
    void StoreDialogConditions();

    static constexpr int kFieldSlots = 100;
    int m_fieldColumns[kFieldSlots] = {};
};
