/*
 * Works out one row from period sums: the opening is derived backwards from the closing, prices
 * come from the signed figures, and then the opening and closing groups are turned to their
 * balance direction. Compute fills all the arrays, and the text methods read from them, so it has
 * to run first; before it every figure is zero.
 */
#include "ledger/books/BalanceRow.h"

#include <cmath>

#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"

namespace {

constexpr double kLevel = 0.00001;

double PriceOf(double amount, double quantity) {
    // The level test also prevents a division by zero. An amount of -500 with a quantity of 10
    // gives -50, which becomes 0, while -500 with -10 gives a price of 50.
    const double price = std::fabs(quantity) > kLevel ? amount / quantity : 0;
    return price < -kLevel ? 0 : price;
}

}  // namespace

const int CBalanceRow::kFieldCodes[kFigureCount] = {30, 40, 20, 33, 43, 23, 34, 44, 24, 36, 46, 26};

CString BalanceDirectionText(int direction) {
    if (direction > 0) return "借";
    if (direction < 0) return "贷";
    return CString();
}

void CBalanceRow::Compute(double debitAmount, double debitQuantity, double creditAmount, double creditQuantity,
                          double closingAmount, double closingQuantity, bool openingDirectionShown,
                          bool closingDirectionShown) {
    // With a closing of 300, a credit of 200 and a debit of 500 the opening is 300 + 200 - 500 =
    // 0.
    const double openingQuantity = closingQuantity + creditQuantity - debitQuantity;
    const double openingAmount = closingAmount + creditAmount - debitAmount;
    const double quantities[4] = {openingQuantity, debitQuantity, creditQuantity, closingQuantity};
    const double amounts[4] = {openingAmount, debitAmount, creditAmount, closingAmount};
    // Group g fills places 3g to 3g + 2, which ties this loop to the order of the Figure enum: the
    // credit group, g = 2, goes to 6, 7 and 8. Prices must be taken here, before directions change
    // any sign.
    for (int g = 0; g < 4; ++g) {
        m_values[3 * g] = quantities[g];
        m_values[3 * g + 1] = PriceOf(amounts[g], quantities[g]);
        m_values[3 * g + 2] = amounts[g];
    }
    const bool shown[2] = {openingDirectionShown, closingDirectionShown};
    for (int group = kOpening; group <= kClosing; ++group) {
        const int q = group == kOpening ? kOpeningQuantity : kClosingQuantity;
        const int a = group == kOpening ? kOpeningAmount : kClosingAmount;
        const double amount = m_values[a];
        const double quantity = m_values[q];
        // The signed copies are kept before the multiplication below overwrites the shown figures.
        m_signedAmounts[group] = amount;
        m_signedQuantities[group] = quantity;
        int direction = 1;
        if (shown[group]) {
            if (amount > kLevel) direction = 1;
            else if (amount < -kLevel) direction = -1;
            else if (quantity > kLevel) direction = 1;
            else if (quantity < -kLevel) direction = -1;
            else direction = 0;
        }
        m_directions[group] = direction;
        // The amount decides for both figures: -500 with a quantity of 10 has direction -1 and
        // shows 500 and -10. Direction 0 turns tiny remainders of both into exact zeros.
        m_values[a] = amount * direction;
        m_values[q] = quantity * direction;
    }
}

CString CBalanceRow::FigureText(int figure) const {
    if (figure < 0 || figure >= kFigureCount) return CString();
    // The remainder by 3 tells the kind of figure, as every group is stored as quantity, price,
    // amount.
    int least = 0, most = 2;
    switch (figure % 3) {
    case 0: least = 2, most = 4; break;  // quantities
    case 1: least = 0, most = 4; break;  // prices
    default: break;                      // amounts
    }
    return ReplaceAll(FormatNumber(m_values[figure], 0, least, most, false), ",", "");
}

// The group is checked before it indexes the two-element array; any other value gives the empty
// text.
CString CBalanceRow::DirectionText(int group) const {
    return group == kOpening || group == kClosing ? BalanceDirectionText(m_directions[group]) : CString();
}

CString CBalanceRow::SignedAmountText(int group) const {
    CString text;
    if (group == kOpening || group == kClosing) text = FixedText(m_signedAmounts[group], 2);
    return text;
}

CString CBalanceRow::SignedQuantityText(int group) const {
    CString text;
    if (group == kOpening || group == kClosing) text = FixedText(m_signedQuantities[group], 4);
    return text;
}
