#pragma once
// The comparison of one ledger account's entry lines (P0) with one cashier
// account's records (PX) in one month, matched by voucher number (CER in the
// ledger, DZ in the cashier book). The window lays these rows into its grid;
// everything here is free of windows.
//
//  1. Opening rows (CER blank) are never listed; the ledger side lists posted
//     lines only (MK '4') unless unreviewed ones are asked for, the cashier
//     side its marks '0', '2' and blank unless records not yet reached ('1')
//     are asked for. The balances use the same conditions: the opening one
//     counts the earlier months and the month's opening rows, the closing
//     one every month up to the month.
//  2. Lines are merged by voucher number in byte order. Each voucher gives a
//     group row with, per side, the signed total of F*MY (a direction and the
//     absolute amount, rounded to cents), the last line's summary and, for
//     the cashier, the last record's day; its detail rows pair the n-th
//     ledger line with the n-th cashier record.
//  3. A group of at most one line per side keeps no detail row; a side with
//     one line against several on the other is blanked in the first detail
//     row, since the group row shows it; a side with several lines shows
//     "共%d条记录" as the group's summary, and several cashier records empty
//     the group's day.
//  4. Only differences drops the groups whose two directions and two amount
//     texts agree; a one-sided group always stays, the balance rows too.
//  5. When the voucher, direction or amount columns are hidden the body is
//     empty: there is nothing to match on. Summary and day columns may be
//     hidden; their cells then stay empty.
//  6. Codes reach SQL through SqlQuote, a code in a pattern through
//     SqlLikeLiteral.
//  7. Group rows and the two balance rows whose sides disagree carry the
//     differs flag; detail rows never do.

#include <array>
#include <vector>

#include "platform/base/String.h"

class CDaoDatabase;

struct CComparisonConditions {
    CString month = "01";       // "01".."12", the TT of both tables
    CString ledgerCode;         // account of SUBT
    CString cashCode;           // account of XM
    int includeUnreviewed = 1;  // ledger side
    int includeUnreached = 0;   // cashier side
    int onlyDifferences = 0;
};

struct CComparisonLine {
    int f = 0;
    double my = 0;
    CString date, voucher, summary;
};

class CComparisonRow {
public:
    // The grid's columns, in the order of the default template.
    enum Column { kVoucher, kLedgerSummary, kLedgerDir, kLedgerAmount, kDay, kCashSummary, kCashDir, kCashAmount,
                  kColumns };
    std::array<CString, kColumns> cells;
    CString date;  // YYYYMMDD of the cashier record shown, the row's hidden cell
    // A group or balance row whose two directions or amount texts disagree:
    // the window marks it (invariant 7).
    bool differs = false;
    bool SidesDisagree() const {
        return cells[kLedgerDir] != cells[kCashDir] || cells[kLedgerAmount] != cells[kCashAmount];
    }
};

class CLedgerComparison {
public:
    enum Side { kLedger = 0, kCash = 1 };
    using Shown = std::array<bool, CComparisonRow::kColumns>;

    static std::vector<CComparisonLine> ReadLines(CDaoDatabase* pDatabase, Side side,
                                                  const CComparisonConditions& cond);
    // The signed sums of F*MY, debit positive: the opening balance and the
    // closing one, read in one pass over the side's rows up to the month.
    static std::array<double, 2> Balances(CDaoDatabase* pDatabase, Side side, const CComparisonConditions& cond);
    // The group and detail rows of the two lists (invariants 2 to 4).
    static std::vector<CComparisonRow> Merge(const std::vector<CComparisonLine>& ledger,
                                             const std::vector<CComparisonLine>& cash, const Shown& shown,
                                             bool onlyDifferences);
    // The whole body: opening row, groups, closing row (empty by invariant 5).
    static std::vector<CComparisonRow> Build(CDaoDatabase* pDatabase, const CComparisonConditions& cond,
                                             const Shown& shown);

    static CString Direction(double value);  // 借, 贷 or 平 of a signed value
    static CString AmountText(double value);  // two decimals at most, no separators, zero empty
};
