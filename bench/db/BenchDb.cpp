// Database layer figures: a ledger query through QX_Dbset against the same query
// written by hand for SQLite, bulk inserts through Execute, and opening a file.
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DbConnection.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kRows = 1000000;
constexpr int kTopCodes = 100;
constexpr int kChildren = 10;

std::string Folder() {
    static std::string folder = [] {
        std::string t = (std::filesystem::temp_directory_path() / "vexlor-bench-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        return t;
    }();
    return folder;
}

std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

std::string CodeOf(int i) {
    int top = 1001 + i % kTopCodes;
    int child = (i / kTopCodes) % (kChildren + 1);
    char buf[32];
    if (child == 0) std::snprintf(buf, sizeof buf, "%d", top);
    else std::snprintf(buf, sizeof buf, "%d-%02d", top, child);
    return buf;
}

const char* kCreateP0 =
    "CREATE TABLE P0(T CHAR(8),TT CHAR(2),CER CHAR(4),RN LONG,DZ CHAR(4),MRY CHAR(40),KNO CHAR(14),OPNO CHAR(3),"
    "F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),LY CHAR(1),bz CHAR(1))";

// The ledger's entry table with a million lines, in a file of the program and in a plain SQLite file.
struct LedgerFiles {
    std::string vexlor = Folder() + "/2024.QXD";
    std::string plain = Folder() + "/plain.sqlite";
    LedgerFiles() {
        {
            CDaoDatabase db;
            if (!CreateDatabase(&db, vexlor.c_str())) std::abort();
            db.Execute(kCreateP0);
            db.Execute("CREATE INDEX P0 ON P0(TT,CER)");
            db.Execute("CREATE INDEX P01 ON P0(KNO,T)");
            db.Execute("CREATE INDEX P02 ON P0(KNO,TT)");
            Fill(db.RequireConnection().Handle(), true);
        }
        sqlite3* raw = nullptr;
        sqlite3_open(plain.c_str(), &raw);
        sqlite3_exec(raw,
                     "PRAGMA journal_mode=WAL; CREATE TABLE P0(T TEXT,TT TEXT,CER TEXT,RN INTEGER,DZ TEXT,MRY TEXT,"
                     "KNO TEXT,OPNO TEXT,F INTEGER,MY REAL,NU REAL,MK TEXT,LY TEXT,bz TEXT);"
                     "CREATE INDEX P0_TT ON P0(TT,CER); CREATE INDEX P01 ON P0(KNO,T); CREATE INDEX P02 ON P0(KNO,TT);",
                     nullptr, nullptr, nullptr);
        Fill(raw, false);
        sqlite3_close(raw);
    }
    static void Fill(sqlite3* db, bool padded) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO P0 VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            int month = 1 + i % 12;
            char t[16], tt[8], cer[8];
            std::snprintf(t, sizeof t, "2024%02d%02d", month, 1 + i % 28);
            std::snprintf(tt, sizeof tt, "%02d", month);
            std::snprintf(cer, sizeof cer, "%04d", 1 + (i / 12) % 9999);
            std::string texts[] = {t, tt, cer, "", "summary of the entry", CodeOf(i), "101", "4", "0", "0"};
            const size_t widths[] = {8, 2, 4, 4, 40, 14, 3, 1, 1, 1};
            const int columns[] = {1, 2, 3, 5, 6, 7, 8, 12, 13, 14};
            for (int c = 0; c < 10; ++c) {
                std::string v = padded ? Pad(texts[c], widths[c]) : texts[c];
                sqlite3_bind_text(st, columns[c], v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_int(st, 4, i % 20);
            sqlite3_bind_int(st, 9, i % 2 ? 1 : -1);
            sqlite3_bind_double(st, 10, (i % 1000) * 1.25);
            sqlite3_bind_double(st, 11, 0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

LedgerFiles& Files() {
    static LedgerFiles files;
    return files;
}

void BM_SubtreeSum_QxDbset(benchmark::State& state) {
    CDaoDatabase db;
    if (!OpenDatabase(&db, Files().vexlor.c_str())) std::abort();
    int k = 0;
    double total = 0;
    for (auto _ : state) {
        char sql[160];
        int code = 1001 + (k++ % kTopCodes);
        std::snprintf(sql, sizeof sql, "Select Sum(F*MY) From P0 Where KNO='%d' Or KNO Like '%d-*'", code, code);
        total += QueryDouble(&db, sql);
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SubtreeSum_QxDbset)->Unit(benchmark::kMillisecond);

void BM_SubtreeSum_HandWrittenSqlite(benchmark::State& state) {
    Files();
    sqlite3* db = nullptr;
    sqlite3_open_v2(Files().plain.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    int k = 0;
    double total = 0;
    for (auto _ : state) {
        char sql[200];
        int code = 1001 + (k++ % kTopCodes);
        std::snprintf(sql, sizeof sql, "SELECT sum(F*MY) FROM P0 WHERE KNO='%d' OR (KNO>='%d-' AND KNO<'%d.')", code,
                      code, code);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(total);
    sqlite3_close(db);
}
BENCHMARK(BM_SubtreeSum_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

void BM_Insert100kInOneTransaction(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string path = Folder() + "/insert" + std::to_string(round++) + ".QXD";
        CDaoDatabase db;
        if (!CreateDatabase(&db, path.c_str())) std::abort();
        db.Execute(kCreateP0);
        db.Execute("CREATE INDEX P01 ON P0(KNO,T)");
        state.ResumeTiming();
        db.m_pWorkspace->BeginTrans();
        for (int i = 0; i < 100000; ++i) {
            char sql[400];
            std::snprintf(sql, sizeof sql,
                          "Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('202401%02d','01','%04d',"
                          "'4',%d,'','summary','%s','101','0','0',%d,%.2lf,%.4lf)",
                          1 + i % 28, 1 + i % 9999, i % 20, CodeOf(i).c_str(), i % 2 ? 1 : -1, (i % 1000) * 1.25, 0.0);
            db.Execute(sql, dbFailOnError);
        }
        db.m_pWorkspace->CommitTrans();
        state.PauseTiming();
        db.Close();
        DaoDeleteDatabaseFile(path.c_str());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Insert100kInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows through one statement prepared by hand on a plain SQLite file: the floor for the above.
void BM_Insert100kInOneTransaction_HandWrittenSqlite(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string path = Folder() + "/plain-insert" + std::to_string(round++) + ".sqlite";
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE P0(T TEXT,TT TEXT,CER TEXT,"
                     "RN INTEGER,DZ TEXT,MRY TEXT,KNO TEXT,OPNO TEXT,F INTEGER,MY REAL,NU REAL,MK TEXT,LY TEXT,bz TEXT);"
                     "CREATE INDEX P01 ON P0(KNO,T);",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) "
                               "VALUES(?,'01',?,'4',?,'','summary',?,'101','0','0',?,?,?)", -1, &st, nullptr);
        for (int i = 0; i < 100000; ++i) {
            char t[16], cer[8];
            std::snprintf(t, sizeof t, "202401%02d", 1 + i % 28);
            std::snprintf(cer, sizeof cer, "%04d", 1 + i % 9999);
            std::string kno = CodeOf(i);
            sqlite3_bind_text(st, 1, t, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, cer, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, i % 20);
            sqlite3_bind_text(st, 4, kno.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 5, i % 2 ? 1 : -1);
            sqlite3_bind_double(st, 6, (i % 1000) * 1.25);
            sqlite3_bind_double(st, 7, 0.0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Insert100kInOneTransaction_HandWrittenSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenDatabase(benchmark::State& state) {
    for (auto _ : state) {
        CDaoDatabase db;
        if (!OpenDatabase(&db, Files().vexlor.c_str())) std::abort();
        benchmark::DoNotOptimize(db.IsOpen());
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
