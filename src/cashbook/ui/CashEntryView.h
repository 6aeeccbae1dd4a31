#pragma once
// CCashEntryView: what the grid views of the two cashier entry pages
// (CQxxmView1, CQxxmView2) share: cells by field code, the linked figures
// of a row (CCashAmounts), flagged cells in blue, the reconciliation marks
// as words (a row's mark as a save stores it; a typed mark replaces the
// one there), the rate of a foreign currency from the rate table, 查账
// (43111), the account's book over the year, and the total line over the
// rows a save stores.

#include "docframe/ui/grid/ForthView.h"

class CCashEntryDoc;

class CCashEntryView : public CForthView {
    DECLARE_DYNCREATE(CCashEntryView)
public:
    static constexpr UINT kFindBookCommand = 43111;

    CCashEntryDoc* GetCashDoc() const;
    // Flagged body cells in blue.
    COLORREF GetTextColor(int column, int row, LPCTSTR region) override;
    // The total line adds only the rows the document counts.
    void AccumulateRow(int row, CDoubleArray& sums) override;
    // A reconciliation mark typed into the mark's cell takes the place of the
    // one there: the cell holds one mark, never two.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    // The field code of a shown column; -1 outside.
    int CodeOfColumn(int column) const;
    // Writes a body cell of a field code and redraws.
    void PutFieldCell(int row, int code, const CString& text);
    // A typed quantity, rate, debit or credit and the figures that follow it.
    void RecomputeAmounts(int row, int code, const CString& text);
    // The field code of the page's reconciliation mark; -1 without one.
    virtual int MarkCode() const;
    // Draws the mark of a reconciliation cell as its word: a row a save would
    // store with an empty mark shows the mark the save gives it; 1.
    int DrawMarkCell(CDC* pDC, int line, int item, LPCTSTR region);
    // The rate of the account's currency at the date into the empty rate
    // cell, then handled as typed; nothing when there is none.
    void FillRate(int row, int column, const CString& date, const CString& account);
    // Whether 查账 may run: a body cell and right "0201".
    BOOL MayFindAccountBook() const;
    // The cashier's account book of the code over months 01 to 12.
    void OpenAccountBook(const CString& code);
};
