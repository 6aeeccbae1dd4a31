// The ledger query engine on the year file of 1,000,000 voucher lines and
// 2,000 accounts (LedgerBenchFile.h): the three-column ledger of the bank
// account 1002 over months 01..12 (its twelve sub-accounts hold about 20,000
// lines) beside the same two statements written by hand for SQLite, the
// quantity ledger of its foreign-currency sub-account and of a material, the
// 12-column multi-column book of 1002 by line and by month, the period sums
// of every account over the year beside their aggregate by hand, and the
// monthly ledger. Reads only: every bench opens the cached file itself.
//
// Two figures of each: "_First" is the first call of a session, on a
// connection opened for it (the open untimed; the file is in the system's
// cache after the first iteration, but every new connection maps it afresh
// and so touches its pages again); the plain name is a warm call, on a
// connection that has made the call once, untimed, before. A first call's
// "faults" counter is its page faults: the pages of the file it touches
// through the map and the fresh memory it fills. Only the first iteration of
// a process is a true first call of a session (run with
// --benchmark_min_time=0.000001 for it alone); later iterations find memory
// the process already holds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdlib>
#include <functional>
#include <memory>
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
    OpenFile() {
        CLedgerBenchFile::DeclareUse(db);
        db.Open(CLedgerBenchFile::CachedPath().c_str());
    }
    ~OpenFile() { db.Close(); }
    CDaoDatabase db;
};

// Runs one call of a session per iteration: on a connection made for it
// (`first`, the making untimed), or warm on one connection after an untimed
// first call. `Session` opens its connection when constructed; `call` answers
// the rows it read.
// The page faults of the process so far (a first call's cost is mostly these).
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

template <class Session>
void Measure(benchmark::State& state, bool first, const std::function<long(Session&)>& call) {
    long rows = 0;
    if (first) {
        long faults = 0;
        for (auto _ : state) {
            state.PauseTiming();
            auto session = std::make_unique<Session>();
            const long before = PageFaults();
            state.ResumeTiming();
            rows = call(*session);
            state.PauseTiming();
            faults += PageFaults() - before;
            session.reset();
            state.ResumeTiming();
        }
        state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    } else {
        Session session;
        rows = call(session);
        for (auto _ : state) rows = call(session);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

long ThreeColumn(OpenFile& file) {
    CLedgerRowArray out;
    const long rows = CLedgerRow("P0").QueryThreeColumnLedger(0, 0, kBank, "01", "12", out, &file.db);
    benchmark::DoNotOptimize(out.GetData());
    return rows;
}
void BM_ThreeColumnLedger_First(benchmark::State& state) { Measure<OpenFile>(state, true, ThreeColumn); }
BENCHMARK(BM_ThreeColumnLedger_First)->Unit(benchmark::kMillisecond);
void BM_ThreeColumnLedger(benchmark::State& state) { Measure<OpenFile>(state, false, ThreeColumn); }
BENCHMARK(BM_ThreeColumnLedger)->Unit(benchmark::kMillisecond);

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
    // The statement prepared at its first use on this connection.
    sqlite3_stmt* Prepared(size_t n, const std::string& sql) {
        if (statements.size() <= n) statements.resize(n + 1, nullptr);
        if (!statements[n] && sqlite3_prepare_v2(h, sql.c_str(), -1, &statements[n], nullptr) != SQLITE_OK) std::abort();
        return statements[n];
    }
    sqlite3* h = nullptr;
    std::vector<sqlite3_stmt*> statements;
};

std::string Text(sqlite3_stmt* st, int c) {
    const unsigned char* p = sqlite3_column_text(st, c);
    return std::string(p ? reinterpret_cast<const char*>(p) : "");
}

// The opening aggregate and the ordered detail statement of the three-column
// ledger for SQLite, with the rows copied out as the engine does.
long ThreeColumnByHand(HandFile& file) {
    // The code's range declared selective, or the planner reads the year through the month index.
    const char* accounts = "(KNO=?1 OR (likelihood(KNO>=?2,0.001) AND likelihood(KNO<?3,0.001)))";
    sqlite3_stmt* opening = file.Prepared(
        0, std::string("SELECT max(rtrim(MRY)),max(OPNO),sum(CASE WHEN F>0 AND CER<>'' THEN MY ELSE 0 END),"
                       "sum(CASE WHEN F<0 AND CER<>'' THEN MY ELSE 0 END),sum(F*MY),count(*) FROM P0 WHERE ") +
               accounts + " AND (TT<?4 OR CER='' OR CER IS NULL) AND MK='4'");
    sqlite3_stmt* details =
        file.Prepared(1, std::string("SELECT T,trim(CER),MRY||char(9)||CER,0.5*(1+F)*MY,0.5*(1-F)*MY,TT,OPNO "
                                     "FROM P0 WHERE ") +
                             accounts + " AND CER<>'' AND TT>=?4 AND TT<=?5 AND MK='4' ORDER BY T,CER,RN");
    struct Row {
        std::string t, cer, summary, tt, opno;
        double debit, credit, balance;
    };
    const std::string own = kBank, lo = own + "-", hi = own + ".";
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
        out.push_back({"", "", Text(opening, 0), "", Text(opening, 1), sqlite3_column_double(opening, 2),
                       sqlite3_column_double(opening, 3), balance});
    }
    sqlite3_reset(opening);
    while (sqlite3_step(details) == SQLITE_ROW) {
        const double debit = sqlite3_column_double(details, 3), credit = sqlite3_column_double(details, 4);
        balance += debit - credit;
        out.push_back({Text(details, 0), Text(details, 1), Text(details, 2), Text(details, 5), Text(details, 6), debit,
                       credit, balance});
    }
    sqlite3_reset(details);
    benchmark::DoNotOptimize(out.data());
    return static_cast<long>(out.size());
}
void BM_ThreeColumnLedger_HandWritten_First(benchmark::State& state) {
    Measure<HandFile>(state, true, ThreeColumnByHand);
}
BENCHMARK(BM_ThreeColumnLedger_HandWritten_First)->Unit(benchmark::kMillisecond);
void BM_ThreeColumnLedger_HandWritten(benchmark::State& state) { Measure<HandFile>(state, false, ThreeColumnByHand); }
BENCHMARK(BM_ThreeColumnLedger_HandWritten)->Unit(benchmark::kMillisecond);

void BM_LedgerByMonth(benchmark::State& state) {
    Measure<OpenFile>(state, false, [](OpenFile& file) {
        CLedgerRowArray out;
        return static_cast<long>(CLedgerRow("P0").QueryLedgerByMonth(0, 0, kBank, "01", "12", out, &file.db));
    });
}
BENCHMARK(BM_LedgerByMonth)->Unit(benchmark::kMillisecond);

void QuantityLedger(benchmark::State& state, const char* code) {
    Measure<OpenFile>(state, false, [code](OpenFile& file) {
        CQuantityLedgerRowArray out;
        const long rows = CLedgerRow().QueryQuantityLedger(0, 0, code, "01", "12", out, &file.db, "P0");
        benchmark::DoNotOptimize(out.GetData());
        return rows;
    });
}
void BM_QuantityLedger_Foreign(benchmark::State& state) { QuantityLedger(state, CLedgerBenchFile::kForeignAccount); }
BENCHMARK(BM_QuantityLedger_Foreign)->Unit(benchmark::kMillisecond);
void BM_QuantityLedger_Material(benchmark::State& state) { QuantityLedger(state, "1403-01-01"); }
BENCHMARK(BM_QuantityLedger_Material)->Unit(benchmark::kMillisecond);

void MultiColumn(benchmark::State& state, int byMonth) {
    INT_PTR columns = 0;
    Measure<OpenFile>(state, false, [&](OpenFile& file) {
        CStringArray codes, names;
        CArray<int, int> widths;
        const int debit = LoadMultiColumnAccounts(1, kBank, codes, names, widths, &file.db);
        CMultiColumnRowArray out;
        const long rows = CLedgerRow().QueryOpeningByLevel(1, 0, 0, kBank, codes, debit, "01", "12", out, &file.db,
                                                           byMonth);
        columns = codes.GetSize();
        benchmark::DoNotOptimize(out.GetData());
        return rows;
    });
    state.counters["columns"] = static_cast<double>(columns);
}
void BM_MultiColumnLedger_Lines(benchmark::State& state) { MultiColumn(state, 0); }
BENCHMARK(BM_MultiColumnLedger_Lines)->Unit(benchmark::kMillisecond);
void BM_MultiColumnLedger_Months(benchmark::State& state) { MultiColumn(state, 1); }
BENCHMARK(BM_MultiColumnLedger_Months)->Unit(benchmark::kMillisecond);

// Every account of the chart, each with its descendants' lines, over the year.
long PeriodSums(OpenFile& file) {
    static const CQxDataArray all = [&] {
        CZwSubt root(1);
        CQxDataArray accounts;
        root.LoadSubtree(&file.db, accounts);
        return accounts;
    }();
    CQxDataArray accounts(all);
    CArray<double, double> sums[6];
    int kinds = 0;
    const long left =
        CLedgerRow().QueryPeriodSums(0, 0, 0, 0, "", "20240101", "20241231", "P0", &file.db, kinds, accounts, sums);
    benchmark::DoNotOptimize(sums[4].GetData());
    return left;
}
void BM_PeriodSums_AllAccounts_First(benchmark::State& state) { Measure<OpenFile>(state, true, PeriodSums); }
BENCHMARK(BM_PeriodSums_AllAccounts_First)->Unit(benchmark::kMillisecond);
void BM_PeriodSums_AllAccounts(benchmark::State& state) { Measure<OpenFile>(state, false, PeriodSums); }
BENCHMARK(BM_PeriodSums_AllAccounts)->Unit(benchmark::kMillisecond);

// The aggregate of the period sums for SQLite, its rows read out.
long PeriodSumsByHand(HandFile& file) {
    sqlite3_stmt* st = file.Prepared(0,
                                     "SELECT sum(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
                                     "sum(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),"
                                     "sum(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
                                     "sum(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),sum(F*MY),sum(F*NU),KNO "
                                     "FROM P0 WHERE T<=?2 AND MK='4' GROUP BY KNO");
    sqlite3_bind_text(st, 1, "20240101", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "20241231", -1, SQLITE_STATIC);
    std::vector<std::pair<std::string, double>> out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 6)), sqlite3_column_double(st, 4));
    sqlite3_reset(st);
    benchmark::DoNotOptimize(out.data());
    return static_cast<long>(out.size());
}
void BM_PeriodSums_HandWritten_First(benchmark::State& state) { Measure<HandFile>(state, true, PeriodSumsByHand); }
BENCHMARK(BM_PeriodSums_HandWritten_First)->Unit(benchmark::kMillisecond);
void BM_PeriodSums_HandWritten(benchmark::State& state) { Measure<HandFile>(state, false, PeriodSumsByHand); }
BENCHMARK(BM_PeriodSums_HandWritten)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
