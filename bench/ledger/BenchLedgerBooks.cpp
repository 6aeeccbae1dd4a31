// The ledger query engine on the year file of 1,000,000 voucher lines and
// 2,000 accounts (LedgerBenchFile.h): the three-column ledger of the bank
// account 1002 over months 01..12 (its twelve sub-accounts hold about 20,000
// lines) beside the same two statements written by hand for SQLite and
// prepared once, the quantity ledger of its foreign-currency sub-account and
// of a material, the 12-column multi-column book of 1002 by line and by
// month, the period sums of every account over the year, and the monthly
// ledger. Reads only: every bench opens the cached file itself.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "LedgerBenchFile.h"
#include "core/db/QxDataArray.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerRow.h"
#include "ledger/books/MultiColumnLedger.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"

namespace {

const char* const kBank = CLedgerBenchFile::kBankParent;

class OpenFile {
public:
    OpenFile() { db.Open(CLedgerBenchFile::CachedPath().c_str()); }
    ~OpenFile() { db.Close(); }
    CDaoDatabase db;
};

void BM_ThreeColumnLedger(benchmark::State& state) {
    OpenFile file;
    CLedgerRow query("P0");
    long rows = 0;
    for (auto _ : state) {
        CLedgerRowArray out;
        rows = query.QueryThreeColumnLedger(0, 0, kBank, "01", "12", out, &file.db);
        benchmark::DoNotOptimize(out.GetData());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ThreeColumnLedger)->Unit(benchmark::kMillisecond);

// The opening aggregate and the ordered detail statement of the three-column
// ledger for SQLite, prepared once, with the rows copied out as the engine does.
void BM_ThreeColumnLedger_HandWritten(benchmark::State& state) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(CLedgerBenchFile::CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    vx::dao::RegisterJetDialect(h);  // the columns' own collation
    sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);  // as the engine reads a local file
    sqlite3_stmt* opening = nullptr;
    sqlite3_stmt* details = nullptr;
    // The code's range declared selective, or the planner reads the year through the month index.
    const char* accounts = "(KNO=?1 OR (likelihood(KNO>=?2,0.001) AND likelihood(KNO<?3,0.001)))";
    const std::string openingSql =
        std::string("SELECT max(rtrim(MRY)),max(OPNO),sum(CASE WHEN F>0 AND CER<>'' THEN MY ELSE 0 END),"
                    "sum(CASE WHEN F<0 AND CER<>'' THEN MY ELSE 0 END),sum(F*MY),count(*) FROM P0 WHERE ") +
        accounts + " AND (TT<?4 OR CER='' OR CER IS NULL) AND MK='4'";
    const std::string detailSql = std::string("SELECT T,trim(CER),MRY||char(9)||CER,0.5*(1+F)*MY,0.5*(1-F)*MY,TT,OPNO "
                                              "FROM P0 WHERE ") +
                                  accounts + " AND CER<>'' AND TT>=?4 AND TT<=?5 AND MK='4' ORDER BY T,CER,RN";
    if (sqlite3_prepare_v2(h, openingSql.c_str(), -1, &opening, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(h, detailSql.c_str(), -1, &details, nullptr) != SQLITE_OK)
        std::abort();
    struct Row {
        std::string t, cer, summary, tt, opno;
        double debit, credit, balance;
    };
    auto text = [](sqlite3_stmt* st, int c) {
        const unsigned char* p = sqlite3_column_text(st, c);
        return std::string(p ? reinterpret_cast<const char*>(p) : "");
    };
    const std::string own = kBank, lo = own + "-", hi = own + ".";
    long rows = 0;
    for (auto _ : state) {
        std::vector<Row> out;
        double balance = 0;
        for (sqlite3_stmt* st : {opening, details}) {
            sqlite3_bind_text(st, 1, own.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, lo.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, hi.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, "01", -1, SQLITE_STATIC);
        }
        sqlite3_bind_text(details, 5, "12", -1, SQLITE_STATIC);
        if (sqlite3_step(opening) == SQLITE_ROW && sqlite3_column_int(opening, 5) > 0) {
            balance = sqlite3_column_double(opening, 4);
            out.push_back({"", "", text(opening, 0), "", text(opening, 1), sqlite3_column_double(opening, 2),
                           sqlite3_column_double(opening, 3), balance});
        }
        sqlite3_reset(opening);
        while (sqlite3_step(details) == SQLITE_ROW) {
            const double debit = sqlite3_column_double(details, 3), credit = sqlite3_column_double(details, 4);
            balance += debit - credit;
            out.push_back({text(details, 0), text(details, 1), text(details, 2), text(details, 5), text(details, 6),
                           debit, credit, balance});
        }
        sqlite3_reset(details);
        rows = static_cast<long>(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    sqlite3_finalize(opening);
    sqlite3_finalize(details);
    sqlite3_close(h);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ThreeColumnLedger_HandWritten)->Unit(benchmark::kMillisecond);

void BM_LedgerByMonth(benchmark::State& state) {
    OpenFile file;
    CLedgerRow query("P0");
    for (auto _ : state) {
        CLedgerRowArray out;
        benchmark::DoNotOptimize(query.QueryLedgerByMonth(0, 0, kBank, "01", "12", out, &file.db));
    }
}
BENCHMARK(BM_LedgerByMonth)->Unit(benchmark::kMillisecond);

void QuantityLedger(benchmark::State& state, const char* code) {
    OpenFile file;
    long rows = 0;
    for (auto _ : state) {
        CQuantityLedgerRowArray out;
        rows = CLedgerRow().QueryQuantityLedger(0, 0, code, "01", "12", out, &file.db, "P0");
        benchmark::DoNotOptimize(out.GetData());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
void BM_QuantityLedger_Foreign(benchmark::State& state) { QuantityLedger(state, CLedgerBenchFile::kForeignAccount); }
BENCHMARK(BM_QuantityLedger_Foreign)->Unit(benchmark::kMillisecond);
void BM_QuantityLedger_Material(benchmark::State& state) { QuantityLedger(state, "1403-01-01"); }
BENCHMARK(BM_QuantityLedger_Material)->Unit(benchmark::kMillisecond);

void MultiColumn(benchmark::State& state, int byMonth) {
    OpenFile file;
    long rows = 0;
    INT_PTR columns = 0;
    for (auto _ : state) {
        CStringArray codes, names;
        CArray<int, int> widths;
        const int debit = LoadMultiColumnAccounts(1, kBank, codes, names, widths, &file.db);
        CMultiColumnRowArray out;
        rows = CLedgerRow().QueryOpeningByLevel(1, 0, 0, kBank, codes, debit, "01", "12", out, &file.db, byMonth);
        columns = codes.GetSize();
        benchmark::DoNotOptimize(out.GetData());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["columns"] = static_cast<double>(columns);
}
void BM_MultiColumnLedger_Lines(benchmark::State& state) { MultiColumn(state, 0); }
BENCHMARK(BM_MultiColumnLedger_Lines)->Unit(benchmark::kMillisecond);
void BM_MultiColumnLedger_Months(benchmark::State& state) { MultiColumn(state, 1); }
BENCHMARK(BM_MultiColumnLedger_Months)->Unit(benchmark::kMillisecond);

// Every account of the chart, each with its descendants' lines, over the year.
void BM_PeriodSums_AllAccounts(benchmark::State& state) {
    OpenFile file;
    CZwSubt root(1);
    CQxDataArray all;
    root.LoadSubtree(&file.db, all);
    long left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CQxDataArray accounts(all);
        state.ResumeTiming();
        CArray<double, double> sums[6];
        int kinds = 0;
        left = CLedgerRow().QueryPeriodSums(0, 0, 0, 0, "", "20240101", "20241231", "P0", &file.db, kinds, accounts,
                                            sums);
        benchmark::DoNotOptimize(sums[4].GetData());
    }
    state.counters["accounts"] = static_cast<double>(left);
}
BENCHMARK(BM_PeriodSums_AllAccounts)->Unit(benchmark::kMillisecond);

// The aggregate of the period sums for SQLite, prepared once, its rows read out.
void BM_PeriodSums_HandWritten(benchmark::State& state) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(CLedgerBenchFile::CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    vx::dao::RegisterJetDialect(h);
    sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h,
                           "SELECT sum(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
                           "sum(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),"
                           "sum(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
                           "sum(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),sum(F*MY),sum(F*NU),KNO "
                           "FROM P0 WHERE T<=?2 AND MK='4' GROUP BY KNO",
                           -1, &st, nullptr) != SQLITE_OK)
        std::abort();
    long groups = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, "20240101", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "20241231", -1, SQLITE_STATIC);
        std::vector<std::pair<std::string, double>> out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 6)), sqlite3_column_double(st, 4));
        sqlite3_reset(st);
        groups = static_cast<long>(out.size());
        benchmark::DoNotOptimize(out.data());
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_PeriodSums_HandWritten)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
