// The voucher of a month of 31,747 purchase documents (two lines each, 2,000
// goods in two warehouses, 40 suppliers), on a year file made with the
// inventory's own document and line inserts, beside the same work written by
// hand for SQLite on the same file.
//  - build: the voucher's lines of the whole batch (CChVoucherBuilder::
//    BuildLines), against one join of headers, lines and account links,
//    grouped by account, counterparty and direction, made into a debit line
//    per stock account and a credit line per supplier; the twin's lines are
//    compared with the program's (accounts, directions, amounts in cents)
//    and a difference fails the benchmark;
//  - write-back: the references written into every document and line under
//    the lock, with the batch read again and checked (rolled back after each
//    run), against two updates of the month's documents without a voucher.
// The file is generated once per run in the run's folder (BenchFiles.h). The
// timed work is a function of its own for callgrind, e.g.
//   valgrind --tool=callgrind --toggle-collect='*BuildBatch(*'
//       bench_voucher_generation --benchmark_filter='^Build$' --benchmark_min_time=0
// (BuildBatchByHand, WriteBackBatch(, WriteBackBatchByHand likewise).
//
// Figures (release build; the machine shared, load average 15-50 on 8 cores,
// so callgrind's instructions of the timed function are the measure):
// WriteBack 2,656 M instructions against WriteBackByHand's 909 M (2.92x) with
// the batch read again for the unchanged check; 1,485 M (1.63x) when the
// build's reading is known to be the file's (ChVoucherBuilder.h, invariant
// 9). What remained was the 128 chunked updates (1,389 M), whose lists of
// numbers were searched through the indexes with the file's collation, one
// search per number. With each chunk written through the range of its numbers
// when the range holds that chunk alone (invariant 10): 967 M against 909 M
// (1.06x). Times of one run beside the twin, load average 6-11, medians of 5:
// 332 ms CPU against 326 ms (1.02x), 469 ms wall against 530 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "admin/BusinessMonths.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/documents/ChVoucherBuilder.h"
#include "inventory/documents/GdDirRecord.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqliteDialect.h"

namespace {

constexpr int kDocuments = 31747;
constexpr int kGoods = 2000;
constexpr int kSuppliers = 40;

struct BenchFile {
    BenchFile() {
        path = vx::bench::RunFolder() + "/2024.zpf";
        CDaoDatabase db;
        db.Create(path.c_str());
        db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        CBusinessMonths::Reset(&db, 2024);
        CChTables::UpgradeDatabase(&db);
        CChTables::InitNewDatabase(&db, 2024);
        CDaoTransaction fill(&db);
        db.Execute("Insert Into GdLib(KNO,NA) Values('02','二库')");
        db.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1','原料','0',1)");
        for (const char* w : {"01", "02"})
            db.Execute((std::string("Insert Into ZWCH(CNO,KNO,ZNO0,ZNO1,ZNO2,ZNO3,ZNO4,TaxRate) Values('") + w +
                        "','1','1243','5101','5401','','2171',13)")
                           .c_str());
        CGdDirRecord header;
        header.NT.SetSize(vx::inventory::GetHeaderItemCount("0", &db));
        for (int d = 0; d < kDocuments; ++d) {
            header.Clear();
            header.YW = "0";
            header.GNO.Format("%06d", d + 1);
            header.PTT = "03";
            header.PT.Format("202403%02d", 1 + d % 31);
            header.FNO.Format("2121-%02d", 1 + d % kSuppliers);
            header.OP0 = "001";
            header.Insert(&db);
            CP3Array lines;
            for (int l = 0; l < 2; ++l) {
                CP3Record line;
                line.CNO = (d + l) % 2 ? "02" : "01";
                line.KNO.Format("1-%04d", 1 + (d * 7 + l * 13) % kGoods);
                line.NU = 1 + d % 9;
                line.MY = line.NU * (10 + (d + l) % 50);
                line.DJ = line.MY / line.NU;
                line.F = 1;
                lines.Add(line);
            }
            vx::inventory::InsertP3Rows(header, lines, &db);
        }
        fill.Commit();
        db.Close();
    }
    std::string path;  // in the run's folder, which goes with the run
};

BenchFile& File() {
    static BenchFile file;
    return file;
}

CGdDirArray Batch() {
    CGdDirArray batch;
    CGdDirRecord h;
    for (int d = 0; d < kDocuments; ++d) {
        h.GNO.Format("%06d", d + 1);
        batch.Add(h);
    }
    return batch;
}

// The batch is the list the generating dialog shows before it builds: made once.
__attribute__((noinline)) void BuildBatch(CDaoDatabase& db, const CGdDirArray& batch, CVoucherLineArray& lines) {
    lines.RemoveAll();
    CChVoucherBuilder builder(0, batch);
    builder.BuildLines(lines, &db);
}

// The lines' count, debit and credit totals and a check sum of every line (account,
// direction, amount in cents, summary): a change of any figure shows in the label.
std::string Fingerprint(const CVoucherLineArray& lines) {
    double debit = 0, credit = 0;
    unsigned long long sum = 1469598103934665603ull;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CVoucherLine& l = lines[i];
        (l.direction > 0 ? debit : credit) += l.amount;
        char text[512];
        std::snprintf(text, sizeof text, "%s|%d|%.2f|%s;", l.account.GetString(), l.direction, l.amount,
                      l.summary.GetString());
        for (const char* c = text; *c; ++c) sum = (sum ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    }
    char label[160];
    std::snprintf(label, sizeof label, "%d lines, debit %.2f, credit %.2f, sum %016llx",
                  static_cast<int>(lines.GetSize()), debit, credit, sum);
    return label;
}

void Build(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(File().path.c_str());
    const CGdDirArray batch = Batch();
    CVoucherLineArray lines;
    for (auto _ : state) BuildBatch(db, batch, lines);
    state.SetLabel(Fingerprint(lines));
    db.Close();
}

sqlite3* OpenByHand() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(File().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    vx::dao::RegisterJetDialect(db);  // the columns' own collation
    return db;
}

// A voucher line as the hand twin makes it: account, direction, amount.
struct HandLine {
    std::string account;
    int direction;
    double amount;
};

// The voucher's lines of the batch by hand: one join of headers, lines and links grouped by
// stock account, supplier and direction, then a debit line per stock account and a credit
// line per supplier (a purchase's stock at its amount, owed to its supplier).
__attribute__((noinline)) int BuildBatchByHand(sqlite3* db, std::vector<HandLine>& lines) {
    const char* sql =
        "SELECT z.ZNO0,p.FNO,p.F,SUM(p.MY) FROM GdDir g JOIN P3 p ON p.YW=g.YW AND p.GNO=g.GNO "
        "JOIN ZwCh z ON z.CNO=p.CNO AND p.KNO>RTRIM(z.KNO)||'-' AND p.KNO<RTRIM(z.KNO)||'.' "
        "WHERE g.YW='0' AND g.PTT='03' AND RTRIM(g.CER)='' GROUP BY z.ZNO0,p.FNO,p.F";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return -1;
    std::map<std::pair<std::string, int>, double> sums;
    int rows = 0;
    auto text = [&st](int column) {
        const unsigned char* t = sqlite3_column_text(st, column);
        std::string s = t ? reinterpret_cast<const char*>(t) : "";
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int f = sqlite3_column_int(st, 2);
        const double amount = sqlite3_column_double(st, 3);
        sums[{text(0), f}] += amount;
        sums[{text(1), -f}] += amount;
        ++rows;
    }
    sqlite3_finalize(st);
    lines.clear();
    for (const auto& [key, amount] : sums) lines.push_back({key.first, key.second, std::round(amount * 100) / 100});
    return rows;
}

// The lines' accounts, directions and amounts in cents, in order of account and direction:
// the figures the program's voucher and its hand twin must agree on (the program's
// summaries have no twin).
std::string Figures(std::vector<HandLine> lines) {
    std::sort(lines.begin(), lines.end(), [](const HandLine& a, const HandLine& b) {
        return a.account != b.account ? a.account < b.account : a.direction < b.direction;
    });
    std::string out;
    char line[160];
    for (const HandLine& l : lines) {
        std::snprintf(line, sizeof line, "%s|%d|%.2f;", l.account.c_str(), l.direction, l.amount);
        out += line;
    }
    return out;
}

std::string Figures(const CVoucherLineArray& lines) {
    std::vector<HandLine> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.push_back({lines[i].account.GetString(), lines[i].direction, lines[i].amount});
    return Figures(out);
}

void BuildByHand(benchmark::State& state) {
    sqlite3* db = OpenByHand();
    int rows = 0;
    std::vector<HandLine> lines;
    for (auto _ : state) {
        rows = BuildBatchByHand(db, lines);
        if (rows < 0) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    sqlite3_close(db);
    // The program's lines of the same batch, built once outside the timing, against the twin's.
    CDaoDatabase program;
    program.Open(File().path.c_str());
    CVoucherLineArray built;
    BuildBatch(program, Batch(), built);
    program.Close();
    CVoucherLineArray twin;
    for (const HandLine& l : lines) {
        CVoucherLine v;
        v.account = l.account.c_str();
        v.direction = l.direction;
        v.amount = l.amount;
        twin.Add(v);
    }
    if (Figures(lines) != Figures(built)) {
        std::fprintf(stderr, "program: %s\nby hand: %s\n", Figures(built).c_str(), Figures(lines).c_str());
        state.SkipWithError("the hand twin's lines differ from the program's");
    }
    state.SetLabel(std::to_string(rows) + " groups; " + Fingerprint(twin) + (Figures(lines) == Figures(built) ? ", as the program's" : ""));
}

// The references written under the lock, rolled back; false when refused.
__attribute__((noinline)) bool WriteBackBatch(CDaoDatabase& db, const CChVoucherBuilder& builder,
                                              const CVoucherHeader& v) {
    CDaoTransaction transaction(&db);  // rolled back
    return builder.WriteBackReferences(v, &db).IsEmpty();
}

void WriteBack(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(File().path.c_str());
    CChVoucherBuilder builder(0, Batch());
    CVoucherLineArray lines;
    builder.BuildLines(lines, &db);
    CVoucherHeader v;
    v.Clear();
    v.T = "20240331";
    v.TT = "03";
    v.CER = "0001";
    v.OPP = "001";
    for (auto _ : state)
        if (!WriteBackBatch(db, builder, v)) state.SkipWithError("refused");
    db.Close();
}

__attribute__((noinline)) void WriteBackBatchByHand(sqlite3* db) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "UPDATE GdDir SET T='20240331',TT='03',CER='0001',OP1='001' WHERE YW='0' AND PTT='03' AND "
                 "RTRIM(CER)=''",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "UPDATE P3 SET T='20240331',TT='03',CER='0001',OP1='001' WHERE YW='0' AND PTT='03' AND RTRIM(CER)=''",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteBackByHand(benchmark::State& state) {
    sqlite3* db = OpenByHand();
    for (auto _ : state) WriteBackBatchByHand(db);
    sqlite3_close(db);
}

}  // namespace

BENCHMARK(Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildByHand)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBack)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBackByHand)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
