#pragma once
// The figures of the voucher summary: the debit and credit totals of a chosen
// set of vouchers per account of one level of the chart of accounts.
//
//  1. The chosen vouchers are a run of seven-character keys (month, "_",
//     four-character number); a shorter piece at the end is no key. Each key
//     selects exactly its month and number.
//  2. The keys reach the query as parameter rows of SysCsTab group 2000
//     (CsVal the month, CsNa the number) inside one transaction that is always
//     rolled back: no row of the group outlives the query, whether it ends
//     normally or with an engine error (which reaches the caller). Rows of the
//     group that some other program left behind are removed inside the same
//     transaction first, so they never count.
//  3. Totals are grouped by the account code cut after the first code segment
//     below the prefix (the top-level code with an empty prefix), in numeric
//     order of that segment, the debit row (+1) of an account before its
//     credit row (-1).
//  4. Every code and key reaches SQL through SqlQuote.

#include "ledger/vouchers/VoucherLine.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

// The parameter group of the chosen vouchers.
constexpr long CS_CHOSEN_VOUCHERS = 2000;
// The length of a voucher key (month, "_", four-character number).
constexpr int kVoucherKeyLength = 7;

// Appends one line per account and direction of the level below the prefix:
// account, direction, Sum(MY) as the amount, Sum(NU) as the quantity (notes
// 1 to 3); the number of lines appended.
int CollectAccountTotals(const CString& prefix, const CString& chosen, CVoucherLineArray& lines,
                         CDaoDatabase* pDatabase);
// The names of the ledger accounts of the codes, in their order; empty for a
// code that names no account.
void LoadAccountNames(const CStringArray& codes, CStringArray& names, CDaoDatabase* pDatabase);
// Whether the account has at least one sub-account.
bool HasSubAccounts(const CString& code, CDaoDatabase* pDatabase);
// An amount cell of the summary: at most two decimals, no separators, empty
// when it rounds to zero.
CString FormatSummaryAmount(double amount);
// "借-贷=" and the difference with two decimals when debit and credit differ
// by more than 0.001; else the empty text.
CString FormatSummaryDifference(double debit, double credit);
