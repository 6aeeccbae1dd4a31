#pragma once
// CChLedgerRow: one row of the goods detail ledger (a line of P3 with its
// running balance, an opening row, a month total or a year-to-date row), and
// the ledger's queries: the rows of one goods over a range of business months
// and the opening row before them.
//
//  1. Lines are read by date, document number, receipts before issues, line
//     number; opening rows (no document) only make the opening row.
//  2. A month with lines ends with its year-to-date row ("  本 年 累 计"),
//     preceded by its month total ("  本 月 合 计") when it had two or more
//     lines.
//  3. Under monthly costing, issues of kinds 1..3 of a month after the last
//     costed one are not costs yet: they show their quantity but no issue
//     amount or price, and the balance amount ignores them (the opening row
//     too). The last costed month text is empty when no month is costed.
//  4. A price is amount over quantity only when the quantity is above
//     0.000001 in magnitude and quantity and amount have the same sign; else 0.
//  5. Codes reach SQL through SqlQuote.

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CDaoDatabase;
class CChLedgerRow;
using CChLedgerRowArray = CArray<CChLedgerRow, const CChLedgerRow&>;

class CChLedgerRow {
public:
    CString YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, CNO, MRY;
    double inQuantity = 0, outQuantity = 0, balanceQuantity = 0;
    double inPrice = 0, outPrice = 0, balancePrice = 0;
    double inAmount = 0, outAmount = 0, balanceAmount = 0;
    double salesAmount = 0, tax = 0;

    void Clear();
    void ClearTexts();
    // Adds the row's receipts, issues, sales and tax, takes its balance, and prices again (invariant 4).
    void Accumulate(const CChLedgerRow& row);
    // Invariant 4.
    static double PriceOf(double amount, double quantity);

    // The ledger's rows of the goods (every warehouse when empty) from month to month; the rows' count.
    static int QueryGoodsLedger(const CString& warehouse, const CString& goods, const CString& from,
                                const CString& to, int voucheredOnly, CChLedgerRowArray& rows,
                                const CString& lastCosted, CDaoDatabase* pDatabase);
    // The opening row before the from month; 1 when built.
    static int QueryGoodsLedgerOpening(const CString& warehouse, const CString& goods, const CString& from,
                                       CChLedgerRow& row, const CString& lastCosted, CDaoDatabase* pDatabase);
};
