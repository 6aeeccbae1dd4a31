#pragma once
// CQxchDjView: the entry view of an inventory business document, in both
// panes of CChChild over the same CQxchDjDoc. The upper pane edits the whole
// document; the lower pane is the cost window of sales and internal transfers
// (kinds 1 and 2), where the price and amount columns show and edit each
// line's cost unit price and cost amount. For every other kind, and while the
// document's cost-window flag is off, the lower pane is disabled and shows a
// banner instead of the grid.
//
// Design notes:
//  1. Columns are found by field code (column code modulo 100), never by
//     position; a column that is not shown counts as absent.
//  2. Unknown codes never block typing: the counterparty, warehouse and goods
//     cells beep and take the invalid mark ('1' in the row's flag text),
//     which draws them blue; an issue beyond the stock marks the quantity and
//     the entry goes on.
//  3. Row arithmetic runs between quantity, price, discount, gross amount,
//     amount and tax; numbers are written without separators, trailing zeros
//     dropped and zero as an empty text. In the cost window the price and
//     the amount are the hidden cost values, and a cost price sets the
//     hidden cost amount to price times quantity.
//  4. The per-document tax rate is read with the row's own warehouse when the
//     document shows a warehouse column: a document that may use several
//     warehouses has no single warehouse, and reading with that empty code
//     would find no link and give every line a tax of 0.
//  5. Under per-transaction costing the issue that empties the stock of a
//     warehouse and goods (with the document's other lines of them) takes
//     exactly the remaining value, so that the stock ends at 0 and 0.00.
//  6. The total line adds the summed columns of every row; its grand total is
//     written in capital money figures behind "合计：" in the first run of
//     columns that are no number columns.
//  7. The unit cost of an issue is written as the costing gives it: a
//     negative one (the stock's value is negative) keeps its sign, a message
//     names the row and goods, and a price cell of the upper pane takes the
//     invalid mark.
//     Only a typed price of a kind other than gains and losses is turned
//     positive.

#include "docframe/template/FormTemplate.h"
#include "docframe/ui/grid/ForthView.h"

class CQxchDjDoc;
class CCmdUI;

class CQxchDjView : public CForthView {
    DECLARE_DYNCREATE(CQxchDjView)
public:
    // The view's commands.
    static constexpr UINT kCmdFirstFreeNumber = 44245;
    static constexpr UINT kCmdLargestNumber = 43202;
    static constexpr UINT kCmdAccounts = 44203;
    static constexpr UINT kCmdWarehouses = 44201;
    static constexpr UINT kCmdGoods = 44202;
    static constexpr UINT kCmdDetailLedger = 43111;
    static constexpr UINT kCmdStockOnHand = 44247;
    static constexpr UINT kCmdCostWindow = 44252;
    static constexpr UINT kCmdPrevious = 43012;
    static constexpr UINT kCmdNext = 43013;

    CQxchDjView();
    ~CQxchDjView() override;

    CQxchDjDoc* GetDjDoc() const;
    // Whether this view is the lower pane (the cost window) of its frame.
    bool IsCostPane() const;
    // Whether the pane shows its grid (the upper pane always, the lower one as the cost window).
    bool ShowsGrid() const;
    // The other pane of the frame, null without one.
    CQxchDjView* OtherPane() const;

    // ---- framework hooks ----
    void OnDraw(CDC* pDC) override;
    // The pane taking the focus is the one worked in: the other one's current cell shows as drawn.
    void OnSetFocus(CWnd* pOldWnd) override;
    void InitLayout() override;
    void AppendRows(int n) override;
    void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth, int& maxDecimals,
                 int entering) override;
    void SetCell(int row, int column, LPCTSTR region, const CString& text) override;
    int IsCellEditable(int row, int column, LPCTSTR region) override;
    void OnCellChanged(const CString& text, int row, int column, LPCTSTR region) override;
    void OnCellEntered(int row, int column, LPCTSTR region) override;
    void GetFieldValue(CFormHeadNote& field) override;
    COLORREF GetTextColor(int column, int row, LPCTSTR region) override;
    // The validity colour of a cell of any inventory grid: blue (0, 0, 255)
    // when the cell's mark in its row's flag text is not '0'; false otherwise.
    static bool MarkedColour(const CQxDoc* doc, int column, int row, LPCTSTR region, COLORREF& colour);
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;
    BOOL OnEnterKey() override;
    void OnActivateCell() override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void DrawTotalRows(CDC* pDC) override;
    void ComputeTotals(CDC* pDC) override;
    void AccumulateRow(int row, CDoubleArray& sums) override;

    // ---- cell rules ----
    // The row arithmetic after an edit of a number cell (note 3); costPane reads the hidden cost values.
    void OnNumberCellChanged(const CString& text, int row, int column, bool costPane);
    // The stock check of an issue line (note 5).
    void CheckStockAndLastIssue(int row);
    // Fills an empty issue unit cost when the price cell is entered.
    void FillIssueUnitCost(int row);
    // The grand total of the last total line.
    double GrandTotal() const { return m_dGrandTotal; }
    // The text of the total line's label: "%8s合计：%s" with the money words.
    CString TotalLineText() const;

    // ---- commands ----
    void MakeRunningNumber(BOOL largest);
    void OnFirstFreeNumber();   // 44245
    void OnLargestNumber();     // 43202
    void OnAccountPicker();     // 44203
    void OnWarehousePicker();   // 44201
    void OnGoodsPicker();       // 44202
    void OnDetailLedger();      // 43111
    void OnStockOnHand();       // 44247
    void OnCostWindow();        // 44252
    void OnPreviousDocument();  // 43012
    void OnNextDocument();      // 43013
    void OnUpdateCommand(CCmdUI* pCmdUI);
    void OnUpdateCostWindow(CCmdUI* pCmdUI);
    // The message of the stock on hand of the current row, empty without a goods code.
    CString StockOnHandText();
    // Lays this pane and the other out again for the document as it now holds (after paging, or a
    // new document after a deletion), the current cell on the first body cell.
    void ShowDocumentInPanes();

protected:
    DECLARE_MESSAGE_MAP()

private:
    int FieldCode(int column) const;
    int ColumnOf(int field) const;
    bool IsFieldItem(int line, int item, LPCTSTR region, const CString& prompt) const;
    // The pane with the focus, else the frame's active pane, else the upper one: the one the user types in.
    bool IsWorkedIn() override;
    bool IsCounterpartyItem(int line, int item, LPCTSTR region) const;
    CString CounterpartyPrompt() const;
    CString CellText(int row, int column, bool costPane = false);
    void PutCell(int row, int column, const CString& text, bool costPane = false);
    void RedrawCell(int row, int column);
    void RedrawCurrentCell();
    void SetFlag(int row, int column, LPCTSTR region, bool invalid);
    bool GoodsExists(const CString& code, bool* isGoods = nullptr) const;
    bool WarehouseExists(const CString& code) const;
    bool IsLeafAccount(const CString& code) const;
    void OnGoodsChanged(const CString& text, int row, int column);
    void OnWarehouseChanged(const CString& text, int row, int column);
    void OnCounterpartyChanged(const CString& text, int line, int item, LPCTSTR region);
    void AfterPick(int row, int column, LPCTSTR region, const CString& code);
    void SyncOtherPane();
    void ShowLoadedDocument();
    void Step(int delta);

    double m_dGrandTotal = 0;
    bool m_bCostingPrice = false;  // the price being written is the costing's (note 7)
};
