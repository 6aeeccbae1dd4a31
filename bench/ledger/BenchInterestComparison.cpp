// The interest table and the comparison of cashier records with the ledger on
// the year file of 1,000,000 voucher lines and as many cashier rows
// (LedgerBenchFile.h), each beside the same work written by hand for SQLite:
//
//  - the interest table at the level of every sub-account over the year:
//    the cashier's 200 accounts on PX, and the ledger's 211 accounts under
//    kQuantityParent on P0. The hand version sums each account's products in
//    one statement over its code range, the days counted by julianday; the
//    one-scan hand version reads the rows once and adds each product to its
//    account and every account above it;
//  - the comparison of the bank accounts (kBankParent with its twelve
//    sub-accounts) in month 03: both sides' lines, the four balances and the
//    merge by voucher number. The hand version reads the same rows with its
//    own statements and merges them with the same routine.
//
// Reads only; each bench opens the cached file and makes one untimed call
// before the timed ones (warm figures).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "LedgerBenchFile.h"
#include "cashbook/LedgerComparison.h"
#include "ledger/books/Interest.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"

namespace {

constexpr const char* kStart = "20240101";
constexpr const char* kEnd = "20241231";
constexpr double kDailyRate = 0.3;  // per mille

// The sum of the products, a counter that shows both versions did the same work.
double g_product = 0;

// The library's interest table of every account under code, level 1.
long LibraryInterest(CDaoDatabase& db, const char* code, const char* table) {
    CInterestRowArray rows;
    CalcInterest(code, kStart, kEnd, kDailyRate, 1, 0, 1, 0, 0, 0, rows, &db, table);
    benchmark::DoNotOptimize(rows.GetData());
    g_product = 0;
    for (const CInterestRow& row : rows) g_product += row.m_dProduct;
    return static_cast<long>(rows.GetSize());
}

void BM_Interest_Cashier(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    long rows = LibraryInterest(db, "", "PX");
    for (auto _ : state) rows = LibraryInterest(db, "", "PX");
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
    db.Close();
}
BENCHMARK(BM_Interest_Cashier)->Unit(benchmark::kMillisecond);

void BM_Interest_Ledger(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    long rows = LibraryInterest(db, CLedgerBenchFile::kQuantityParent, "P0");
    for (auto _ : state) rows = LibraryInterest(db, CLedgerBenchFile::kQuantityParent, "P0");
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
    db.Close();
}
BENCHMARK(BM_Interest_Ledger)->Unit(benchmark::kMillisecond);

// The file opened for SQLite as the engine opens a local file for reading.
class HandFile {
public:
    HandFile() {
        if (sqlite3_open_v2(CLedgerBenchFile::CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            std::abort();
        vx::dao::RegisterJetDialect(h);  // the columns' own collation
        sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
    }
    ~HandFile() {
        for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
        sqlite3_close(h);
    }
    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
        statements.push_back(st);
        return st;
    }
    sqlite3* h = nullptr;
    std::vector<sqlite3_stmt*> statements;
};

std::string Text(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? reinterpret_cast<const char*>(t) : "";
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void Bind(sqlite3_stmt* st, int n, const std::string& text) {
    sqlite3_bind_text(st, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The interest rows by hand: the accounts below the code (all for an empty
// code) in code order, which is depth first for these codes, then per account one sum of F*MY weighted by the
// days from the line's date to the end, the whole period for the opening rows
// and the lines before the start.
struct HandInterestRow {
    std::string code, name;
    double product = 0, interest = 0;
};

class HandInterest {
public:
    HandInterest(const char* table, const char* accountTable, const std::string& code) {
        const std::string under = code.empty() ? "" : " Where KNO>=?1 And KNO<?2";
        m_accounts = m_file.Prepare(std::string("Select KNO,NA From ") + accountTable + under + " Order By KNO");
        m_product = m_file.Prepare(
            std::string("Select Sum(F*MY*Case When Trim(CER)='' Or T<?1 Then ?2 Else julianday(?3)-julianday("
                        "substr(T,1,4)||'-'||substr(T,5,2)||'-'||substr(T,7,2)) End) From ") +
            table + " Where KNO>=?4 And KNO<?5 And (Trim(CER)='' Or (T<=?6 And MK='4'))");
        m_code = code;
    }
    long Run() {
        std::vector<HandInterestRow> rows;
        sqlite3_reset(m_accounts);
        if (!m_code.empty()) {  // the code's subtree without the code itself
            Bind(m_accounts, 1, m_code + "-");
            Bind(m_accounts, 2, m_code + ".");
        }
        while (sqlite3_step(m_accounts) == SQLITE_ROW)
            rows.push_back({TrimRight(Text(m_accounts, 0)), TrimRight(Text(m_accounts, 1))});
        const double whole = 365;  // 2024-01-01 to 2024-12-31
        for (HandInterestRow& row : rows) {
            sqlite3_reset(m_product);
            Bind(m_product, 1, kStart);
            sqlite3_bind_double(m_product, 2, whole);
            Bind(m_product, 3, "2024-12-31");
            Bind(m_product, 4, row.code);
            Bind(m_product, 5, row.code + ".");
            Bind(m_product, 6, kEnd);
            if (sqlite3_step(m_product) == SQLITE_ROW) row.product = sqlite3_column_double(m_product, 0);
            row.interest = row.product * kDailyRate * 0.001;
        }
        benchmark::DoNotOptimize(rows.data());
        g_product = 0;
        for (const HandInterestRow& row : rows) g_product += row.product;
        return static_cast<long>(rows.size());
    }

private:
    HandFile m_file;
    sqlite3_stmt* m_accounts = nullptr;
    sqlite3_stmt* m_product = nullptr;
    std::string m_code;
};

void BM_Interest_Cashier_Hand(benchmark::State& state) {
    HandInterest hand("PX", "XM", "");
    long rows = hand.Run();
    for (auto _ : state) rows = hand.Run();
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
}
BENCHMARK(BM_Interest_Cashier_Hand)->Unit(benchmark::kMillisecond);

void BM_Interest_Ledger_Hand(benchmark::State& state) {
    HandInterest hand("P0", "SUBT", CLedgerBenchFile::kQuantityParent);
    long rows = hand.Run();
    for (auto _ : state) rows = hand.Run();
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
}
BENCHMARK(BM_Interest_Ledger_Hand)->Unit(benchmark::kMillisecond);

// The interest rows in one scan by hand: the accounts in code order, then
// every row of the table once (the opening rows, the posted lines up to the
// end), its product added to its own account and every listed one above it.
class HandInterestOneScan {
public:
    explicit HandInterestOneScan(const char* table, const char* accountTable) {
        m_accounts = m_file.Prepare(std::string("Select KNO,NA From ") + accountTable + " Order By KNO");
        m_rows = m_file.Prepare(
            std::string("Select KNO,F*MY*Case When Trim(CER)='' Or T<?1 Then ?2 Else julianday(?3)-julianday("
                        "substr(T,1,4)||'-'||substr(T,5,2)||'-'||substr(T,7,2)) End From ") +
            table + " Where Trim(CER)='' Or (T<=?4 And MK='4')");
    }
    long Run() {
        std::vector<HandInterestRow> rows;
        std::unordered_map<std::string, size_t> listed;
        sqlite3_reset(m_accounts);
        while (sqlite3_step(m_accounts) == SQLITE_ROW) {
            rows.push_back({TrimRight(Text(m_accounts, 0)), TrimRight(Text(m_accounts, 1))});
            listed.emplace(rows.back().code, rows.size() - 1);
        }
        sqlite3_reset(m_rows);
        Bind(m_rows, 1, kStart);
        sqlite3_bind_double(m_rows, 2, 365);
        Bind(m_rows, 3, "2024-12-31");
        Bind(m_rows, 4, kEnd);
        std::string owner;
        while (sqlite3_step(m_rows) == SQLITE_ROW) {
            const double product = sqlite3_column_double(m_rows, 1);
            owner = TrimRight(Text(m_rows, 0));
            for (;;) {
                const auto at = listed.find(owner);
                if (at != listed.end()) rows[at->second].product += product;
                const size_t dash = owner.rfind('-');
                if (dash == std::string::npos) break;
                owner.resize(dash);
            }
        }
        for (HandInterestRow& row : rows) row.interest = row.product * kDailyRate * 0.001;
        benchmark::DoNotOptimize(rows.data());
        g_product = 0;
        for (const HandInterestRow& row : rows) g_product += row.product;
        return static_cast<long>(rows.size());
    }

private:
    HandFile m_file;
    sqlite3_stmt* m_accounts = nullptr;
    sqlite3_stmt* m_rows = nullptr;
};

void BM_Interest_Cashier_OneScan_Hand(benchmark::State& state) {
    HandInterestOneScan hand("PX", "XM");
    long rows = hand.Run();
    for (auto _ : state) rows = hand.Run();
    state.counters["accounts"] = static_cast<double>(rows);
    state.counters["product"] = g_product;
}
BENCHMARK(BM_Interest_Cashier_OneScan_Hand)->Unit(benchmark::kMillisecond);

CComparisonConditions BankMonth() {
    CComparisonConditions cond;
    cond.month = "03";
    cond.ledgerCode = CLedgerBenchFile::kBankParent;
    cond.cashCode = CLedgerBenchFile::kBankParent;
    return cond;
}

CLedgerComparison::Shown AllShown() {
    CLedgerComparison::Shown shown;
    shown.fill(true);
    return shown;
}

void BM_Comparison_BankMonth(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    const CComparisonConditions cond = BankMonth();
    std::vector<CComparisonRow> rows = CLedgerComparison::Build(&db, cond, AllShown());
    for (auto _ : state) {
        rows = CLedgerComparison::Build(&db, cond, AllShown());
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    // The cashier side's closing balance, a counter that shows both versions read the same rows.
    const CComparisonRow& closing = rows.back();
    const double amount = std::atof(closing.cells[CComparisonRow::kCashAmount].GetString());
    const bool credit = closing.cells[CComparisonRow::kCashDir] == CLedgerComparison::Direction(-1);
    state.counters["closing"] = credit ? -amount : amount;
    db.Close();
}
BENCHMARK(BM_Comparison_BankMonth)->Unit(benchmark::kMillisecond);

// The comparison by hand: the lines of both sides in voucher order, the four
// balances, and the same merge.
class HandComparison {
public:
    HandComparison() {
        const std::string accounts = " KNO>=?1 And KNO<?2 ";
        m_lines[0] = m_file.Prepare("Select F,MY,T,CER,MRY From P0 Where TT=?3 And Trim(CER)<>'' And" + accounts +
                                    "Order By CER,T,RN");
        m_lines[1] = m_file.Prepare("Select F,MY,T,DZ,MRY From PX Where TT=?3 And Trim(CER)<>'' And" + accounts +
                                    "And Trim(CER) In ('0','2') Order By DZ,T,RN");
        m_balance[0] = m_file.Prepare("Select Sum(Case When TT<?3 Or Trim(CER)='' Then F*MY Else 0 End),Sum(F*MY) "
                                      "From P0 Where TT<=?3 And" + accounts);
        m_balance[1] = m_file.Prepare("Select Sum(Case When TT<?3 Or Trim(CER)='' Then F*MY Else 0 End),Sum(F*MY) "
                                      "From PX Where TT<=?3 And" + accounts + "And Trim(CER) In ('','0','2')");
    }
    long Run(const CComparisonConditions& cond) {
        const std::string code = cond.ledgerCode.GetString(), month = cond.month.GetString();
        std::vector<CComparisonLine> lines[2];
        double balances[2][2] = {};
        for (int side = 0; side < 2; ++side) {
            sqlite3_stmt* st = m_lines[side];
            sqlite3_reset(st);
            Bind(st, 1, code);
            Bind(st, 2, code + ".");
            Bind(st, 3, month);
            while (sqlite3_step(st) == SQLITE_ROW)
                lines[side].push_back({sqlite3_column_int(st, 0), sqlite3_column_double(st, 1),
                                       vx::Utf8ToGbk(TrimRight(Text(st, 2))).c_str(),
                                       vx::Utf8ToGbk(TrimRight(Text(st, 3))).c_str(),
                                       vx::Utf8ToGbk(TrimRight(Text(st, 4))).c_str()});
            st = m_balance[side];
            sqlite3_reset(st);
            Bind(st, 1, code);
            Bind(st, 2, code + ".");
            Bind(st, 3, month);
            if (sqlite3_step(st) == SQLITE_ROW) {
                balances[side][0] = sqlite3_column_double(st, 0);
                balances[side][1] = sqlite3_column_double(st, 1);
            }
        }
        std::vector<CComparisonRow> rows = CLedgerComparison::Merge(lines[0], lines[1], AllShown(), false);
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(balances);
        cashClosing = balances[1][1];
        return static_cast<long>(rows.size()) + 2;
    }

    double cashClosing = 0;

private:
    HandFile m_file;
    sqlite3_stmt* m_lines[2] = {};
    sqlite3_stmt* m_balance[2] = {};
};

void BM_Comparison_BankMonth_Hand(benchmark::State& state) {
    HandComparison hand;
    const CComparisonConditions cond = BankMonth();
    long rows = hand.Run(cond);
    for (auto _ : state) rows = hand.Run(cond);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["closing"] = hand.cashClosing;
}
BENCHMARK(BM_Comparison_BankMonth_Hand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
