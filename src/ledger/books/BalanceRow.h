#pragma once
// CBalanceRow: the figures of one account's row of the balance and turnover
// table, worked out from the account's period sums (CLedgerRow::QueryPeriodSums):
// the opening, debit, credit and closing groups, each with a quantity (or
// foreign amount), a price (or rate) and an amount, and the balance direction
// of the opening and the closing group.
//
//  1. The opening is what the closing was before the turnover: opening =
//     closing + credit - debit, for amounts and quantities alike.
//  2. A price is the amount over the quantity when the quantity is not level
//     (|q| > 0.00001), else 0; a negative price (amount and quantity of
//     different signs) is 0, so it shows blank.
//  3. A group whose direction column is not shown keeps its signed figures
//     (direction +1). Otherwise the direction is the sign of the amount, or of
//     the quantity when the amount is level (0 when both are level), and the
//     amount and the quantity are shown as that direction times their value:
//     a closing balance of -500 shows "贷" and 500.
//  4. The signed amounts and quantities of the opening and the closing group
//     stay available beside the shown ones ("%.2lf" and "%.4lf"), for the
//     totals, whatever the directions did to the shown figures.
//  5. Shown figures are plain number texts: amounts with up to 2 decimals,
//     quantities with 2 to 4, prices with up to 4, no thousands separators,
//     zero as the empty text.

#include "platform/base/String.h"

class CBalanceRow {
public:
    // The twelve figures in the order of their columns' field codes.
    enum Figure {
        kOpeningQuantity, kOpeningPrice, kOpeningAmount,
        kDebitQuantity, kDebitPrice, kDebitAmount,
        kCreditQuantity, kCreditPrice, kCreditAmount,
        kClosingQuantity, kClosingPrice, kClosingAmount,
        kFigureCount
    };
    // The field code of each figure's column: 30 40 20, 33 43 23, 34 44 24, 36 46 26.
    static const int kFieldCodes[kFigureCount];
    // The two groups with a direction.
    enum Group { kOpening = 0, kClosing = 1 };

    // From the sums of the account: debit amount and quantity, credit amount
    // and quantity over the period, closing amount and quantity at its end.
    void Compute(double debitAmount, double debitQuantity, double creditAmount, double creditQuantity,
                 double closingAmount, double closingQuantity, bool openingDirectionShown,
                 bool closingDirectionShown);

    // The shown text of a figure (note 5).
    CString FigureText(int figure) const;
    // "借", "贷" or empty.
    CString DirectionText(int group) const;
    // The signed amount ("%.2lf") and quantity ("%.4lf") of a group (note 4).
    CString SignedAmountText(int group) const;
    CString SignedQuantityText(int group) const;

    double m_values[kFigureCount] = {};
    int m_directions[2] = {};
    double m_signedAmounts[2] = {};
    double m_signedQuantities[2] = {};
};

// "借" for +1, "贷" for -1, empty for 0.
CString BalanceDirectionText(int direction);
