#pragma once
// CChFunctions: the inventory's report-formula functions: sums over the stock
// ledger P3 of a year file. A name is "ch", an amount kind of the ledger's
// rule (fj, fd, nj, nd, yjc, ydc, yjm, ydm), and one optional digit.
//
//  1. An answer is 0 (not an inventory name: the next module is asked), 1
//     (done, a number; zero is the empty text) or -1 (failed; the evaluator
//     holds the error code, none of its own for a selector of more than four
//     fields).
//  2. A lower-case kind sums cost amounts (MY), any upper case quantities
//     (NU). The digit, only after a lower-case kind, sums MYS (0), MYM (1) or
//     TAX (2) of sales documents; kinds the evaluator reads as "t.." and an
//     upper-case kind with a digit are no inventory names.
//  3. The selector "goods\warehouse\kind\counterparty" holds code lists, each
//     code with the codes below it ("-" levels); every code reaches SQL
//     quoted, so a code holding a quote selects nothing.
//  4. Turnover (f.., n..) counts document rows of the months only, never the
//     opening rows; a balance at a month's start takes the months before it
//     and the opening rows, at its end every row up to the month. The debit
//     side is receipts (F 1); n.d and y.d.. answer the negated sum.
//  5. A database error of the sum fails with -204; the file is selected as
//     the ledger's functions select it (-206 when it does not open).

#include "platform/base/String.h"

class CCaculateChild;

class CChFunctions {
public:
    static int Call(CCaculateChild& calc, const CString& name, const CString& args, CString& result, int& type);
};
