#pragma once
// The cashier record store: how the entry documents read and write the
// journal rows of PX. A save replaces the logged-in operator's rows of one
// account and month (by account) or of one date (by date) with the
// document's rows; other operators' rows and the opening-balance rows (RN 0,
// CER blank) are never touched.
//
//  1. A save is one transaction: the checks, the delete and every insert land
//     together or not at all. A refused delete (another workstation writing
//     PX) rolls back and says "有人正在存盘！"; a failing insert rolls back,
//     leaving the operator's old rows, and shows the engine's error. Either
//     answers 0, and the message comes only after the rollback.
//  2. Rows are numbered RN 1..n in array order; NU is stored rounded to four
//     decimals and MY to cents (halves away from zero), and a row whose NU
//     and MY both round to 0 is skipped without taking a number.
//  3. MK is "0" for the mark "1" (recorded by the other party only), which
//     therefore counts in no balance, else "4"; TT is the business month of
//     the record's own T, two digits; OPNO is always the logged-in operator,
//     whatever the record holds; LY and bz are "0".
//  4. By account the rows are written with the account argument and their own
//     dates; by date with the date argument and their own accounts.
//  5. Loading by account returns every operator's rows of that exact account
//     in the calendar month; by date only the logged-in operator's rows.
//  6. Every text reaches SQL through SqlQuote.
//  7. A save refuses, writing nothing, before its transaction: a row (by
//     account) dated outside the month it replaces, which no later save of
//     that month would replace; an amount or quantity that is not a storable
//     figure (IsStorableFigure); a text that its column cannot hold
//     (TextStoreProblem). The message names the row (its place among the
//     records, from 1) and the column as the page shows it.
//  8. Inside its transaction a save reads the rows of the period as a load
//     does and refuses, naming the account (or date) and period, when they
//     differ from the rows the page loaded: rows written since (interest
//     posted, another workstation's save) are never deleted unseen. After a
//     save the loaded rows are those now stored.
//  9. The operator must hold the cashier's entry right "0213", read inside
//     the transaction; without it nothing is written.
//
// The operator is the ledger session's (LedgerSessionPort.h), which stands
// for the open year file's log-in.

#include "cashbook/CashRecord.h"

class CDaoDatabase;

// Appends the rows of the account and month YYYYMM (bByAccount nonzero) or of
// the date YYYYMMDD (bByAccount 0, the account unused) in their stored order.
// Database errors reach the caller as CDaoException.
void LoadCashRecords(const CString& account, const CString& period, CCashRecordArray& records,
                     CDaoDatabase* pDatabase, int bByAccount);
// The right a save needs, and its refusal.
constexpr const char* kCashEntryRight = "0213";
constexpr const char* kCashEntryRightMessage = "您无出纳数据录入权，不能存盘！";
// Replaces the operator's rows of the period by the records (invariants 1 to
// 4, 7 to 9); loaded holds the rows the page loaded (LoadCashRecords of the
// same account, period and mode) and, after a save, the rows now stored.
// 1 when written, 0 when nothing changed (the user has seen why).
int ReplaceCashRecords(const CString& account, const CString& period, const CCashRecordArray& records,
                       CDaoDatabase* pDatabase, int bByAccount, CCashRecordArray& loaded);
// The refusal of invariant 7 for the records, empty when they may be saved.
CString CheckCashRecords(const CString& period, const CCashRecordArray& records, int bByAccount);
// The posted balance of that exact account before the month YYYYMM: the rows
// of earlier calendar months and the opening rows dated in the month.
double GetCashOpeningBalance(const CString& account, const CString& month, CDaoDatabase* pDatabase);
