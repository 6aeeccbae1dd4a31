#pragma once
// CLedgerSumCache: the posted lines of one account condition, summed once by
// month, opening row and direction, so that a report calculation that asks
// for many months and kinds of the same accounts reads each account's lines
// once instead of once per cell.
//
// Design notes:
//  1. A group is the posted lines (MK '4') of the condition that share a
//     month text (TT, never null), a state of the voucher number (CER null,
//     blank, or a number) and a direction (F). Its sums are those of My, Nu,
//     F*My and F*Nu; a sum over null values is 0. The month comes with the
//     length of the text stored, so that a caller can tell a month that
//     compares as its trimmed text from one that does not.
//  2. Groups are kept per connection, keyed by table and condition (the
//     condition text as it goes into the statement), and only while the
//     connection's change stamp (DbConnection.h) is the one they were read
//     under: any write of this process, a commit of another, a schema change
//     drops every group of that connection before the next answer. Groups
//     read while the connection's transaction is open are answered but not
//     kept, since a rollback would leave the stamp as it was.
//  3. A condition's groups are read at its third ask under one stamp: the
//     first two are answered by the caller's own single statement, which for
//     one cell costs less than grouping every month (up to four times less
//     for a parent of many lines). A balance sheet asks an account twice
//     (opening and closing) and pays nothing more; a report of many months
//     of an account reads its lines three times in all.
//  4. What is kept is bounded: a few connections, a few thousand conditions
//     each; beyond that the oldest connection's or all of a connection's
//     groups are dropped and read again when asked.
//  5. Engine errors leave as CDaoException; nothing is kept for a failed read.

#include <memory>
#include <vector>

#include "platform/base/String.h"

class CDaoDatabase;

class CLedgerSumCache {
public:
    enum VoucherState { kNullNumber = -1, kOpeningRow = 0, kVoucherLine = 1 };
    struct Group {
        CString month;        // TT, right-trimmed
        int monthLength = 0;  // of TT as stored
        int state = kVoucherLine;
        double direction = 0;  // F
        double amount = 0;     // Sum(My)
        double quantity = 0;   // Sum(Nu)
        double signedAmount = 0;    // Sum(F*My)
        double signedQuantity = 0;  // Sum(F*Nu)
    };
    using Groups = std::vector<Group>;

    // The groups of the posted lines of table (P0 or PM) that meet condition,
    // a Jet condition that may be empty (design notes 1 to 3); null at the
    // condition's first two asks.
    static std::shared_ptr<const Groups> Find(CDaoDatabase* pDatabase, const CString& table, const CString& condition);
    // Drops everything kept (tests, and a file that is closed for good).
    static void Clear();
};
