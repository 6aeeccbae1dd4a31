/*
 * Resets a line from a default-built one, so new members reset too, and compares amounts
 * tolerantly: 0.1+0.2 equals 0.3.
 */
#include "ledger/vouchers/VoucherLine.h"

#include <cmath>

void CVoucherLine::Clear() { *this = CVoucherLine(); }

bool CVoucherLine::operator==(const CVoucherLine& other) const {
    return summary == other.summary && account == other.account && op == other.op && spare == other.spare &&
           direction == other.direction && std::fabs(amount - other.amount) < 1e-6 &&
           std::fabs(quantity - other.quantity) < 1e-6;
}
