#pragma once
// The carry-forward of exchange rates and account balances into a new year's
// file, for the general ledger (P0, Subt) and the cashier book (PX, XM).
//
//  1. Rates: of each currency of the source only the latest rate travels,
//     with its own date, and only into a target that knows the currency; an
//     existing row of that currency and date is replaced.
//  2. Balances: the posted net amount and quantity of every account of the
//     source become one opening row "上年结转" (month 01, empty voucher
//     number, direction +1 with the signed balance) of the same account in
//     the target, replacing its opening rows; accounts that the target lacks,
//     holds twice or has made a parent get nothing. A zero balance leaves no
//     row (a quantity alone counts only on quantity or currency accounts).
//  3. Each routine is one transaction on the target (a savepoint inside the
//     caller's): a failing statement leaves the target as it was and raises
//     the engine's error; a process killed meanwhile leaves it as before.
//  4. Texts reach SQL through SqlQuote; the progress sink, when given, gets
//     each step's text and a timer message.

class CCopyStatusSink;
class CDaoDatabase;

void CarryForwardRates(CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus);
// nLedger 1: P0 and Subt; 0: PX and XM.
void CarryForwardBalances(int nLedger, CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus);
