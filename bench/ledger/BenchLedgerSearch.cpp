// The ledger record search on the year file of 1,000,000 voucher lines and
// 2,000 accounts (LedgerBenchFile.h): a summary text over the whole year, as
// the search document runs it after OK in its conditions dialog: the checks
// with their count, then the search with the names and the total line. One
// text is held by about one line in six ("管理费"), the other by none
// ("招待费", where the count ends the search). Reads only.
#include <benchmark/benchmark.h>

#include "LedgerBenchFile.h"
#include "ledger/books/LedgerSearchConditions.h"
#include "ledger/books/LedgerSearchRow.h"
#include "platform/dao/DaoDatabase.h"

namespace {

void SearchBySummary(benchmark::State& state, const char* text) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    long found = 0;
    for (auto _ : state) {
        CLedgerSearchConditions conditions(1);
        conditions.m_strSummary = text;
        CLedgerSearchConditions::Field field = CLedgerSearchConditions::kNoField;
        CLedgerSearchRowArray rows;
        if (conditions.Check(&db, field).IsEmpty())
            CLedgerSearchRow::Query(conditions.BuildSearchSql(), rows, &db, conditions.AccountTable());
        found = static_cast<long>(rows.GetSize());
        benchmark::DoNotOptimize(rows.GetData());
    }
    state.counters["rows"] = static_cast<double>(found);
    db.Close();
}

void BM_SearchBySummary_Found(benchmark::State& state) { SearchBySummary(state, "管理费"); }
BENCHMARK(BM_SearchBySummary_Found)->Unit(benchmark::kMillisecond);

void BM_SearchBySummary_None(benchmark::State& state) { SearchBySummary(state, "招待费"); }
BENCHMARK(BM_SearchBySummary_None)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
