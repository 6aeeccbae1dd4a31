#pragma once
// CompareStockWithLedger: the inventory books against the general ledger, for
// the balance comparison window. Balance mode (0) sets, per link of a
// warehouse and catalogue code to a stock account (ZWCH), the account's
// ledger balance up to a month against the stock of that warehouse below the
// code; voucher mode (1) sets, per voucher of a month, the voucher's
// stock-account amounts in P0 against the amounts of the P3 lines carrying it.
//
//  1. Balance mode counts of P3 only the lines that carry a voucher and the
//     opening lines (no document number): a document not yet processed has
//     not reached the ledger either. Only codes below a link's code match
//     ("code-*"), so a link made on a goods itself finds no stock.
//  2. Balance rows are grouped by account: the first row of an account shows
//     it, its ledger balance and the ledger balance less the stock of all its
//     links; the account's later rows show only warehouse, code and stock, so
//     a total adds each ledger balance once.
//  3. Voucher mode compares account by account, in account order, the n-th
//     ledger sum with the n-th stock sum, each side ignoring sums below
//     0.001: a voucher is "×" when an account is missing or differs, or an
//     amount or the totals differ by more than 0.001, even when the totals
//     agree. A consistent voucher touching no stock gives no row.
//  4. Codes reach SQL through SqlQuote; nothing is written.

#include <vector>

#include "platform/base/String.h"

class CDaoDatabase;

namespace vx::inventory {

// One row of the comparison; which text is which depends on the mode.
struct CStockLedgerRow {
    CString text[3];    // account, warehouse, code | month, number, "√"/"×"
    double number[3] = {0, 0, 0};  // ledger, stock, difference
};

// Mode 0 balance, 1 voucher; month 1..12. The default warehouse is not used.
// The rows' count.
int CompareStockWithLedger(int mode, int month, const CString& defaultWarehouse, std::vector<CStockLedgerRow>& rows,
                           CDaoDatabase* pDatabase);

}  // namespace vx::inventory
