#pragma once
// CVoucherEntryGrid: what the voucher entry grid computes without a window:
// reading its rows into voucher lines, the checks of a save, the cell
// arithmetic of quantity, unit price or rate, debit and credit, the balance
// of the other rows, and whether a row needs the seven-column layout. The
// voucher document and view (ui/) and the cashier book's entry documents
// call it on the rows of their table document.
//
//  1. A row holds one text per shown column, then three hidden texts: the
//     account's full name (used while the account-name column is hidden), its
//     FZ ('0' ordinary, '1' quantity, '2' foreign currency) and the quantity
//     text it was loaded with. Columns are named by field code (summary 1,
//     account 2, account name 3, quantity or foreign amount 10, rate or unit
//     price 14, debit 20, credit 22) and found through the positions the
//     caller sets; a field without a position is a column not shown and reads
//     as the empty text.
//  2. A row reads as a line thus: a debit when its debit cell is above 0.001,
//     else a credit when its credit cell is, else a debit of amount 0 when its
//     quantity is above 1e-6; otherwise it is empty. The quantity is rounded
//     to four decimals.
//  3. Collecting keeps a line only when its account is one existing
//     lowest-level account of the ledger and, for a quantity or
//     foreign-currency account, amount and quantity do not have opposite
//     signs; every other row with an account is rejected and reported with its
//     row number (from 1) and the reason; a row without an account is left
//     out silently. Empty rows are never counted.
//  4. The cell arithmetic (RecalcAmounts) never leaves a negative unit price
//     and never fills both debit and credit from one change.
//  5. Numbers are written without thousands separators: amounts with at most
//     2 decimals, quantities 4, computed rates and prices 6; zero is empty.

#include "core/util/LongArray.h"
#include "core/util/StringArrayEx.h"
#include "ledger/vouchers/VoucherLine.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;

using CVoucherGridRows = CArray<CStringArrayEx, const CStringArrayEx&>;

class CVoucherEntryGrid {
public:
    enum Field { kSummary = 1, kAccount = 2, kAccountName = 3, kQuantity = 10, kPrice = 14, kDebit = 20, kCredit = 22 };
    // The hidden texts after the shown columns (note 1).
    enum Hidden { kHiddenName = 0, kHiddenFz = 1, kHiddenQuantity = 2 };
    static constexpr int kHiddenTexts = 3;
    // Why a row was rejected (note 3).
    enum Rejection { kNoAccount = 1, kNotLowestLevel = 2, kOppositeSigns = 3 };

    // The amount cells of a row for RecalcAmounts, in this order.
    enum AmountCell { kCellQuantity = 0, kCellPrice = 1, kCellDebit = 2, kCellCredit = 3 };
    struct Amounts {
        double value[4] = {};
        bool shown[4] = {};
        CString text[4];  // the new text of each cell RecalcAmounts rewrote
    };

    CVoucherEntryGrid(const CVoucherGridRows& rows, int shownColumns);

    // The display position of a field, -1 when its column is not shown.
    void SetColumn(int field, int position);
    int ColumnOf(int field) const;
    int GetShownColumns() const { return m_nShown; }
    int GetRowCount() const { return static_cast<int>(m_rows.GetSize()); }

    // The cell of a field in a row; empty for a column not shown or a row out of range.
    CString Cell(int row, int field) const;
    // A hidden text of a row (note 1); empty when the row has none.
    CString HiddenText(int row, int which) const;
    // Index of a hidden text within the row.
    int HiddenIndex(int which) const { return m_nShown + which; }

    // Note 2: 1 and the line (summary, account, direction, amount, quantity),
    // or 0 for an empty row. With quantityFromHidden the quantity comes from the
    // third hidden text while the quantity column is not shown.
    int ReadLine(int row, CVoucherLine& line, bool quantityFromHidden = false) const;
    // Note 3: appends the valid lines; the count of rejected rows. When the
    // summary or account column is not shown no line is read and the result is
    // the row count. The rejected rows go to rejectedRows and their reasons to
    // reasons when given.
    int CollectLines(CDaoDatabase* pDatabase, CVoucherLineArray& out, CLongArray* rejectedRows = nullptr,
                     CLongArray* reasons = nullptr) const;
    // The message naming the rejected rows; empty when there are none.
    static CString DescribeRejectedRows(const CLongArray& rows, const CLongArray& reasons);
    // 1 when a row's FZ is "1" or "2", else 0: the template number the rows need.
    int HasQuantityOrCurrencyRows() const;
    // Whether one of the shown amount cells of the row holds more than 0.00001.
    bool RowHasNumbers(int row) const;
    // The balance (debit - credit, rounded to cents step by step) of every row but one.
    double BalanceWithout(int row) const;
    // The debit and credit sums of rows first..end-1.
    void SumDebitCredit(int first, int end, double& debit, double& credit) const;

    // The cell rules of a changed amount cell (note 4): rewrites the values and
    // texts of the cells it changes and returns them as bits (1 << AmountCell).
    static int RecalcAmounts(Amounts& amounts, int changedCell);
    // A number cell's text (note 5).
    static CString NumberText(double value, int maxDecimals);
    // Whether an account may be typed freely: empty, or its OP is empty or "0".
    static bool IsAccountFree(const CString& code, CDaoDatabase* pDatabase);
    // The ledger account of the code with its sub-accounts: the number of them
    // (1 for one lowest-level account, 0 for none), its full name and FZ.
    static int LookupAccount(const CString& code, CDaoDatabase* pDatabase, CString& fullName, CString& fz);

private:
    const CVoucherGridRows& m_rows;
    int m_nShown = 0;
    int m_columns[23];
};

// The cashier book's and the voucher's question (note 1): whether any row of a
// table document with that many shown columns holds a quantity or
// foreign-currency account.
int HasQuantityOrCurrencyRows(const CVoucherGridRows& rows, int shownColumns);
