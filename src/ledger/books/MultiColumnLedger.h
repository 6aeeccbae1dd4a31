#pragma once
// The multi-column book of a parent account: one amount column per direct
// sub-account. The sub-accounts with a multi-column direction DLF >= 0 are the
// debit-side columns and come first, the others the credit-side ones; a
// column's sign is +1 on the debit side, -1 on the other, and a column shows
// the signed sum F*MY of its lines times its sign (so a credit line of a
// credit-side column is positive).
//
//  1. Lines are grouped by their level key: the account code cut after the
//     first code level below the parent (below 1002, 1002-01-03 has the key
//     1002-01; without a parent, the first level). A group belongs to a
//     column when its key is the column's code or begins with it and "-".
//  2. CLedgerRow::QueryOpeningByLevel (LedgerRow.h) writes the opening row
//     "期初余额汇总" when a group came back or the total is not level, then
//     hands over to QueryLevelDetailRows (one row per line) or
//     QueryLevelMonthSums (one row per month). The year-to-date rows start
//     from the opening row, so they add the months shown to the opening.
//  3. The detail rows close a month with "本 月 合 计" only when it had more
//     than one line, and with "本 年 累 计" after every month; the month rows
//     write both for every month.
//  4. The year-to-date rows start from the output's first row, which is the
//     opening row when the caller hands an empty array (the book does).

#include "ledger/books/MultiColumnRow.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

// Appends the columns of the parent (codes, names, widths: 2*DLW, or 10 for
// DLF 0) from Subt (bLedger) or XM; returns the number of debit-side columns.
int LoadMultiColumnAccounts(int bLedger, const CString& parent, CStringArray& codes, CStringArray& names,
                            CArray<int, int>& widths, CDaoDatabase* pDatabase);

// One row per entry line of the months, with month and year-to-date totals.
void QueryLevelDetailRows(const CString& table, const CString& condition, const CString& keyExpression,
                          const CArray<int, int>& signs, const CStringArray& codes, const CString& m1,
                          const CString& m2, CMultiColumnRowArray& out, CDaoDatabase* pDatabase);
// One month row and one year-to-date row per month with lines.
void QueryLevelMonthSums(const CString& table, const CString& condition, const CString& keyExpression,
                         const CArray<int, int>& signs, const CStringArray& codes, const CString& m1,
                         const CString& m2, CMultiColumnRowArray& out, CDaoDatabase* pDatabase);
