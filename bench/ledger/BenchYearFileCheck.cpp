// The engine's check of the year file of 1,000,000 voucher lines
// (LedgerBenchFile.h): the quick check that the log-in would run, and the
// full integrity check that a backup, a restore, a carry-forward and a
// compaction run, each through the database layer (open and check, as the
// log-in does it) beside the same pragma run by hand on a connection of
// SQLite's own. The first call of the process (pages not yet mapped) is
// measured apart from the warm calls.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "LedgerBenchFile.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"

namespace {

// Opens the file through the layer and checks it.
void CheckThroughTheLayer(bool quick) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    const CString found = db.CheckIntegrity(quick ? TRUE : FALSE);
    if (!found.IsEmpty()) std::abort();
    db.Close();
}

void CheckByHand(bool quick) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(CLedgerBenchFile::CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    vx::dao::RegisterJetDialect(h);
    sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        std::abort();
    if (sqlite3_step(st) != SQLITE_ROW || std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != "ok")
        std::abort();
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// The first run in the process: one iteration.
void BM_QuickCheckAtLogIn_First(benchmark::State& state) {
    CLedgerBenchFile::CachedPath();
    for (auto _ : state) CheckThroughTheLayer(true);
}
BENCHMARK(BM_QuickCheckAtLogIn_First)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_QuickCheckAtLogIn(benchmark::State& state) {
    for (auto _ : state) CheckThroughTheLayer(true);
}
BENCHMARK(BM_QuickCheckAtLogIn)->Unit(benchmark::kMillisecond);

void BM_QuickCheck_HandWritten(benchmark::State& state) {
    for (auto _ : state) CheckByHand(true);
}
BENCHMARK(BM_QuickCheck_HandWritten)->Unit(benchmark::kMillisecond);

void BM_IntegrityCheck(benchmark::State& state) {
    for (auto _ : state) CheckThroughTheLayer(false);
}
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond);

void BM_IntegrityCheck_HandWritten(benchmark::State& state) {
    for (auto _ : state) CheckByHand(false);
}
BENCHMARK(BM_IntegrityCheck_HandWritten)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
