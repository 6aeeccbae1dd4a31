#pragma once
// CExchangeCarry: the lines that revalue every foreign-currency account at the
// exchange rate of the last day of a business month, against the exchange
// gain and loss account of each account's currency. The lines are proposals:
// the voucher entry view puts them into the voucher being entered, nothing is
// written here.
//
//  1. Only lowest-level accounts with FZ '2' are revalued, in code order; an
//     account with sub-accounts, without reviewed lines (MK '4') in the months
//     up to the given one, without a rate at the month end, or whose
//     difference is below 0.001, gives no line.
//  2. An account's difference is rate x foreign balance - home balance,
//     rounded to cents, so that the counter lines, which collect the negated
//     differences of their accounts, equal the sum of the amounts shown.
//  3. One counter line per gain and loss account, in the order its accounts
//     first appear; gains and losses that cancel out remove it. A missing
//     currency or a gain and loss account that is not one existing
//     lowest-level account leaves the account line without a counter line.
//  4. The result holds the account lines in account order, then the counter
//     lines; the debit lines (amount above 0.001) first, then the credit
//     lines with their amounts made positive, each group in that order.
//  5. One statement per account plus one rate lookup; the progress callback
//     is called with (0, total) once the accounts are known and with
//     (i, total) after each account. Engine errors reach the caller.

#include <functional>

#include "ledger/vouchers/VoucherLine.h"
#include "platform/base/String.h"

class CDaoDatabase;

class CExchangeCarry {
public:
    using Progress = std::function<void(int done, int total)>;

    explicit CExchangeCarry(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}

    // The lines of the month ("01".."12"), invariant 4; the count of lines.
    int BuildExchangeLines(const CString& month, CVoucherLineArray& lines, const Progress& progress = {}) const;
    // 0 no line for the account, 1 the account line only, 2 the account line and
    // a counter line (new or changed in counters).
    int ComputeExchangeLine(const CString& account, const CString& month, CVoucherLine& line,
                            CVoucherLineArray& counters) const;

private:
    CDaoDatabase* m_pDatabase;
};
