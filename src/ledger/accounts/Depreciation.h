#pragma once
// CDepreciation: one month's depreciation of every fixed-asset card as the
// lines of one voucher; the depreciation dialog hands the lines to the
// generate-voucher dialog, which merges, checks and stores them.
//
//  1. Depreciation starts in the month after the purchase month BT (yyyymm):
//     a card bought in month 12 starts in month 1 of the next year. m counts
//     the months from the start month to the run's month, n = m + 1.
//  2. A card gives nothing without cost (no reviewed postings on its account
//     up to the run's month), before its start month, after its life (sum of
//     the years' digits, double declining), with a run's workload above its
//     total (workload), when fully written off, or with an amount below 0.01.
//  3. The amount is rounded to 2 decimals and cut so that the depreciation
//     taken never passes cost less salvage.
//  4. Each card with an amount gives a debit line on its expense account ZO,
//     then a credit line on its accumulated-depreciation account MO, both
//     with the summary "计提MM月折旧".
//  5. A useful life (or total workload) of 0, and a life below 2 years with
//     the double-declining method, give no amount; no amount is ever
//     infinite or not a number.
//  6. Double declining writes off cost (at the start of the last two years'
//     value) less salvage in equal months over the last two years: of a run
//     only the months that lie in those years, never more than the run's own.
//  7. By the sum of the years' digits and by double declining, a run of
//     several months that spans an anniversary of the start month is split
//     there: each month takes the factor of the year of life it falls in, the
//     months up to the anniversary that of the run's month's year (k), those
//     after it that of the next (k + 1). A card starting July 2023, cost
//     36,000, 5 years, a 3-month run at June 2024: 2,600.00 and 2,640.00.
//     The start month and each anniversary month begin a year of life: a run
//     at July 2024 of that card takes the second year's factor for all of
//     its months.

#include <functional>

#include "platform/base/String.h"

class CDaoDatabase;

class CDepreciation {
public:
    // The ledger's right to book depreciation, checked by the voucher store under its lock.
    static constexpr const char* kRight = "0131";

    // summary, account, direction (+1 debit, -1 credit), amount.
    using LineSink = std::function<void(const CString&, const CString&, int, double)>;

    // The amount of one card for one run into result (0 when nothing is due):
    // A the cost, B the salvage, C the life in years (total workload for
    // method 1), K the method, (Y0, M0) the start month, (Y1, M1) the run's
    // month, D the months of the run (its workload for method 1).
    static void ComputeDepreciation(double A, double B, double C, int K, double& result, int Y0, int M0, int Y1,
                                    int M1, double D);

    // The start month of a card bought in the month BT (invariant 1).
    static void StartMonth(const CString& BT, int& Y0, int& M0);

    // Hands the lines of every card, in the order AST returns them, to sink
    // for the run's month ("01".."12") of the year; 1. Engine errors reach the caller.
    // The caller shows the wait cursor.
    static int BuildLines(CDaoDatabase* pDatabase, const CString& month, int year, const LineSink& sink);
};
