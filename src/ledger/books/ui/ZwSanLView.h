#pragma once
// CZwSanLView: the grid view of the account books (CZwSanLDoc), for the
// general ledger (type 102) and the cashier book (type 122). It fills the
// book's head fields, offers the book's commands in the context menu (output
// mode, record-state flags, 查凭证, previous and next account, left and
// right column page, refresh), prints every account of the list and every
// column page of a multi-column book in one run, puts "  过  次  页" and
// "  承  前  页" rows at the page breaks of a printed detail book, draws red
// rules under month and year totals on paper, and keeps the column widths of
// each shape of multi-column page apart. The document is read-only; the view
// never edits it. Printing lives in ZwSanLViewPrint.cpp.
//
// Design notes:
//  1. A record row is a body row that carries an entry (CZwSanLDoc::IsRecordRow):
//     a voucher number in the ledger, a text after the summary's tab in the
//     cashier book. Opening rows, month and year totals and carry rows are not.
//  2. The carried-forward rows (and the blank rows that push a record to the
//     next page) exist only between the preparation of a print or preview and
//     its end: InsertPageTotals puts them into the document's body once the
//     printer's page length is known and records where they stand; the body
//     is rebuilt once, not shifted per row. RemovePageTotals takes them out
//     again in one pass when printing ends, when the preparation fails, and
//     after every print of a print-all run (a print that stopped before its
//     end leaves none behind). Every layout empties the record.
//  3. The running sums of a printed page start afresh at every row that is not
//     a record row, so a "  过  次  页" row carries the figures since the last
//     opening row or total up to the end of its page, and the next page opens
//     with the same figures in "  承  前  页".
//  4. Printing every account runs one print per account and column page;
//     after the first, the print dialog is skipped (print-direct). A book
//     without accounts in its list or without column pages prints once; the
//     run never divides by a count below 1. A print that does not go ahead
//     ends the run at once, print-direct off. A full run ends on the account
//     it started with, at column page 0.
//  5. Widths of a multi-column book are stored under a key per shape of
//     column page: c + 100 * b, b = 1 on page 0, 2 on later pages with the
//     fixed columns repeated, 3 without; c the shown sub-account columns plus
//     4 where the fixed columns show. Other kinds use the framework's key, the
//     template number.
//  6. The book's context-menu items follow the book: they are made anew
//     before every context menu, after the kind or the account list changed.
//  7. Commands reload the whole book (document, layout, rows); the current
//     row stays when it still exists, else it becomes the last row.

#include "docframe/ui/grid/ForthView.h"
#include "platform/base/Array.h"

class CZwSanLDoc;

class CZwSanLView : public CForthView {
    DECLARE_DYNCREATE(CZwSanLView)
public:
    // Commands of the book.
    static constexpr UINT kViewVoucherCommand = 43111;
    static constexpr UINT kAutoOutputCommand = 43509;
    static constexpr UINT kDetailOutputCommand = 43510;
    static constexpr UINT kSummaryOutputCommand = 43511;
    static constexpr UINT kIncludeCommand = 43512;
    static constexpr UINT kOwnBookCommand = 43513;
    static constexpr UINT kPrevAccountCommand = 43012;
    static constexpr UINT kNextAccountCommand = 43013;
    static constexpr UINT kPrevColumnPageCommand = 43026;
    static constexpr UINT kNextColumnPageCommand = 43027;
    static constexpr UINT kRefreshCommand = kReloadCommand;
    // The document type of a voucher, opened by 查凭证.
    static constexpr int kVoucherDocType = 100;

    // The summaries of the carried-forward rows.
    static const char kCarryOutLabel[];  // "  过  次  页"
    static const char kCarryInLabel[];   // "  承  前  页"

    CZwSanLView();
    ~CZwSanLView() override;

    CZwSanLDoc* GetBookDoc() const;

    // ---- overrides, in the order of their slots ----
    // The framework's drawing, then the red rules on paper.
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    // RemovePageTotals.
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void InitLayout() override;
    // InsertPageTotals.
    void OnPrinterScaled() override;
    void GetFieldValue(CFormHeadNote& field) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;

    // ---- printing (note 2) ----
    void InsertPageTotals();
    void RemovePageTotals();
    // Every account and column page in one run (note 4); overprint nonzero
    // uses the framework's overprint.
    void PrintAllAccounts(int overprint);
    // The red rules of a printed page.
    void DrawRedRules(CDC* pDC);

    // ---- commands ----
    void OnViewVoucher();
    void OnOutputMode(int mode);
    void OnAutoOutput() { OnOutputMode(0); }
    void OnDetailOutput() { OnOutputMode(1); }
    void OnSummaryOutput() { OnOutputMode(2); }
    void OnToggleInclude();
    void OnToggleOwnBook();
    void OnPrevAccount();
    void OnNextAccount();
    void OnPrevColumnPage();
    void OnNextColumnPage();
    void OnRefresh();
    using CForthView::OnPrint;
    // 57607 and 43400: PrintAllAccounts(0) and (1).
    void OnPrint();
    void OnOverprint();
    void OnUpdateBookCommand(CCmdUI* pCmdUI);

    // The voucher a body row names, as 查凭证 opens it: the business month of
    // its date ("%02d") and "_" before its voucher number; empty without one.
    CString VoucherKey(int row) const;
    // The width-settings key of the current layout (note 5).
    CString WidthKey() const;
    // The body rows inserted by the current print, in the order of insertion.
    const CArray<int, int>& GetInsertedRows() const { return m_insertedRows; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // One print of the book as it stands; nonzero when it went ahead.
    int PrintOnce(int overprint);
    // Takes the book's items out of the popup (note 6).
    void RemoveBookItems(CMenu* pPopup);

    CArray<int, int> m_insertedRows;
    // Separators the book put into the context menu before 剪切.
    int m_nBookSeparators = 0;
};
