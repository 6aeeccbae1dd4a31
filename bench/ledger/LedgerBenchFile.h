#pragma once
// CLedgerBenchFile: a year file of realistic size for the ledger's benchmarks,
// generated once and kept on disk between runs.
//
// The file is what the program itself would hold after a busy year: the
// system tables of a year file (SYSTAB with MM 0, SysCsTab with the business
// months of kYear, operators), the ledger's tables made by the ledger's own
// upgrade, and then, by direct inserts in one transaction:
//
//  1. kAccounts accounts in up to three levels. Of note (the codes below):
//     kManyParent and kSupplierParent with hundreds of sub-accounts each;
//     kBankParent, whose twelve sub-accounts hold about 20,000 lines (three
//     of them in foreign currency, NU holding the foreign amount);
//     kFiftyParent with exactly 50 sub-accounts; kQuantityParent, three
//     levels of quantity accounts (FZ '1'); kItemParent, whose sub-accounts
//     keep item accounts (OP 'a', item group 0) with their PM item lines.
//  2. One opening row (CER blank, TT "01") per balance-sheet leaf account;
//     the opening rows balance, so every month can be closed.
//  3. Exactly kLines voucher lines over months 01..12 (about 83,000 a month),
//     in balanced vouchers of 2 to 22 lines numbered 0001.. per month without
//     voucher classes. Months 01..10 are reviewed whole (MK '4', reviewer
//     kReviewer); in month 11 every tenth voucher and in month 12 every second
//     one is still unreviewed. Makers are kMaker and kOtherMaker.
//  4. The cashier's book of the year (XM, PX): kCashAccounts accounts, the
//     chart's cash and bank accounts and kCashFundParent's sub-accounts, and
//     exactly kLines rows: the ledger's lines of the cash and bank accounts
//     under their voucher numbers (a few not yet reached or with another
//     amount), then rows of their own, a tenth on the bank accounts. They
//     come from a generator of their own after the ledger's: the ledger's
//     tables are the same as without them.
//
// The content is fixed by a seeded generator, so every run and every bench
// sees the same file. It is kept in the benches' cache folder
// (vx::bench::CachedFile, BenchFiles.h) under a name that carries kLayout,
// which changes whenever the content does, and generated at the first use of
// a run, never by a run that only lists its benches. Benches that write work
// on a copy (WorkingCopy) in the run's folder, never on the cached file.

#include <string>

class CDaoDatabase;

class CLedgerBenchFile {
public:
    static constexpr int kYear = 2024;
    static constexpr int kLines = 1000000;
    static constexpr int kAccounts = 2000;
    // 2: with the period sums' index P03; 3: the books' index P04; 4: the cashier's book;
    // 5: the voucher number counts
    static constexpr int kLayout = 5;

    static constexpr const char* kMaker = "101";
    static constexpr const char* kOtherMaker = "103";
    static constexpr const char* kReviewer = "102";

    static constexpr const char* kBankParent = "1002";      // 12 sub-accounts, ~20,000 lines
    static constexpr const char* kManyParent = "1122";      // 700 customers
    static constexpr const char* kSupplierParent = "2202";  // 400 suppliers
    static constexpr const char* kQuantityParent = "1403";  // 10 x 20 quantity accounts
    static constexpr const char* kFiftyParent = "6602";     // exactly 50 sub-accounts
    static constexpr const char* kItemParent = "6601";      // 20 item accounts (OP 'a')
    static constexpr const char* kForeignAccount = "1002-10";  // USD

    static constexpr int kCashAccounts = 200;                // in XM
    static constexpr const char* kCashFundParent = "1012";  // the cashier's fund accounts
    // The cached file, generated when missing (once per process at most).
    static const std::string& CachedPath();
    // A fresh writable copy of the cached file under the name in the run's
    // folder (vx::bench::RunFolder); an older copy of that name is replaced.
    static std::string WorkingCopy(const std::string& name);
    // Declares, before its open, the use of a bench's database object: shared (a year
    // file, rollback journal) unless $VEXLOR_BENCH_JOURNAL is "wal", which declares it
    // this user's own (write-ahead-log mode), so that one build measures both journals.
    static void DeclareUse(CDaoDatabase& db);
    // Generates the file at path (which must not exist).
    static void Generate(const std::string& path);
};
