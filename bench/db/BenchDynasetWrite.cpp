// The first write while a large set is open: what it costs in time and memory
// when the set reads another table (the voucher directory read while the
// upgrade fills in the makers of the entry lines) and when it reads the table
// written (its rows must then be kept), each beside the same work written by
// hand for SQLite. The set is 1,000,000 entry lines of a generated file, read
// by five of their columns or by all of them. Memory is the growth of the
// process's own resident memory across the write, with the set still open
// (counter "growth_MB", the largest of the iterations: later ones reuse what
// the first freed), and what the layer's cursor holds (counter "held_MB").
#include "BenchFiles.h"
#include "core/db/DbFiles.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqliteDialect.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kLines = 1000000;

// The process's own resident memory in MB (RssAnon): the pages of the file that the
// engine reads through its memory map are the system's cache, not the program's memory.
double ResidentMb() {
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "RssAnon:", 8) == 0) kb = std::atof(line + 8);
        std::fclose(f);
    }
    return kb / 1024.0;
}

// The run's folder, removed with its files when the run ends, however it ends.
const std::string& Folder() { return vx::bench::RunFolder(); }

// Entry lines, and a small table of operators that a write changes.
const std::string& File() {
    static std::string path = [] {
        std::string p = Folder() + "/2024.QXD";
        CDaoDatabase db;
        if (!CreateDatabase(&db, p.c_str())) std::abort();
        db.Execute("CREATE TABLE P0(T CHAR(8),TT CHAR(2),CER CHAR(4),MRY CHAR(40),KNO CHAR(14),OPNO CHAR(3),MY DOUBLE)");
        db.Execute("CREATE INDEX P0 ON P0(TT,CER)");
        db.Execute("CREATE TABLE OPR(OPNO CHAR(3),N LONG)");
        db.Execute("INSERT INTO OPR(OPNO,N) VALUES('101',0)");
        sqlite3* h = db.RequireConnection().Handle();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO P0 VALUES(?,?,?,?,?,?,?)", -1, &st, nullptr);
        for (int i = 0; i < kLines; ++i) {
            char t[16], tt[8], cer[8], kno[16];
            const int month = 1 + i % 12;
            std::snprintf(t, sizeof t, "2024%02d%02d", month, 1 + i % 28);
            std::snprintf(tt, sizeof tt, "%02d", month);
            std::snprintf(cer, sizeof cer, "%04d", 1 + (i / 12) % 9999);
            std::snprintf(kno, sizeof kno, "%-14d", 1001 + i % 100);
            sqlite3_bind_text(st, 1, t, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, tt, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, cer, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, "summary of the entry                    ", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, kno, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, "   ", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 7, (i % 1000) * 1.25);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        return p;
    }();
    return path;
}

const char* kSet = "Select TT,CER,MRY,KNO,MY From P0";
const char* kWideSet = "Select * From P0";

// The layer: the set open inside a transaction (as a loop over the directory that fills
// in another table runs), then the first write. `inside`: the write is in that
// transaction; otherwise the set is opened outside any and the write commits alone.
void FirstWrite(benchmark::State& state, const char* write, bool inside, const char* set = kSet) {
    CDaoDatabase db;
    if (!OpenDatabase(&db, File().c_str())) std::abort();
    vx::dao::DbConnection& conn = db.RequireConnection();
    double growth = 0, held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CDaoTransaction> transaction;
        if (inside) {
            transaction = std::make_unique<CDaoTransaction>(&db);
            db.Execute("Update OPR Set N=N+1");  // the transaction holds the file
        }
        auto cursor = conn.Query(set, true);
        if (!cursor->Fetch(0)) std::abort();
        const double before = ResidentMb();
        state.ResumeTiming();
        db.Execute(write);
        state.PauseTiming();
        growth = std::max(growth, ResidentMb() - before);
        held = std::max(held, static_cast<double>(cursor->HeldBytes()) / (1024.0 * 1024.0));
        cursor.reset();
        if (transaction) transaction->Rollback();
        state.ResumeTiming();
    }
    state.counters["growth_MB"] = growth;
    state.counters["held_MB"] = held;  // what the cursor holds in memory after the write
}

void BM_FirstWrite_AnotherTable_InTransaction(benchmark::State& state) {
    FirstWrite(state, "Update OPR Set N=N+1", true);
}
BENCHMARK(BM_FirstWrite_AnotherTable_InTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same write committing alone: the set over another table goes on stepping its statement
// (it is read whole first only when another workstation committed since it opened).
void BM_FirstWrite_AnotherTable_Autocommit(benchmark::State& state) {
    FirstWrite(state, "Update OPR Set N=N+1", false);
}
BENCHMARK(BM_FirstWrite_AnotherTable_Autocommit)->Unit(benchmark::kMillisecond)->Iterations(3);

// A write of the table the set reads: the rows still to be read must be kept.
void BM_FirstWrite_TheSetsTable_InTransaction(benchmark::State& state) {
    FirstWrite(state, "Update P0 Set OPNO='101' Where TT='01' And CER='0001'", true);
}
BENCHMARK(BM_FirstWrite_TheSetsTable_InTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with every column of the lines: the rows kept are wider.
void BM_FirstWrite_TheSetsTable_InTransaction_AllColumns(benchmark::State& state) {
    FirstWrite(state, "Update P0 Set OPNO='101' Where TT='01' And CER='0001'", true, kWideSet);
}
BENCHMARK(BM_FirstWrite_TheSetsTable_InTransaction_AllColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

// A write of the set's table that commits alone.
void BM_FirstWrite_TheSetsTable_Autocommit_AllColumns(benchmark::State& state) {
    FirstWrite(state, "Update P0 Set OPNO='   ' Where TT='01' And CER='0001'", false, kWideSet);
}
BENCHMARK(BM_FirstWrite_TheSetsTable_Autocommit_AllColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

// By hand: the rest of the select copied into a temporary table of the engine before the
// write (how a program on SQLite keeps what a statement showed), then the write inside BEGIN.
void BM_FirstWrite_TheSetsTable_HandWrittenSqlite(benchmark::State& state) {
    sqlite3* h = nullptr;
    if (sqlite3_open(File().c_str(), &h) != SQLITE_OK) std::abort();
    vx::dao::RegisterJetDialect(h);  // the collation of the file's text columns
    sqlite3_exec(h, "PRAGMA temp_store=FILE; PRAGMA cache_size=-2000", nullptr, nullptr, nullptr);
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE; UPDATE OPR SET N=N+1", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT rowid,* FROM P0", -1, &st, nullptr);
        if (sqlite3_step(st) != SQLITE_ROW) std::abort();
        const double before = ResidentMb();
        state.ResumeTiming();
        if (sqlite3_exec(h, "CREATE TEMP TABLE KEPT AS SELECT * FROM P0 WHERE rowid>1", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            std::abort();
        sqlite3_finalize(st);
        if (sqlite3_exec(h, "UPDATE P0 SET OPNO='101' WHERE TT='01' AND CER='0001'", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            std::abort();
        state.PauseTiming();
        growth = std::max(growth, ResidentMb() - before);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(h);
    state.counters["growth_MB"] = growth;
}
BENCHMARK(BM_FirstWrite_TheSetsTable_HandWrittenSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// By hand: the select stepped once, then the write on the same connection inside BEGIN.
void BM_FirstWrite_AnotherTable_HandWrittenSqlite(benchmark::State& state) {
    sqlite3* h = nullptr;
    if (sqlite3_open(File().c_str(), &h) != SQLITE_OK) std::abort();
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE; UPDATE OPR SET N=N+1", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT TT,CER,MRY,KNO,MY FROM P0", -1, &st, nullptr);
        if (sqlite3_step(st) != SQLITE_ROW) std::abort();
        const double before = ResidentMb();
        state.ResumeTiming();
        sqlite3_exec(h, "UPDATE OPR SET N=N+1", nullptr, nullptr, nullptr);
        state.PauseTiming();
        growth = std::max(growth, ResidentMb() - before);
        sqlite3_finalize(st);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(h);
    state.counters["growth_MB"] = growth;
}
BENCHMARK(BM_FirstWrite_AnotherTable_HandWrittenSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
