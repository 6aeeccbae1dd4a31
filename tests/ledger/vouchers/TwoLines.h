#pragma once
// A voucher of two lines for the store's tests: a debit on 1001 and a credit on 1002.

#include "ledger/vouchers/VoucherLine.h"

namespace ledgertest {

inline CVoucherLineArray TwoLines(double debit, double credit) {
    CVoucherLineArray lines;
    for (int side : {1, -1}) {
        CVoucherLine l;
        l.summary = "付款";
        l.account = side > 0 ? "1001" : "1002";
        l.direction = side;
        l.amount = side > 0 ? debit : credit;
        lines.Add(l);
    }
    return lines;
}

}  // namespace ledgertest
