#pragma once
// CCashEntryDoc: what the two cashier entry pages (by account, CQxxmDoc1;
// by date, CQxxmDoc2) share: body cells read and written by field code,
// the extra texts after the columns, the read-only request in the fourth
// open parameter, a new page of one empty row, the question asked before a
// save that cannot store every row, and which rows the page's totals and
// balances count: those a save stores, and rows the store keeps.

#include "cashbook/CashEntryRules.h"
#include "cashbook/CashRecord.h"
#include "docframe/ui/document/QxDoc.h"

class CCashEntryDoc : public CQxDoc {
    DECLARE_DYNCREATE(CCashEntryDoc)
public:
    // Field codes both pages give the linked figures.
    static constexpr int kQuantity = 10, kRate = 14, kDebit = 20, kCredit = 22;

    // True when the fourth open parameter is "1".
    int IsReadOnly() override;
    // One empty row, then the head and foot fields.
    void NewData() override;

    // The body cell of a field code; empty without the column.
    CString GetFieldCell(int row, int code) const;
    void SetFieldCell(int row, int code, const CString& text);
    // An extra text of a row (after the columns).
    CString GetExtra(int row, int extra) const;
    void SetExtra(int row, int extra, const CString& text);

    // A row as a save turns it into a record; the cells read into *pCells
    // when asked. The default stores every row.
    virtual CCashEntryRules::Outcome CollectRow(int row, CCashRecord& record, CString* pWhy = nullptr,
                                                CCashEntryRow* pCells = nullptr) const;
    // Whether the row counts in the page's totals and balances: a save would
    // store it (a row it leaves out counts nothing), or the store keeps it.
    virtual bool IsRowCounted(int row) const;

protected:
    // A shown column of a field code.
    static CFormFormula EntryColumn(int code, int fact, int less, int more, const char* descriptor);
    // A head (tail 0) or foot (tail 1) field.
    static CFormHeadNote EntryField(int tail, int line, int place, int use, const char* prompt, const char* words);
    // The four open parameters (year, month, day or account, read-only flag):
    // today's date and "0" when they are not four texts; the year is always the
    // open year file's, whatever the clock or an earlier file says.
    static void SetOpenParamsInFileYear(CStringArray& settings, const char* third);
    // A figure with at most that many decimals, no separators, zero empty.
    static CString PlainFigure(double value, int decimals);
    // A reloaded row's rate or unit price (amount / quantity) with the
    // decimals the rate column keeps, at least four.
    CString RateFigure(double amount, double quantity) const;
    // With rows left out ("第n行：reason"), names them and asks to store the
    // others: true to go on.
    static bool ConfirmProblems(const CStringArray& problems);
    // "第n行：why" for the row index.
    static CString ProblemLine(int row, const CString& why);
    // The cells of a row a save reads, by the page's field codes (-1: the
    // page has no such column); quantity and amounts by the shared codes.
    CCashEntryRow RowCells(int row, int day, int voucher, int summary, int code, int flag) const;

    // The stored rows the page was loaded from, renewed by every save: a save
    // refuses when the store's rows no longer match them.
    CCashRecordArray m_loaded;
};
