#pragma once
// CLedgerTables: the general ledger's tables in a year file. UpgradeDatabase
// creates them in a new file and brings the file of an older release to the
// current layout in place; it runs at every log-in and for every new file.
//
// The layout is recognised by the presence of tables and columns, never by a
// version number: P0 missing means a new file; P0 without Opno, PRG missing,
// PM without NU, CKDW without Path, P0 without DZ, Flxz present, AUTCER
// without USINGSUB and SUBT with DW each mark one older layout.
//
//  1. Each numbered step is one transaction (CDaoTransaction, a savepoint
//     inside a caller's), the creation of a new file too: a step lands whole
//     or not at all, so its mark stays until the step has run entirely, and
//     the next log-in resumes at the first mark still present. A failing
//     statement raises the engine's error at once, after the rollback.
//  2. Each step removes its own mark: a second run on a current file executes
//     no statement (AST is recreated when it is missing).
//  3. A step's message (an information box with OK, which the user cannot
//     decline) is shown before its transaction begins.
//  4. The database is reopened after a step that created or changed table
//     definitions, once its transaction has committed, and never while a
//     caller's transaction is open (a new file is made inside one): closing
//     would end it. The layer sees changed definitions at once either way.
//  5. New files get SUBT before P0, PRG before PM, then CERCLS, AUTDIR,
//     AUTCER, CERDIR with its voucher number counts (VoucherNumberCounts.h),
//     and WBT and WBR when no other module made them.
//  6. Steps without a message bring what only speeds the program up: the
//     covering indexes of P0 and the voucher number counts, each added in
//     its own transaction when missing (the counts also when another tool
//     removed their triggers).
//
// Every statement runs with the fail-on-error option and is counted
// (LedgerStatements.h).

class CDaoDatabase;

class CLedgerTables {
public:
    // Creates or upgrades the ledger's tables (invariants 1 to 5).
    static void UpgradeDatabase(CDaoDatabase* pDatabase);
    // PRG and its index, then PM.
    static void CreateItemTables(CDaoDatabase* pDatabase);
    // PM with its seven indexes PM, PM0 .. PM5.
    static void CreateItemLinesTable(CDaoDatabase* pDatabase);
};
