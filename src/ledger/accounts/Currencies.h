#pragma once
// Currencies (WBT) and their dated exchange rates (WBR) of a year file, and
// the rate of a foreign-currency account at a date. Every operation takes the
// open year database last and keeps no state.
//
//  1. Codes, names, accounts and dates reach the statements through SqlQuote.
//  2. Guarded insert: the row is added inside a transaction and the rows with
//     the new key are counted; two or more roll it back (failure, table as it
//     was). At most one rate per currency and date, one currency per code.
//  3. A changed currency code and its cascade into WBR and the FZN of SUBT
//     and XM are one transaction: a duplicate code or a failing statement
//     leaves all four tables as they were.
//  4. A currency that an account of SUBT or XM names is not deleted; a
//     deletion takes the currency and its rates in one transaction, which
//     holds the check of the accounts.
//  9. A list deletes or changes only what it showed: inside the write's
//     transaction the currency (code, name, account) or the rate (date,
//     amounts) is read again, and one that another workstation changed or
//     deleted since the list read it stays, with the refusal that names it
//     (ListRowRefusal).
//  5. Amounts are written with two decimals, rounded as a page shows them (FixedText).
//  6. GetRateAtDate never fails: no lowest-level foreign-currency account, no
//     rate on or before the date, or a foreign amount of 0 give 0.
//  7. The find helpers answer 0, not -1, for a missing key.
//  8. ReplaceRate puts a rate in place of the one of the old date in one
//     transaction: a new date that already has a rate changes nothing.

#include "ledger/accounts/CurrencyRecord.h"
#include "ledger/accounts/RateRecord.h"

class CDaoDatabase;

bool GetCurrencyInfo(const CString& code, CString& name, CString& account, CDaoDatabase* pDatabase);
int LoadCurrencies(CCurrencyRecordArray& out, CDaoDatabase* pDatabase);
int GetNextCurrencyCode(CDaoDatabase* pDatabase);
bool InsertCurrency(const CCurrencyRecord& record, CDaoDatabase* pDatabase);
// Changes the currency of the old code into the record (invariant 3); with
// pShown only while it is stored as shown (invariant 9), else false with the
// refusal in *pRefusal when given. False without a refusal for a duplicate code.
bool UpdateCurrency(const CString& oldCode, const CCurrencyRecord& record, CDaoDatabase* pDatabase,
                    const CCurrencyRecord* pShown = nullptr, CString* pRefusal = nullptr);
// Deletes the currency as the list showed it (invariants 4, 9): false when an
// account uses it (no refusal: the list leaves it silently) or when it was
// changed or deleted meanwhile (the refusal in *pRefusal when given).
bool DeleteCurrency(const CCurrencyRecord& shown, CDaoDatabase* pDatabase, CString* pRefusal = nullptr);
void CopyCurrency(const CString& code, CDaoDatabase* pTarget, CDaoDatabase* pSource);
int FindCurrencyIndex(const CString& code, const CCurrencyRecordArray& list);
int LoadRates(const CString& code, CRateRecordArray& out, CDaoDatabase* pDatabase);
bool InsertRate(const CString& code, const CRateRecord& rate, CDaoDatabase* pDatabase);
// Deletes the currency's rate as the list showed it (invariant 9); false,
// the refusal in *pRefusal when given, when it was changed or deleted meanwhile.
bool DeleteRate(const CString& code, const CRateRecord& shown, CDaoDatabase* pDatabase, CString* pRefusal = nullptr);
// Invariant 8; with pShown only while the rate of the old date is stored as
// shown (invariant 9), else false with the refusal in *pRefusal when given.
bool ReplaceRate(const CString& code, const CString& oldDate, const CRateRecord& rate, CDaoDatabase* pDatabase,
                 const CRateRecord* pShown = nullptr, CString* pRefusal = nullptr);
int FindRateIndex(const CString& date, const CRateRecordArray& list);
// The rate of the account's currency at the date (invariant 6); nMode 1 SUBT, 0 XM.
double GetRateAtDate(const CString& date, const CString& account, CDaoDatabase* pDatabase, int nMode);
