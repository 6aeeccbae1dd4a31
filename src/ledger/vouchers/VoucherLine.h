#pragma once
// CVoucherLine: one entry line of a voucher as the voucher store reads it from
// and writes it to P0, and as every module that generates vouchers builds it.
//
//  1. A new or cleared line has four empty texts, direction 0, amount and
//     quantity 0.
//  2. Two lines are equal when the four texts are equal byte for byte, the
//     directions are equal and amount and quantity each differ by less than 1e-6.
//  3. The account text of a line read from the item table PM is the account
//     code followed by the five item codes, each after a backslash.
//  4. The operator is the line's OPNO as read back; the store writes the
//     voucher maker's number instead. The spare text is never filled.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CVoucherLine {
public:
    void Clear();
    bool operator==(const CVoucherLine& other) const;
    bool operator!=(const CVoucherLine& other) const { return !(*this == other); }

    CString summary;
    CString account;
    int direction = 0;  // +1 debit, -1 credit
    double amount = 0;
    double quantity = 0;  // quantity, or the foreign amount of a foreign-currency account
    CString op;
    CString spare;
};

class CVoucherLineArray : public CArray<CVoucherLine, const CVoucherLine&> {};
