// Database layer figures, each beside the same work written by hand for SQLite
// in the same run: a 10-row recordset opened 10,000 times against one statement
// prepared once, an account book over 1,000,000 lines read through the dynaset
// (also one drained half way by a write), subtree sums, bulk inserts through
// Execute, and opening a file. For instruction counts run one pair under
// callgrind, e.g.
//   valgrind --tool=callgrind --toggle-collect='*BM_TenRows*' bench_db --benchmark_filter=TenRows
#include "BenchFiles.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DbConnection.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kRows = 1000000;
// 100 top codes, each alone and with 10 children, give 1,100 distinct codes. The generated lines
// run through them in turn and start again every 1,100 rows.
constexpr int kTopCodes = 100;
constexpr int kChildren = 10;

const std::string& Folder() { return vx::bench::RunFolder(); }

// Fills with blanks up to n bytes, but also cuts a longer string, so a caller must pass the full
// width of the column.
std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// The top code changes with every i and the child number after every 100. So 0 gives "1001", 100
// gives "1001-01", 1099 gives "1100-10", and 1100 is back at "1001". Child 0 stands for the top
// code itself, written without a suffix.
std::string CodeOf(int i) {
    int top = 1001 + i % kTopCodes;
    int child = (i / kTopCodes) % (kChildren + 1);
    char buf[32];
    if (child == 0) std::snprintf(buf, sizeof buf, "%d", top);
    else std::snprintf(buf, sizeof buf, "%d-%02d", top, child);
    return buf;
}

// Fill inserts by position, without a column list, so the order of these columns is tied to the
// parameter numbers there and to the CREATE TABLE of the plain file.
const char* kCreateP0 =
    "CREATE TABLE P0(T CHAR(8),TT CHAR(2),CER CHAR(4),RN LONG,DZ CHAR(4),MRY CHAR(40),KNO CHAR(14),OPNO CHAR(3),"
    "F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),LY CHAR(1),bz CHAR(1))";

// Writes through the raw SQLite handle for both files, so the lines are the same apart from the
// padding. With padded set, the texts are filled to their CHAR widths here, because these inserts
// do not pass through the layer's Execute.
void Fill(sqlite3* db, bool padded) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO P0 VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    // Row 13, for example, gets T "20240214", TT "02", CER "0002", RN 13, KNO "1014", F 1 and MY
    // 16.25. Twelve consecutive rows share one CER, one in each month.
    for (int i = 0; i < kRows; ++i) {
        int month = 1 + i % 12;
        char t[16], tt[8], cer[8];
        std::snprintf(t, sizeof t, "2024%02d%02d", month, 1 + i % 28);
        std::snprintf(tt, sizeof tt, "%02d", month);
        std::snprintf(cer, sizeof cer, "%04d", 1 + (i / 12) % 9999);
        std::string texts[] = {t, tt, cer, "", "summary of the entry", CodeOf(i), "101", "4", "0", "0"};
        const size_t widths[] = {8, 2, 4, 4, 40, 14, 3, 1, 1, 1};
        // Parameter numbers of the ten texts, in step with texts and widths. The gaps 4, 9, 10 and
        // 11 are RN, F, MY and NU, bound as numbers below.
        const int columns[] = {1, 2, 3, 5, 6, 7, 8, 12, 13, 14};
        for (int c = 0; c < 10; ++c) {
            std::string v = padded ? Pad(texts[c], widths[c]) : texts[c];
            // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because v is gone
            // before the statement is stepped.
            sqlite3_bind_text(st, columns[c], v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(st, 4, i % 20);
        sqlite3_bind_int(st, 9, i % 2 ? 1 : -1);
        sqlite3_bind_double(st, 10, (i % 1000) * 1.25);
        sqlite3_bind_double(st, 11, 0);
        sqlite3_step(st);
        // A stepped statement must be reset before its parameters can be bound again for the next
        // row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The ledger's entry table with a million lines, in a file of the program and in a plain SQLite file.
struct LedgerFiles {
    // Both paths are member initialisers, so they are set before the constructor body uses them.
    std::string vexlor = Folder() + "/2024.QXD";
    std::string plain = Folder() + "/plain.sqlite";
    LedgerFiles() {
        {
            // The inner block ends the database object before work on the plain file begins.
            CDaoDatabase db;
            if (!CreateDatabase(&db, vexlor.c_str())) std::abort();
            db.Execute(kCreateP0);
            db.Execute("CREATE INDEX P0 ON P0(TT,CER)");
            db.Execute("CREATE INDEX P01 ON P0(KNO,T)");
            db.Execute("CREATE INDEX P02 ON P0(KNO,TT)");
            // The indexes already exist at this point, so they are kept up row by row while the
            // table fills. The plain file is filled in the same way.
            Fill(db.RequireConnection().Handle(), true);
            db.Execute("CREATE TABLE SUBT(KNO CHAR(14),NA CHAR(50),CLAS LONG)");
            db.Execute("CREATE INDEX SUBT1 ON SUBT(CLAS,KNO)");
        }
        sqlite3* raw = nullptr;
        sqlite3_open(plain.c_str(), &raw);
        // Carries indexes on the same columns as the program's file, so that both sides of a pair
        // have the same access paths to choose from.
        sqlite3_exec(raw,
                     "PRAGMA journal_mode=WAL; CREATE TABLE P0(T TEXT,TT TEXT,CER TEXT,RN INTEGER,DZ TEXT,MRY TEXT,"
                     "KNO TEXT,OPNO TEXT,F INTEGER,MY REAL,NU REAL,MK TEXT,LY TEXT,bz TEXT);"
                     "CREATE INDEX P0_TT ON P0(TT,CER); CREATE INDEX P01 ON P0(KNO,T); CREATE INDEX P02 ON P0(KNO,TT);",
                     nullptr, nullptr, nullptr);
        Fill(raw, false);
        sqlite3_close(raw);
    }
};

// The first call writes a million lines into each of the two files; later calls return the same
// object. A run filtered to benchmarks that use only the chart does not pay for this.
LedgerFiles& Files() {
    static LedgerFiles files;
    return files;
}

// A chart of accounts alone, in a file of the program and in a plain SQLite file
// (small, so that the pair runs quickly under callgrind).
struct ChartFiles {
    std::string vexlor = Folder() + "/chart.QXD";
    std::string plain = Folder() + "/chart.sqlite";
    ChartFiles() {
        {
            CDaoDatabase db;
            if (!CreateDatabase(&db, vexlor.c_str())) std::abort();
            db.Execute("CREATE TABLE SUBT(KNO CHAR(14),NA CHAR(50),CLAS LONG)");
            db.Execute("CREATE INDEX SUBT1 ON SUBT(CLAS,KNO)");
            FillChart(db.RequireConnection().Handle(), true);
        }
        sqlite3* raw = nullptr;
        sqlite3_open(plain.c_str(), &raw);
        sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE SUBT(KNO TEXT,NA TEXT,CLAS INTEGER); "
                          "CREATE INDEX SUBT1 ON SUBT(CLAS,KNO);",
                     nullptr, nullptr, nullptr);
        FillChart(raw, false);
        sqlite3_close(raw);
    }
    // 1,000 accounts, ten in each of the classes 0..99.
    static void FillChart(sqlite3* db, bool padded) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO SUBT(KNO,NA,CLAS) VALUES(?,?,?)", -1, &st, nullptr);
        // Account numbers run from 1001 to 2000 and the class is i % 100. Class 7, for example,
        // holds 1008, 1108 and so on up to 1908. The row checks of the ten-row benchmarks rely on
        // exactly ten accounts in each class.
        for (int i = 0; i < 1000; ++i) {
            std::string kno = std::to_string(1001 + i), na = "account " + std::to_string(i);
            // 14 and 50 are the CHAR widths of KNO and NA in the program's file and must follow
            // them if they change.
            if (padded) {
                kno = Pad(kno, 14);
                na = Pad(na, 50);
            }
            sqlite3_bind_text(st, 1, kno.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, na.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, i % 100);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// Separate from Files() so that the ten-row pair needs only this small chart.
ChartFiles& Chart() {
    static ChartFiles files;
    return files;
}

// Each pass takes the next of the 100 top codes, so the statement text changes from pass to pass.
// For 1001 the sum covers the account itself and, through Like '1001-*', its children 1001-01 to
// 1001-10.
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
    // Keeps the compiler from dropping the sums as unused work.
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
        // Expresses the prefix search as a range. '.' directly follows '-' in ASCII, so everything
        // from '1001-' up to but not including '1001.' begins with '1001-'.
        std::snprintf(sql, sizeof sql, "SELECT sum(F*MY) FROM P0 WHERE KNO='%d' OR (KNO>='%d-' AND KNO<'%d.')", code,
                      code, code);
        // Prepared and finalized inside the loop, because the code is written into the text here
        // as it is in the benchmark above.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        // An aggregate without GROUP BY returns one row even when nothing matches; its NULL sum is
        // then read as 0.
        if (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(total);
    sqlite3_close(db);
}
BENCHMARK(BM_SubtreeSum_HandWrittenSqlite)->Unit(benchmark::kMillisecond);

// ---- a 10-row recordset opened 10,000 times

void BM_TenRows_Recordset(benchmark::State& state) {
    CDaoDatabase db;
    if (!OpenDatabase(&db, Chart().vexlor.c_str())) std::abort();
    // The counts are those of the long, double and text columns. Each name set below ties a slot
    // to a column of the select: m_TextName[0] is KNO, so m_Text[0] holds the account number of
    // the current row.
    QX_Dbset rs(1, 0, 2, &db);
    rs.m_LongName[0] = "CLAS";
    rs.m_TextName[0] = "KNO";
    rs.m_TextName[1] = "NA";
    int k = 0;
    long rows = 0;
    for (auto _ : state) {
        char sql[120];
        std::snprintf(sql, sizeof sql, "Select CLAS,KNO,NA From SUBT Where CLAS=%d Order By KNO", k++ % 100);
        // The set is opened with new text on every pass and closed before the next, while the
        // object and its column names are kept. Opening, reading and closing are thus all timed.
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        for (; !rs.IsEOF(); rs.MoveNext()) rows += rs.m_Text[0].GetLength() > 0;
        rs.Close();
    }
    // Only rows with a non-empty KNO were counted, so this fails both when rows are missing and
    // when the text did not arrive.
    if (rows != static_cast<long>(state.iterations()) * 10) state.SkipWithError("wrong row count");
}
// The fixed count is the same for both halves of the pair, so that totals such as instruction
// counts can be compared directly.
BENCHMARK(BM_TenRows_Recordset)->Iterations(10000);

void BM_TenRows_HandWrittenPreparedOnce(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Chart().plain.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    // Prepared once outside the loop with the class as a parameter. A pass therefore costs only
    // the bind, the steps and the reset, which makes this the low mark for the recordset above.
    sqlite3_prepare_v2(db, "SELECT CLAS,KNO,NA FROM SUBT WHERE CLAS=? ORDER BY KNO", -1, &st, nullptr);
    int k = 0;
    long rows = 0;
    std::string kno, na;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, k++ % 100);
        while (sqlite3_step(st) == SQLITE_ROW) {
            long clas = sqlite3_column_int(st, 0);
            // The pointer from sqlite3_column_text is valid only until the next step or reset, so
            // the text is copied. The strings live outside the loop and can reuse their storage.
            kno.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            na.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            // The term 0 * clas uses the number that was read without changing the count.
            rows += !kno.empty() + 0 * clas;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (rows != static_cast<long>(state.iterations()) * 10) state.SkipWithError("wrong row count");
}
BENCHMARK(BM_TenRows_HandWrittenPreparedOnce)->Iterations(10000);

// ---- an account book over 1,000,000 lines: one account's children over four months

constexpr const char* kBook =
    "Select T,CER,RN,KNO,MRY,F,MY From P0 Where KNO Like '%d-*' And T Between '20240301' And '20240630' "
    "Order By T,CER,RN";

// Reads one account's children and returns the number of lines with a date. With this data each of
// the 100 codes gives 3,030: its lines fall in three months of the year, of which exactly one lies
// between March and June. The set is closed on return, so the same rs can be opened for the next
// code.
long ReadBook(QX_Dbset& rs, int code, bool writeHalfWay, CDaoDatabase* db) {
    char sql[220];
    std::snprintf(sql, sizeof sql, kBook, code);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    long rows = 0;
    // With writeHalfWay the update runs once, when 500 lines have been counted and most of the
    // 3,030 are still to come. CodeOf does not produce the KNO '-', so no line is changed and the
    // cost is that of the write itself and of what it does to the open set.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // A write of a table the set reads drains it.
        if (writeHalfWay && rows == 500) db->Execute("Update P0 Set MRY=MRY Where KNO='-'");
        rows += rs.m_Text[0].GetLength() > 0;
    }
    rs.Close();
    return rows;
}

// Completes a set that was constructed with no columns and no database. The counts 2, 1 and 4 come
// first, since the slots named below lie within them. Callers declare db before rs, so that the
// set is destroyed before the database it points to.
void OpenBook(CDaoDatabase& db, QX_Dbset& rs) {
    if (!OpenDatabase(&db, Files().vexlor.c_str())) std::abort();
    rs.SetColumnCounts(2, 1, 4, &db);
    rs.m_LongName[0] = "RN";
    rs.m_LongName[1] = "F";
    rs.m_DoubleName[0] = "MY";
    rs.m_TextName[0] = "T";
    rs.m_TextName[1] = "CER";
    rs.m_TextName[2] = "KNO";
    rs.m_TextName[3] = "MRY";
}

void BM_AccountBook_Recordset(benchmark::State& state) {
    CDaoDatabase db;
    QX_Dbset rs(0, 0, 0, nullptr);
    OpenBook(db, rs);
    int k = 0;
    long rows = 0;
    for (auto _ : state) rows += ReadBook(rs, 1001 + k++ % kTopCodes, false, &db);
    // The average lines per pass, a plain figure by which the three account book benchmarks can be
    // checked against each other.
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AccountBook_Recordset)->Unit(benchmark::kMillisecond);

// Differs from the benchmark above only in the write during each reading, so the gap between the
// two times is the price of that write and of draining the set.
void BM_AccountBook_RecordsetDrainedByAWrite(benchmark::State& state) {
    CDaoDatabase db;
    QX_Dbset rs(0, 0, 0, nullptr);
    OpenBook(db, rs);
    int k = 0;
    long rows = 0;
    for (auto _ : state) rows += ReadBook(rs, 1001 + k++ % kTopCodes, true, &db);
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AccountBook_RecordsetDrainedByAWrite)->Unit(benchmark::kMillisecond);

void BM_AccountBook_HandWritten(benchmark::State& state) {
    Files();
    sqlite3* db = nullptr;
    sqlite3_open_v2(Files().plain.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    // Two bounds stand in for the Like of kBook, and the seven columns and the order are the same.
    sqlite3_prepare_v2(db,
                       "SELECT T,CER,RN,KNO,MRY,F,MY FROM P0 WHERE KNO>=? AND KNO<? AND T BETWEEN '20240301' AND "
                       "'20240630' ORDER BY T,CER,RN",
                       -1, &st, nullptr);
    int k = 0;
    long rows = 0;
    std::string t, cer, kno, mry;
    for (auto _ : state) {
        int code = 1001 + k++ % kTopCodes;
        // For 1001 the bounds are "1001-" and "1001.", the same prefix range as in the subtree
        // sum.
        std::string lo = std::to_string(code) + "-", hi = std::to_string(code) + ".";
        sqlite3_bind_text(st, 1, lo.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, hi.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            t.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            cer.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            long rn = sqlite3_column_int(st, 2);
            kno.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            mry.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
            long f = sqlite3_column_int(st, 5);
            double my = sqlite3_column_double(st, 6);
            // Uses the three numbers so that reading them is not optimised away.
            benchmark::DoNotOptimize(my + static_cast<double>(f + rn));
            rows += !t.empty();
        }
        // Ends the finished select so that the bounds of the next account can be bound.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AccountBook_HandWritten)->Unit(benchmark::kMillisecond);

// Times 100,000 separate Execute calls, each with its own SQL text, together with the commit.
// Creating the file and its index and removing it afterwards are kept out by pausing the timer.
void BM_Insert100kInOneTransaction(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new name for each pass, so that every pass starts from an empty table.
        std::string path = Folder() + "/insert" + std::to_string(round++) + ".QXD";
        CDaoDatabase db;
        if (!CreateDatabase(&db, path.c_str())) std::abort();
        db.Execute(kCreateP0);
        db.Execute("CREATE INDEX P01 ON P0(KNO,T)");
        state.ResumeTiming();
        // Without this surrounding transaction each insert would be committed on its own, and the
        // commits would outweigh the work to be measured.
        db.m_pWorkspace->BeginTrans();
        for (int i = 0; i < 100000; ++i) {
            char sql[400];
            // The columns are named because their order here differs from that of kCreateP0. Row
            // 101 gives T '20240118', CER '0102', RN 1, KNO '1002-01', F 1 and MY 126.25. The
            // amounts are multiples of 0.25... of 1.25, so two decimals write them exactly.
            std::snprintf(sql, sizeof sql,
                          "Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values('202401%02d','01','%04d',"
                          "'4',%d,'','summary','%s','101','0','0',%d,%.2lf,%.4lf)",
                          1 + i % 28, 1 + i % 9999, i % 20, CodeOf(i).c_str(), i % 2 ? 1 : -1, (i % 1000) * 1.25, 0.0);
            db.Execute(sql, dbFailOnError);
        }
        db.m_pWorkspace->CommitTrans();
        state.PauseTiming();
        // The file is closed before it is deleted, and both happen with the timer stopped.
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
        // Only the index on KNO and T is created, as in the benchmark above, so both sides
        // maintain one index per insert.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE P0(T TEXT,TT TEXT,CER TEXT,"
                     "RN INTEGER,DZ TEXT,MRY TEXT,KNO TEXT,OPNO TEXT,F INTEGER,MY REAL,NU REAL,MK TEXT,LY TEXT,bz TEXT);"
                     "CREATE INDEX P01 ON P0(KNO,T);",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // BEGIN, the single prepare and the COMMIT lie inside the timed part, to match the
        // transaction timed above.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // The values that are the same in every row stand in the text. The seven parameters are,
        // in order, T, CER, RN, KNO, F, MY and NU.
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
        // Closing the last connection to a WAL database folds the log into the main file and
        // removes the side files, so one remove is then enough. The statement had to be finalized
        // first for the close to succeed.
        sqlite3_close(db);
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Insert100kInOneTransaction_HandWrittenSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// A pass covers constructing the object, opening the file and, at the end of the scope, destroying
// the object again.
void BM_OpenDatabase(benchmark::State& state) {
    for (auto _ : state) {
        CDaoDatabase db;
        if (!OpenDatabase(&db, Files().vexlor.c_str())) std::abort();
        benchmark::DoNotOptimize(db.IsOpen());
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of BENCHMARK_MAIN() to leave room for a step between Initialize, which
// takes the library's own flags out of argv, and the run. The large ledger is not built here, so a
// filter on the ten-row pair starts quickly.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Chart();  // made before any benchmark, so that no count includes it
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
