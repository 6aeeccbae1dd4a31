#pragma once
// CMonthEndClosing: the month-end closing of a year file. SysTab.MM is the
// last closed business month (0 none, 12 the whole year); closing checks the
// vouchers of month MM + 1 and raises MM by one.
//
//  1. CheckMonth gives the first refusal of the month's vouchers, in this
//     order: unreviewed vouchers, numbers not running 1..n without gaps (per
//     voucher class when classes exist, the class prefix compared exactly),
//     debits and credits apart by more than 0.00001. A month without
//     vouchers is closed without these checks: its P0 rows (the opening
//     balances of the first month) are no month's work to balance.
//  2. Close is one transaction, a savepoint inside a caller's. Its first
//     statement takes the file's write lock, so MM is read, the month checked
//     again and MM written with nothing of another workstation in between.
//     MM is set from the value read there, never incremented blindly: two
//     workstations closing the same month raise it once; the second finds the
//     month closed and is refused.
//  3. The window asks its questions before Close and shows its refusals; no
//     transaction is ever held across a question. The checks it makes before
//     asking are made again by Close.
//  4. Every refusal writes nothing; an engine error reaches the caller after
//     the rollback.
//  5. Close checks the right kClosingRight of the logged-in operator in the
//     year file under the same lock; the window tests it only to enable its
//     command.

#include "platform/base/String.h"

class CDaoDatabase;

class CMonthEndClosing {
public:
    static constexpr const char* kClosingRight = "0119";

    // The month to close, "01".."13" ("13": the year is closed), from the last closed month.
    static CString GetMonthToClose(CDaoDatabase* pDatabase);
    // The number of vouchers of the month.
    static int CountVouchers(const CString& month, CDaoDatabase* pDatabase);
    // The first refusal of the month's vouchers (invariant 1); empty when the month may be closed.
    static CString CheckMonth(const CString& month, CDaoDatabase* pDatabase);
    // 1 closed (MM raised to the month), 0 refused with the message set (invariant 2).
    static int Close(const CString& month, CString& message, CDaoDatabase* pDatabase);
};
