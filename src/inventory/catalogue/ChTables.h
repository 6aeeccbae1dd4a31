#pragma once
// CChTables: the inventory's five tables in a year file (GDLIB warehouses, CH
// catalogue, ZWCH account links, GDDIR document headers, P3 document lines
// and opening rows), their creation and upgrade, a new file's default rows,
// and the one-time merge of an older release's per-year inventory file.
//
//  1. UpgradeDatabase runs at every open: it reloads the module parameters,
//     creates or upgrades the account table SUBT (the counterparties live
//     there even without the ledger), converts an older release's layout
//     (a file with table Frd) and creates the tables of a file without CH.
//     A file that has CH and no Frd keeps its inventory tables as they are,
//     gaining only the costing index P33 when it lacks it (in place of the
//     narrower P32 of earlier files) and the month and document marks of
//     notes 6 and 7.
//  2. The conversion of an older release's layout is one transaction: a
//     failure leaves the file as it was, so the next open converts it again.
//  3. The merge of an older release's file "<folder>/<year>.chd" into a year
//     file without inventory tables asks first (no transaction open), then
//     creates the tables and merges in one transaction that covers the year
//     file and the old file: the year file changes only when the merge
//     completes, and the old file is converted only with it.
//  4. The merge never looks for an old file from a file whose own name ends
//     in "chd", from a file without the older ledger's PzMakerKno, or when
//     the old file is missing or read-only; it shows nothing then. An old
//     file that does not open is reported ("打开老的存货数据文件%s失败！").
//  5. Old customers become sub-accounts of 900 购货客户, 901 销货客户,
//     902 零售单位, 903 领用单位 (in the old file, whose accounts then go
//     back into it from the year file); the documents' counterparties take
//     the prefix "900-".."903-". Links are made for the first-level class
//     groups only, in every warehouse, from the old account map.
//  6. Month marks: table MSysVxP3Month holds one mark per goods, warehouse
//     and month of P3 (the first six characters of PT when they are digits,
//     else '' for every other date), set to a new random number by triggers
//     whenever a row of that month is inserted, deleted, or changed in a
//     column the costing reads (the row's old and new place both). A mark
//     that reads the same means no workstation changed those rows since, so
//     that the stock history keeps the other months across a write
//     (StockHistory.h). A month without a mark has not changed since the
//     marks came in.
//  7. Document marks: a write of a document takes the file's next write
//     number (MSysVxGdClock, one row N that only grows) as the document's
//     mark in MSysVxGdMark (MGNO, MYW, MARK: its running number and kind).
//     Triggers mark a document whenever its header row is inserted (the
//     document stored, stored again, or another stored under its number) or
//     its kind or number change, and whenever one of its lines changes in
//     place in a column of what was entered on its page: not the amount and
//     unit price the costing writes back, nor the codes, counterparty and
//     voucher references that renames and vouchers rewrite (the header
//     carries what of them a list shows). Lines are inserted and deleted
//     only with their header, in the stores of a document. The header's
//     deletion takes the mark away. The write number is counted inside each
//     writer's transaction, under the file's write lock, so that a mark
//     committed after a read of N is above it: a document whose mark is not
//     above the N read with its header was not stored again, deleted and
//     stored anew under its number, nor changed in its lines since
//     (ChDjDeletion.h). The marks come in, and are renewed, with one for
//     every header there is, all at a new N.

#include "core/util/LongArray.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

class CChTables {
public:
    // Invariant 1; the parameters go to the session's descriptor.
    static void UpgradeDatabase(CDaoDatabase* pDatabase);
    // The format groups' counts, the default item names and warehouse "01", in one transaction.
    static void InitNewDatabase(CDaoDatabase* pDatabase, int nYear);
    // Invariants 3-5: 1 when a merge was done, else 0.
    static int MergeOldInventoryFile(CDaoDatabase* pDatabase);
    // Appends the rows of PzMakerKno (Rn, ZWNO, FNO1, FNO2); the count.
    static int ReadOldAccountMap(CLongArray& numbers, CStringArray& accounts, CStringArray& codes1,
                                 CStringArray& codes2, CDaoDatabase* pDatabase);
    // Creates the five tables and their indexes.
    static void CreateTables(CDaoDatabase* pDatabase);
    // Note 6: whether the file keeps month marks, and their creation (or renewal).
    static bool HasMonthMarks(CDaoDatabase* pDatabase);
    static void InstallMonthMarks(CDaoDatabase* pDatabase);
    // Note 7: whether the file keeps document marks, and their creation (or renewal).
    static bool HasDocumentMarks(CDaoDatabase* pDatabase);
    static void InstallDocumentMarks(CDaoDatabase* pDatabase);
    // Invariant 2; nothing without table Frd.
    static void ConvertOldLayout(CDaoDatabase* pDatabase);
    // The old file's name beside the year file, empty when there is none to merge (invariant 4).
    static CString FindOldInventoryFile(CDaoDatabase* pDatabase);
};
