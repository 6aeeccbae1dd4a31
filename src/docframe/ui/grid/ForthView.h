#pragma once
// CForthView: the fourth and last grid layer, the direct base of every view
// of a table document (card grids, the operation log, the modules' views).
// It binds the grid to its CQxDoc: cells, rows and the template are the
// document's, body cells and head/foot items are drawn from the document's
// data. It computes and draws the total rows below the body ("FORMFOOT"): a
// sum line labelled from "合%s计" and, on printouts of several pages, a
// running-total line labelled from "累%s计". It handles New (57600) and Open
// (57601) from inside a document, the overprint preview (43408), and offers
// module views the reload command (kReloadCommand, OnReloadDocument).
//
// Design notes:
//  1. Column classes (type texts are tested on their first six characters):
//     numeric = type "NUMBER..." or a formula or computed column; summed =
//     numeric with total kind 1; totalled = numeric with total kind 1 or 2;
//     lined = type "NUMBER...". Summed columns add up in the total lines,
//     totalled ones show a value there, lined ones get their vertical lines
//     through the total rows.
//  2. A total line: every column's text is its sum (plain number, up to six
//     decimals); then the document's computed-column formulas run on the line
//     as on a body row, so a column of total kind 2 shows its formula over the
//     totals; then the summed columns take their sums again. A text that is
//     no plain number counts 0 in a sum.
//  3. Screen and single-page printouts: one line, all rows, across all total
//     rows, "合计". Several printed pages with the document's per-page-sum flag
//     off: with one total row the running total to the end of the page
//     ("累计"); with more, the page's own sum ("合计") on the first and the
//     running total ("累计") spanning the others. With the flag on, the page's
//     own sum. The label column is the document's (GetTotalLabelColumn); its
//     width w puts (w - 4) / 3 blanks between the two characters when w >= 7.
//  4. The totals are kept, not recomputed per paint: a CTotalsCache keeps
//     each row's values of the summed columns and follows the document's
//     change record, so a paint or page down that changed nothing adds up
//     nothing, an edit of a row takes that row again and moves the totals by
//     its difference (exactly: the cache adds millionths), and a printout's
//     running totals add kept block sums. AccumulateRow adds into the summed
//     columns only. RedrawTotals, InitLayout and OnReloadDocument start the
//     totals afresh; a module view whose AccumulateRow depends on its own
//     settings calls RedrawTotals when they change, and code that writes into
//     the rows directly records the change (CQxDoc::NoteRowChanged for one
//     row, NoteRowsChanged for the rows from one on).
//  5. While overprinting (43400 printing, 43408 preview) a printed page gets
//     no total labels and no total-row lines, and a head or foot item only
//     when its field is marked bIsUse; body cells and total values print.
//     The flag is cleared when the preview ends, or at once when no preview
//     could open.
//  6. OpenAnotherDocument takes the entry and the document type before the
//     document closes (the close may destroy the view) and touches nothing of
//     the view afterwards.
//  7. A paste over several cells that is taken back puts the document's rows
//     back whole: their cells, hidden texts and marks (KeepBody keeps rows and
//     rowFlags), and records the change of every row.

#include "core/util/StringArrayEx.h"
#include "docframe/ui/grid/ThirdView.h"
#include "docframe/ui/grid/TotalsCache.h"

class CQxDoc;
class CPreviewWnd;

class CForthView : public CThirdView {
    DECLARE_DYNCREATE(CForthView)
public:
    // "重新读取并显示当前文本内容": module views map it to OnReloadDocument.
    static constexpr UINT kReloadCommand = 43112;

    CForthView();
    ~CForthView() override;

    // The view's document when it is a table document, else null.
    CQxDoc* GetQxDoc() const;

    // ---- overridden operations of the layers below ----
    void InitLayout() override;
    void AppendRows(int n) override;
    void DrawExtras(CDC* pDC) override;
    void DrawItem(CDC* pDC, int line, int item, LPCTSTR region) override;
    void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth, int& maxDecimals,
                 int entering) override;
    void SetCell(int row, int column, LPCTSTR region, const CString& text) override;
    void InsertRows(int position, int row, int n) override;
    void DrawFixedParts(CDC* pDC) override;
    CFormTemplate* GetTemplate() override;
    // The total line over all rows, as the screen's total rows show it (note 2).
    void GetTotalLineTexts(CStringArray& texts) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewWnd* pPreview) override;
    // The document's rows before a paste, and put back after a refused one (note 7).
    void KeepBody() override;
    void EndKeptBody(bool putBack) override;
    // The column's caption, its header lines joined.
    CString GetColumnName(int column) override;

    // ---- new virtual operations, in this order ----
    // Nonzero: the module drew the body cell ("TEXT") or item ("HEAD", "FOOT").
    virtual int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region);
    virtual void DrawTotalColumnLines(CDC* pDC);
    virtual void DrawTotalCellLines(int column, CDC* pDC);
    virtual void DrawTotalRows(CDC* pDC);
    virtual void DrawTotalLabels(CDC* pDC);
    virtual void ComputeTotals(CDC* pDC);
    virtual void RedrawTotals();
    virtual void AccumulateRow(int row, CDoubleArray& sums);
    virtual void DrawTotalValues(int firstLine, int lastLine, CStringArray& texts, CDC* pDC);

    // ---- commands ----
    void OnFileNew();
    void OnFileOpen();
    void OnOverprintPreview();
    // kReloadCommand: the document loads its rows again, recomputes and formats them.
    void OnReloadDocument();
    // After the document built its rows anew: at least one row, computed and
    // formatted; the row count and the kept totals follow, and the current row
    // stays inside the rows.
    void TakeNewRows();
    // Shows the rows as they now stand: the current cell scrolled into view and
    // placed, the scroll range following the row count, the view redrawn.
    void RedisplayRows();
    // New (0) or Open (1) of the document's entry after closing the document (note 6).
    void OpenAnotherDocument(int open);

    // ---- column classes (note 1), by display ordinal ----
    BOOL IsNumericColumn(int column) const;
    BOOL IsSummedColumn(int column) const;
    BOOL IsTotalledColumn(int column) const;
    BOOL IsLinedColumn(int column) const;

    // The kept totals (note 4).
    CTotalsCache& GetTotalsCache() { return m_totals; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Whether a printed page shows separate page and running totals (note 3).
    bool PrintsRunningTotals(CDC* pDC);
    // The total lines of a key, computed and kept when not kept yet.
    const CTotalsCache::Lines& TotalLinesOf(const CTotalsCache::Key& key);
    // Brings the kept totals in line with the document and the summed columns.
    void SyncTotals();
    // The template column of a shown column, or -1.
    int TemplateColumn(int column) const;
    // The classes of a shown column (note 1), as bits.
    enum : int { kNumeric = 1, kSummed = 2, kTotalled = 4, kLined = 8 };
    static int ClassOf(const CQxDoc* doc, int column);

    CTotalsCache m_totals;
    // What KeepBody kept of the document (note 7); whether it kept them.
    CArray<CStringArrayEx, const CStringArrayEx&> m_keptRows;
    CStringArray m_keptFlags;
    bool m_bKeptDocument = false;
};
