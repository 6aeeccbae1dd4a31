// The payroll's reads on a year file of 2,000 employees in 20 departments,
// each with 20 pay values in every month of the year (480,000 values), each
// beside the same answer written by hand for SQLite on the same file:
//
//  - the summary by department of one month (what CSumGzDoc::LoadData reads:
//    the departments of the month, the sums by department and item, the head
//    count of each department); by hand two grouped statements;
//  - one employee's annual sheet (what CGzSignalSheetDoc reads: every item of
//    every format and the employee's values of the year placed in a 12 x item
//    grid); by hand one statement and the same placing.
//
// The file is made once with the payroll's own tables (CPayrollTables) and
// kept in the bench cache folder (vx::bench::CachedFile); reads only, one untimed call before the
// timed ones (warm figures).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollTables.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqliteDialect.h"

namespace {

constexpr int kEmployees = 2000;
constexpr int kDepartments = 20;
constexpr int kItems = 20;
// The number is part of the cached file's name, here "payroll-v1.zpf". Raise it whenever Generate
// or the counts above change, or a file made earlier under the old name goes on being read.
constexpr int kLayout = 1;
// Month and employee are texts in the form Generate writes them: Two(6) gives "06", and employee
// 1234 is within 1 to 2000. The stored employee number is padded to six characters while the
// queries pass four, so the match rests on the columns' collation.
constexpr const char* kMonth = "06";
constexpr const char* kEmployee = "1234";

// A CHAR(width) value as the layer stores it: blank-padded to its width.
std::string Padded(std::string text, size_t width) {
    // A text already as long as the width, or longer, comes back as it is and is not cut. "item01"
    // at width 20 gets 14 blanks.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Zero-padded so that text order equals number order: 6 gives "06". From 100 on the result would
// have three characters and no longer fit the two-character codes.
std::string Two(int n) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d", n);
    return s;
}

// Only for statements that return no rows, since a result row would also end the run. The reset
// makes the statement ready for the next Run with its bindings still in place, so callers bind
// every value that changes.
void Step(sqlite3* h, sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "bench file: %s\n", sqlite3_errmsg(h));
        std::abort();
    }
    sqlite3_reset(st);
}

void BindText(sqlite3_stmt* st, int n, const std::string& text) {
    // The explicit length keeps the padding blanks. SQLITE_TRANSIENT makes SQLite copy the text,
    // which is needed because most callers pass a temporary that is gone before Step runs.
    sqlite3_bind_text(st, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Builds the file in two ways: the schema and the single rows go through the DAO classes, the mass
// of rows through prepared statements on the same connection's handle.
void Generate(const std::string& path) {
    CDaoWorkspace workspace;
    CDaoDatabase db(&workspace);
    db.Create(path.c_str());
    db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
    CPayrollTables::UpgradeDatabase(&db);
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9120,1,'code','4')");
    // Opened before the mass inserts, so that 24,000 employee rows and 480,000 values are not
    // committed one by one.
    CDaoTransaction transaction(&db);
    db.Execute("Insert Into GzFmt(KNO,Na) Values('1','F1')");
    // The handle stays the property of db. It is not closed here, and the statements made on it
    // are finalized before db.Close.
    sqlite3* h = db.RequireConnection().Handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "Insert Into gzCol(FMT,KNO,NA,COPY,bSTR,FLA) Values('1',?1,?2,'1','0',?3)", -1, &st, nullptr);
    for (int i = 1; i <= kItems; ++i) {
        BindText(st, 1, Padded(Two(i), 2));
        BindText(st, 2, Padded("item" + Two(i), 20));
        BindText(st, 3, Padded("", 240));
        Step(h, st);
    }
    // Must come before st is used for the department statement, or the pointer to this one would
    // be lost.
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, "Insert Into gzDw(KNO,NA) Values(?1,?2)", -1, &st, nullptr);
    for (int d = 1; d <= kDepartments; ++d) {
        BindText(st, 1, Two(d));
        BindText(st, 2, Padded("dept" + Two(d), 40));
        Step(h, st);
    }
    sqlite3_finalize(st);
    sqlite3_stmt* man = nullptr;
    sqlite3_stmt* value = nullptr;
    sqlite3_prepare_v2(h, "Insert Into GzMen(TT,KNO,DW,Fmt,NA,BANK) Values(?1,?2,?3,'1',?4,?5)", -1, &man, nullptr);
    sqlite3_prepare_v2(h, "Insert Into GzVal(TT,KNO,DW,FMT,COL,My,SY) Values(?1,?2,?3,'1',?4,?5,?6)", -1, &value,
                       nullptr);
    // A fixed start value gives the same sequence at each generation, so the totals can be
    // compared between files made at different times.
    unsigned seed = 12345;
    for (int month = 1; month <= 12; ++month) {
        for (int e = 1; e <= kEmployees; ++e) {
            char code[8];
            std::snprintf(code, sizeof code, "%04d", e);
            // Employees are dealt out in turn: 1 goes to "01", 20 to "20", 21 to "01" again. Each
            // department gets 100 employees, the same ones in every month.
            const std::string dept = Two((e - 1) % kDepartments + 1);
            BindText(man, 1, Two(month));
            BindText(man, 2, Padded(code, 6));
            BindText(man, 3, dept);
            BindText(man, 4, Padded(std::string("emp") + code, 20));
            BindText(man, 5, Padded("", 30));
            Step(h, man);
            for (int i = 1; i <= kItems; ++i) {
                // Unsigned arithmetic wraps modulo its range, which the language defines, so no
                // overflow check is needed.
                seed = seed * 1103515245u + 12345u;
                BindText(value, 1, Two(month));
                BindText(value, 2, Padded(code, 6));
                BindText(value, 3, dept);
                BindText(value, 4, Two(i));
                // The remainder is 0 to 499999, so the pay values run from 0.00 to 4999.99.
                sqlite3_bind_double(value, 5, static_cast<double>(seed % 500000) / 100.0);
                BindText(value, 6, Padded("", 40));
                Step(h, value);
            }
        }
    }
    sqlite3_finalize(man);
    sqlite3_finalize(value);
    transaction.Commit();
    // Follows the commit because a checkpoint can move only committed pages into the main file.
    db.RequireConnection().Checkpoint();
    db.Close();
}

const std::string& CachedPath() {
    // The static is set on the first call, which may have to generate the whole file. The benches
    // therefore ask for the path before their timed loop.
    static const std::string path = vx::bench::CachedFile("payroll-v" + std::to_string(kLayout) + ".zpf", &Generate);
    return path;
}

// ---- the summary by department ----

double g_total = 0;

// Makes one call for the list, one for the sums and then one CountEmployees call per department
// found, where HandSummary gets all head counts from a single grouped statement.
void LibrarySummary(CDaoDatabase& db) {
    CGzDwRecordArray departments;
    CGzValRecordArray sums;
    std::vector<int> counts;
    CGzDwRecord::LoadList(&db, departments, "1", kMonth);
    CGzValRecord::SumByDepartmentAndItem(&db, kMonth, "1", sums);
    for (INT_PTR d = 0; d < departments.GetSize(); ++d)
        counts.push_back(CGzValRecord::CountEmployees(&db, kMonth, departments[d].KNO, "1"));
    // Cleared on each call, so the counter shows the total of one summary and does not grow with
    // the iterations.
    g_total = 0;
    for (INT_PTR i = 0; i < sums.GetSize(); ++i) g_total += sums[i].My;
    benchmark::DoNotOptimize(counts.data());
}

void BM_SummaryByDepartment(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CachedPath().c_str());
    LibrarySummary(db);
    for (auto _ : state) LibrarySummary(db);
    // The hand-written bench reports the same counter. Totals that differ by more than rounding
    // mean the two did not read the same values.
    state.counters["total"] = g_total;
    db.Close();
}
BENCHMARK(BM_SummaryByDepartment)->Unit(benchmark::kMillisecond);

// The file opened for SQLite as the engine opens a local file for reading.
class HandFile {
public:
    HandFile() {
        // A read-only open does not create a file, so CachedPath has to have made it by then,
        // which evaluating the argument ensures.
        if (sqlite3_open_v2(CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
        vx::dao::RegisterJetDialect(h);  // the columns' own collation
        // The limit is 2 GB. SQLite may cap it lower, and the reads work without the mapping too,
        // so the result is not looked at.
        sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
    }
    ~HandFile() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
        sqlite3_close(h);
    }
    // The statement belongs to this object, so callers reset it but do not finalize it, and may
    // not use it after the HandFile is gone. A statement that cannot be prepared ends the run.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
        statements.push_back(st);
        return st;
    }
    sqlite3* h = nullptr;
    std::vector<sqlite3_stmt*> statements;
};

std::string Text(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    // NULL becomes an empty text. The characters are copied because SQLite's pointer is good only
    // until the next step or reset, and the padding is dropped so that codes compare equal as map
    // keys and item numbers.
    std::string s = t ? reinterpret_cast<const char*>(t) : "";
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct HandSum {
    std::string department;
    int item;
    double sum;
};

// The head counts are read first because they create the map entries; the names are then filled in
// only for departments that have employees in the month.
void HandSummary(HandFile& f, sqlite3_stmt* names, sqlite3_stmt* sums, sqlite3_stmt* counts) {
    std::map<std::string, std::pair<std::string, int>> departments;
    sqlite3_bind_text(counts, 1, kMonth, -1, SQLITE_STATIC);
    while (sqlite3_step(counts) == SQLITE_ROW) departments[Text(counts, 0)].second = sqlite3_column_int(counts, 1);
    // Ends this read so that the next iteration starts again at the first row. The other two
    // statements are reset for the same reason.
    sqlite3_reset(counts);
    while (sqlite3_step(names) == SQLITE_ROW) {
        auto it = departments.find(Text(names, 0));
        // Uses find, because the index operator would add a department without employees.
        if (it != departments.end()) it->second.first = Text(names, 1);
    }
    sqlite3_reset(names);
    std::vector<HandSum> rows;
    sqlite3_bind_text(sums, 1, kMonth, -1, SQLITE_STATIC);
    while (sqlite3_step(sums) == SQLITE_ROW)
        rows.push_back({Text(sums, 0), sqlite3_column_int(sums, 1), sqlite3_column_double(sums, 2)});
    sqlite3_reset(sums);
    g_total = 0;
    for (const HandSum& r : rows) g_total += r.sum;
    benchmark::DoNotOptimize(departments.size());
    (void)f;
}

void BM_SummaryByDepartment_Hand(benchmark::State& state) {
    HandFile f;
    sqlite3_stmt* names = f.Prepare("SELECT KNO, NA FROM gzDw ORDER BY KNO");
    // Grouping is on the stored text of COL; the cast serves only the output. With this file it
    // returns 20 x 20 = 400 rows, each the sum of 100 employees.
    sqlite3_stmt* sums = f.Prepare("SELECT DW, CAST(COL AS INTEGER), SUM(My) FROM GzVal WHERE TT=?1 AND FMT='1' "
                                   "GROUP BY DW, COL");
    sqlite3_stmt* counts = f.Prepare("SELECT DW, COUNT(*) FROM GzMen WHERE TT=?1 AND Fmt='1' GROUP BY DW");
    HandSummary(f, names, sums, counts);
    for (auto _ : state) HandSummary(f, names, sums, counts);
    state.counters["total"] = g_total;
}
BENCHMARK(BM_SummaryByDepartment_Hand)->Unit(benchmark::kMillisecond);

// ---- one employee's annual sheet ----

void LibraryAnnual(CDaoDatabase& db) {
    CGzColRecordArray items;
    CStringArray grid;
    CGzValRecord::LoadEmployeeYear(&db, kEmployee, items, grid);
    g_total = 0;
    // atof gives 0 for an empty text, so grid cells without a value add nothing.
    for (INT_PTR i = 0; i < grid.GetSize(); ++i) g_total += std::atof(grid[i].GetString());
}

void BM_AnnualSheet(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CachedPath().c_str());
    LibraryAnnual(db);
    for (auto _ : state) LibraryAnnual(db);
    state.counters["total"] = g_total;
    db.Close();
}
BENCHMARK(BM_AnnualSheet)->Unit(benchmark::kMillisecond);

// The item list has to be read first, as its length is the width of the grid and an item's
// position in it is the grid column.
void HandAnnual(sqlite3_stmt* items, sqlite3_stmt* values) {
    std::vector<std::string> numbers;
    while (sqlite3_step(items) == SQLITE_ROW) numbers.push_back(Text(items, 0));
    sqlite3_reset(items);
    std::vector<std::string> grid(12 * numbers.size());
    sqlite3_bind_text(values, 1, kEmployee, -1, SQLITE_STATIC);
    while (sqlite3_step(values) == SQLITE_ROW) {
        const int month = sqlite3_column_int(values, 0);
        // Protects the grid index below. A month text that is not a number is cast to 0 and is
        // skipped here as well.
        if (month < 1 || month > 12) continue;
        const std::string col = Text(values, 1);
        // A value whose item is not in the list matches nothing and is left out.
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (numbers[i] != col) continue;
            char text[64];
            // The value is turned into text with six decimals, 1234.56 giving "1234.560000", and
            // parsed again for the total.
            std::snprintf(text, sizeof text, "%lf", sqlite3_column_double(values, 2));
            // Month 6 and the third of 20 items give (6 - 1) * 20 + 2 = 102. A second value for
            // the same month and item would replace the first.
            grid[(month - 1) * numbers.size() + i] = text;
            break;
        }
    }
    sqlite3_reset(values);
    g_total = 0;
    for (const std::string& t : grid) g_total += std::atof(t.c_str());
}

void BM_AnnualSheet_Hand(benchmark::State& state) {
    HandFile f;
    // Grouping gives one row per item number even if several formats have it, and the order fixes
    // the grid's columns.
    sqlite3_stmt* items = f.Prepare("SELECT KNO FROM gzCol GROUP BY KNO ORDER BY KNO");
    sqlite3_stmt* values = f.Prepare("SELECT CAST(TT AS INTEGER), COL, My, SY FROM GzVal WHERE KNO=?1");
    HandAnnual(items, values);
    for (auto _ : state) HandAnnual(items, values);
    state.counters["total"] = g_total;
}
BENCHMARK(BM_AnnualSheet_Hand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
