#pragma once
// CQxzwpzView: the grid in which vouchers are typed, on a CQxzwpzDoc in a
// CQxzwpzChild frame: head fields (date parts, number, attachments), body
// rows (summary, account, quantity or foreign amount, rate or unit price,
// debit, credit), foot fields (managers, maker, reviewer) and a total row.
//
// Files: QxzwpzView.cpp holds the editing and cell rules, the rate on entry,
// the change of layout, Enter and double click; QxzwpzViewDraw.cpp the
// drawing and printing (account names in the account cells, the number on
// paper, the total row); QxzwpzViewCommands.cpp the voucher commands
// (numbering, account picker, ledger, review, stepping, entry templates,
// printing of the chosen vouchers, context menu and enabling, inserting
// prepared lines) and the exchange gain and loss carry-forward, which are
// declared here in full. The message map in QxzwpzView.cpp keeps the entries
// of those commands in one block of their own.
//
// Design notes:
//  1. Columns are found by field code, never by position (CVoucherEntryGrid
//     note 1); a read-only document allows no editing and no cell rule runs.
//  2. Debit and credit exclude each other; a quantity with an amount gives
//     the unit price or rate, a price with a quantity the amount
//     (CVoucherEntryGrid::RecalcAmounts).
//  3. The layout (five or seven columns) changes only when the caret leaves
//     an account cell (SwitchLayoutIfNeeded), on loading and on moving to
//     another voucher; the rows keep their values across the change, and the
//     cell being entered is read again in the new layout, so a change of
//     layout never counts as an edit of it.
//  4. Between two printed vouchers of a selection the view is asked
//     PrepareNextVoucher with the print mode; it answers TRUE.
//  5. A date field left with a date that cannot exist (a month change that
//     leaves "02-31", a month 13) is said at once with the save's words for
//     it ("日期超界", "月份超界"). The message is posted and shown once the
//     caret has moved, never from inside the move.

#include "docframe/ui/grid/ForthView.h"
#include "ledger/vouchers/VoucherLine.h"
#include "platform/win/WinDefs.h"

class CQxzwpzDoc;
class CCmdUI;

class CQxzwpzView : public CForthView {
    DECLARE_DYNCREATE(CQxzwpzView)
public:
    // The fetch-flag combo box of the frame's tool bar.
    static constexpr UINT kFetchFlagCombo = 1100;
    // Posted when a date field was left with a date that cannot exist (note 5).
    static constexpr UINT kDateMessage = WM_APP + 0x112;

    CQxzwpzView();
    ~CQxzwpzView() override;

    CQxzwpzDoc* GetVoucherDoc() const;

    // ---- overridden operations of the grid layers ----
    void InitLayout() override;
    void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth, int& maxDecimals,
                 int entering) override;
    int IsCellEditable(int row, int column, LPCTSTR region) override;
    void OnCellChanged(const CString& text, int row, int column, LPCTSTR region) override;
    void OnCellEntered(int row, int column, LPCTSTR region) override;
    void OnCellLeaving(int row, int column, LPCTSTR region) override;
    void GetFieldValue(CFormHeadNote& field) override;
    COLORREF GetTextColor(int column, int row, LPCTSTR region) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;
    BOOL OnEnterKey() override;
    void DrawHeadFootFields(CDC* pDC) override;
    void OnActivateCell() override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void DrawTotalRows(CDC* pDC) override;
    void ComputeTotals(CDC* pDC) override;

    // ---- new virtual operation ----
    // Between two printed vouchers of the selection (note 4); mode 1 overprints.
    virtual BOOL PrepareNextVoucher(int overprint);

    // ---- cell operations ----
    void OnAccountChanged(const CString& text, int row, int column);
    void RecalcAmountCells(const CString& text, int row, int column);
    void OnVoucherNumberChanged(const CString& text, int line, int item, LPCTSTR region);
    // A date field changed and was left: a date that cannot exist is said (note 5), a
    // kept proposal follows the voucher's month (CQxzwpzDoc note 4).
    void OnVoucherDateChanged();
    LRESULT OnShowDateMessage(WPARAM, LPARAM);
    void SwitchLayoutIfNeeded();
    void FillRateCell(int row, int column);
    void SumDebitCredit(double& debit, double& credit, CDC* pDC);

    // ---- the fetch flag ----
    void OnFetchFlagCloseUp();
    void OnUpdateFetchFlag(CCmdUI* pCmdUI);
    // Puts the combo box on the number of the header's fetch flag.
    void ShowFetchFlag();

    // ---- voucher commands (QxzwpzViewCommands.cpp) ----
    void ProposeVoucherNumber(BOOL largest);
    void OnProposeLargestNumber();  // 43202
    void OnProposeFreeNumber();     // 43704
    void OnAccountPicker();         // 43502
    void OnViewLedger();            // 43111
    void OnReview();                // 43701, 43702, 43705
    void ShowAdjacentVoucher(BOOL forward);
    void OnPreviousVoucher();  // 43012
    void OnNextVoucher();      // 43013
    void OnEntryTemplate();    // 43505
    void OnSaveAsTemplate();   // 43715
    void PrintSelection(int overprint);
    void OnPrintVouchers();      // 57607
    void OnOverprintVouchers();  // 43400
    // Every update handler of the commands: enabled when IsContextCommandEnabled agrees.
    void InsertLinesAtCaret(const CVoucherLineArray& lines);

    // ---- exchange gain and loss carry-forward (QxzwpzViewCommands.cpp) ----
    void OnCarryExchangeDifference();  // 43706
    int BuildExchangeLines(const CString& month, CVoucherLineArray& lines);
    // 0 no line, 1 the account line only, 2 the account line and a counter line.
    int ComputeExchangeLine(const CString& account, const CString& month, CVoucherLine& line,
                            CVoucherLineArray& counters);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The display position of a field in the document's current template, -1 when not shown.
    int ColumnOf(int field) const;
    // Whether (line, item) of a head or foot region is the field of that prompt.
    bool IsFieldItem(int line, int item, LPCTSTR region, const char* prompt) const;
    // Whether (line, item) is one of the date fields (year, month, day).
    bool IsDateItem(int line, int item, LPCTSTR region) const;
    // The text of a body cell.
    CString CellText(int row, int column);
    // Writes a body cell and draws it again.
    void PutCell(int row, int column, const CString& text);
    // Reads the cell being entered again after the layout changed (note 3).
    void ResyncEntryText();
    // Activation of a body cell (double click, F2, 43201).
    void ActivateBodyCell();

    // The message of the date left last, shown by OnShowDateMessage (note 5).
    CString m_strDateMessage;
    bool m_bDateMessagePosted = false;
};
