// Issue costing per transaction and the balance and turnover table by goods,
// each beside the same answer written by hand for SQLite on the same file.
//
// Files, made once per run in the run's folder (BenchFiles.h) with the project's
// own code (CChTables, InsertP3Rows):
//  - costing files: 2,000 goods with a purchase and a sale every month, and
//    goods 2-1 in warehouse 01 with 1,000, 10,000 or 100,000 lines over the
//    year (a purchase, then sales and uses, a move in now and then);
//  - table files: 200,000 lines over 2,000, 20,000 or 200,000 goods in two
//    warehouses.
// Benchmarks:
//  - IssueLine/<lines>/<method>: the unit cost of one issue line of 2-1 as
//    the entry view asks it (a new document of the year's last day). Cold:
//    the first line of a document after a write, the goods' last December
//    issue document saved again as it was (untimed), so that the history
//    kept is checked by its month marks and December read again; Read: the
//    history read whole (nothing kept); Warm: answered from what was kept;
//    ByHand: the goods' rows read once with one statement and the line
//    priced from them (PriceMonthByHand with the one line); Months (under
//    the average, IssueLineMonths/<lines>/<months>): the first line after a
//    write into the year's last 1 to 12 months (an issue document of each
//    saved again as it was, in one statement);
//  - MonthIssues/<lines>/<method>: every stored issue document of 2-1 in
//    December priced as when it is opened again (its own lines left out),
//    history read included, the month's questions in one batch (one look at
//    the file's change stamp, StockHistory.h); ByHand reads the goods' rows once with one
//    statement and prices the same documents from running sums;
//  - ClassRows/<goods>: BuildClassRows by goods for the year; ByHand one
//    grouped statement joined in C++ with the catalogue by a hash map.
// Each costing file is made under the method it is measured with (its
// issues costed by it, its parameters naming it), which the session then
// uses; the program refuses to switch a file with issues to first in or
// last in. The timed work of each benchmark is a
// function of its own, so that callgrind counts it without the file's making:
//   valgrind --tool=callgrind --toggle-collect='*PriceMonth*'
//       bench_inventory_issue_costing --benchmark_filter='^MonthIssues/10000/1$' --benchmark_min_time=0
// (PriceLine, PriceMonth, PriceMonthByHand, TableByGoods, TableByGoodsByHand).
//
// Figures (release build, medians of 5; the machine shared, load average
// 15-50 on 8 cores, so instructions by callgrind are given beside the times):
//  - IssueLineCold/10000/0, the first line after a write: 51.4 M instructions
//    (4.0 ms) with the history read through a recordset and the table's
//    rows; 32.1 M (3.1 ms CPU) read straight from the statement over the
//    covering index, 0.62x. SQLite's own index walk with the file's
//    collation is some 1,800 instructions a row of it; the engine alone
//    takes 1.2 ms to sum F*Nu and F*My over the 10,000 rows, 1.3 ms to step
//    out the six columns: no read of every row reaches 1 ms.
//  - With the history kept across writes by month marks (StockHistory.h,
//    note 3), only December read again: IssueLineCold/10000 0.61-0.75 ms
//    (load 4 on 8 cores; 0.92-1.2 ms at load 22), was 2.46-2.98 ms;
//    7.6 M instructions against 32.8 M for the whole read (IssueLineRead,
//    2.84-2.89 ms), 0.23x. At 1,000 lines 0.15 ms (was 0.31), at 100,000
//    9.5-16 ms (was 27-47). IssueLineByHand/10000 4.5-8.1 ms at load 22,
//    46.4 M instructions: the first line after a write is 0.16x of
//    its instructions. Every label (unit costs, month totals) as before.
//    What the marks cost the writes of P3 (20,000 one-line documents into
//    a new file, load 6): inserted in one transaction 370-385 ms without
//    the triggers, 940-1450 ms with them; every row's amount updated in one
//    transaction 190-225 ms against 250-325 ms. Most of it is the engine's
//    statement journal, which a statement firing a trigger inside a
//    transaction writes page by page to a temporary file (about 30-50 us a
//    line); kept in memory (SQLITE_CONFIG_STMTJRNL_SPILL) the insert took
//    290 ms, but a journal that then outgrew the memory failed the statement
//    ("disk full"), so the engine's setting stays.
//  - MonthIssues/10000/0 against MonthIssuesByHand in one run: 13.3 ms
//    against 8.45 ms (1.57x) with a change stamp read for every question;
//    3.7 ms against 8.4 ms (0.44x) with the month's questions in one batch.
//  - The marks and the rows of a kept history read in one read transaction,
//    and a history whose changed months hold nearly all its rows read whole
//    (StockHistory.h, note 3), against the build before, both run at once
//    (load 13 on 8 cores; CPU medians of 5). IssueLineCold unchanged within
//    the noise: 0.25-0.27 ms against 0.26-0.28 at 1,000 lines, 0.90-0.96
//    against 0.93-0.96 at 10,000, 14-20 ms against 15-17 at 100,000.
//    IssueLineMonths after a write into all 12 months, was mended month by
//    month: 0.49 ms against 0.78 (0.62x) at 1,000, 3.5 against 4.4 (0.81x)
//    at 10,000, 39 against 61 (0.63x) at 100,000; IssueLineRead at the same
//    time 0.32-0.34, 2.7-4.7, 31-37 ms. Side by side, mending k months
//    against the whole read (1,000 lines: 0.30 ms for 1 month, 0.52 for 6,
//    0.68 for 9, the whole 0.66-0.70; each month 0.047 ms) put a month's
//    statement near 30 rows read, hence kStatementRows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchFiles.h"
#include "core/db/QxDataArray.h"
#include "inventory/catalogue/ChParameters.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/costing/IssueCosting.h"
#include "inventory/costing/StockHistory.h"
#include "inventory/documents/P3Record.h"
#include "inventory/reports/ChReportRows.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "platform/dao/SqliteDialect.h"

namespace {

// Minor page faults of the process so far: fresh memory costs a fault a page,
// which on a virtual machine is far dearer than its instructions.
long Faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Counts the faults of the timed loop a benchmark runs, per iteration.
struct FaultCounter {
    explicit FaultCounter(benchmark::State& s) : state(s), start(Faults()) {}
    ~FaultCounter() {
        state.counters["faults"] =
            benchmark::Counter(static_cast<double>(Faults() - start), benchmark::Counter::kAvgIterations);
    }
    benchmark::State& state;
    long start;
};

class BenchSession : public IInventorySession {
public:
    CChParameters& GetParameters() override { return parameters; }
    bool HasLedgerModule() override { return false; }
    int GetYear() override { return 2024; }
    CString GetOperatorNo() override { return "001"; }
    CChParameters parameters;
};

BenchSession& Session() {
    static BenchSession session;
    static bool installed = (vx::inventory::SetInventorySession(&session), true);
    (void)installed;
    return session;
}

// The run's folder, removed with its files when the run ends, however it ends.
const std::string& Folder() { return vx::bench::RunFolder(); }

CString Code(const char* prefix, int i) {
    CString code;
    code.Format("%s%06d", prefix, i);
    return code;
}

void NewFile(CDaoDatabase& db, const std::string& path) {
    db.Create(path.c_str());
    db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
    CChTables::UpgradeDatabase(&db);
    CChTables::InitNewDatabase(&db, 2024);
    db.Execute("Insert Into GdLib(KNO,NA) Values('02','二库')");
}

// One document of one line.
void Document(int kind, int number, const CString& date, int f, const CString& warehouse, const CString& goods,
              double quantity, double amount, CDaoDatabase& db) {
    CGdDirRecord header;
    header.YW.Format("%d", kind);
    header.GNO.Format("%06d", number);
    header.PTT = date.Mid(4, 2);
    header.PT = date;
    CP3Record line;
    line.CNO = warehouse;
    line.KNO = goods;
    line.F = f;
    line.NU = quantity;
    line.MY = amount;
    CP3Array lines;
    lines.Add(line);
    vx::inventory::InsertP3Rows(header, lines, &db);
}

CString DateOf(int i, int count) {
    const int dayOfYear = static_cast<int>(static_cast<long long>(i) * 336 / count);  // 12 months of 28 days
    CString date;
    date.Format("2024%02d%02d", 1 + dayOfYear / 28, 1 + dayOfYear % 28);
    return date;
}

// What the stored issues of goods 2-1 cost under the method, as the program
// prices them when they are entered: the average of the stock on hand (0),
// or the receipt layers taken from the first (1) or the last (2) up to all
// that was issued, less what the earlier issues took; rounded to cents as a
// document's cost amount is stored.
class IssuePricer {
public:
    explicit IssuePricer(int method) : m_method(method) {}
    void Receive(double quantity, double amount) {
        m_stock += quantity;
        m_value += amount;
        m_layerQ.push_back(m_layerQ.back() + quantity);
        m_layerM.push_back(m_layerM.back() + amount);
    }
    double Stock() const { return m_stock; }
    double Issue(double quantity) {
        double amount = 0;
        if (m_method == 0) {
            amount = std::round(m_value / m_stock * quantity * 100) / 100;
        } else {
            m_issuedQ += quantity;
            amount = std::round((Taken(m_issuedQ) - m_issuedM) * 100) / 100;
            m_issuedM += amount;
        }
        m_stock -= quantity;
        m_value -= amount;
        return amount;
    }

private:
    // The amount of the layers taken up to the quantity (never beyond the stock here).
    double Taken(double target) const {
        const size_t layers = m_layerQ.size() - 1;
        auto price = [this](size_t layer) {
            return (m_layerM[layer + 1] - m_layerM[layer]) / (m_layerQ[layer + 1] - m_layerQ[layer]);
        };
        if (m_method == 1) {
            const size_t k = static_cast<size_t>(
                std::lower_bound(m_layerQ.begin() + 1, m_layerQ.end(), target - 1e-7) - m_layerQ.begin());
            return m_layerM[k] - (m_layerQ[k] - target) * price(k - 1);
        }
        const double all = m_layerQ[layers];
        const size_t j = static_cast<size_t>(
            std::upper_bound(m_layerQ.begin(), m_layerQ.end(), all - target + 1e-7) - m_layerQ.begin() - 1);
        return m_layerM[layers] - m_layerM[j] - (all - m_layerQ[j] - target) * price(j);
    }

    int m_method;
    double m_stock = 0, m_value = 0, m_issuedQ = 0, m_issuedM = 0;
    std::vector<double> m_layerQ{0}, m_layerM{0};  // running sums of the receipt layers
};

// Sets the costing method and the decimals of the unit price in the session.
void UseMethod(int method) {
    Session().parameters.Set(12, method);
    Session().parameters.Set(14, 4);
}

// The costing file with goods 2-1 of `lines` lines (see the head of the
// file), made under the costing method it is measured with: its stored
// issues are costed by that method, and the file's parameters name it.
std::string CostingFile(int lines, int method) {
    static std::map<std::pair<int, int>, std::string> made;
    auto found = made.find({lines, method});
    if (found != made.end()) return found->second;
    const std::string path = Folder() + "/costing" + std::to_string(lines) + "-" + std::to_string(method) + ".zpf";
    CDaoDatabase db;
    NewFile(db, path);
    CDaoTransaction fill(&db);
    CString parameter;
    parameter.Format("Values(1,12,'',%s)", SqlQuote(CString(std::to_string(method).c_str())).GetString());
    db.Execute("Delete From SysCsTab Where Cs=1 And (CsN=11 Or CsN=12)");
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1,11,'','0')");
    db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) " + parameter);
    int number = 0;
    db.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('2-1','钢管','1',2)");
    for (int g = 0; g < 2000; ++g) {
        const CString code = Code("1-", g);
        db.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('" + code + "','货','1',2)");
        IssuePricer goods(method);
        for (int m = 1; m <= 12; ++m) {
            CString date;
            date.Format("2024%02d05", m);
            Document(0, ++number, date, 1, g % 2 ? "02" : "01", code, 10, 10 * (3 + m), db);
            goods.Receive(10, 10 * (3 + m));
            date.Format("2024%02d20", m);
            Document(1, ++number, date, -1, g % 2 ? "02" : "01", code, 4, goods.Issue(4), db);
        }
    }
    // Goods 2-1: every fourth line a purchase of 40 at a price that moves,
    // every 50th a move in; the others sales and uses of 1 to 12, costed by
    // the method.
    IssuePricer pricer(method);
    for (int i = 0; i < lines; ++i) {
        const CString date = DateOf(i, lines);
        if (i % 4 == 0 || pricer.Stock() < 12) {
            const double price = 20 + (i * 7 % 13);
            Document(0, ++number, date, 1, "01", "2-1", 40, 40 * price, db);
            pricer.Receive(40, 40 * price);
        } else if (i % 50 == 1) {
            Document(4, ++number, date, 1, "01", "2-1", 5, 5 * 21.5, db);
            pricer.Receive(5, 5 * 21.5);
        } else {
            const double q = 1 + i % 12;
            Document(i % 3 ? 1 : 3, ++number, date, -1, "01", "2-1", q, pricer.Issue(q), db);
        }
    }
    // The program lets the method be chosen for the file as made.
    if (!vx::inventory::MethodChangeRefusal(0, method, &db).IsEmpty()) {
        std::fprintf(stderr, "costing file: the file refuses method %d\n", method);
        std::abort();
    }
    fill.Commit();
    db.Close();
    made[{lines, method}] = path;
    return path;
}

// The table file: 200,000 lines over `goods` goods.
std::string TableFile(int goods) {
    static std::map<int, std::string> made;
    auto found = made.find(goods);
    if (found != made.end()) return found->second;
    const std::string path = Folder() + "/table" + std::to_string(goods) + ".zpf";
    CDaoDatabase db;
    NewFile(db, path);
    CDaoTransaction fill(&db);
    db.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('1','货物','0',1)");
    for (int g = 0; g < goods; ++g)
        db.Execute("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('" + Code("1-", g) + "','货','1',2)");
    constexpr int kLines = 200000;
    for (int i = 0; i < kLines; ++i) {
        const int g = i % goods;
        const bool receipt = (i / goods) % 2 == 0;
        Document(receipt ? 0 : 1, i + 1, DateOf(i, kLines), receipt ? 1 : -1, g % 2 ? "02" : "01", Code("1-", g),
                 receipt ? 10 : 4, receipt ? 10 * (3 + i % 9) : 4 * (3 + i % 9), db);
    }
    fill.Commit();
    db.Close();
    made[goods] = path;
    return path;
}

// ---- one line ----

__attribute__((noinline)) double PriceLine(bool clear, CDaoDatabase& db) {
    if (clear) vx::inventory::CStockHistory::Clear();
    double unit = 0;
    vx::inventory::GetIssueUnitCost(3, unit, 0, 0, 1, "", "20241228", "01", "2-1", &db);
    return unit;
}

struct Issue {
    int kind;
    std::string number, date;
    double quantity;
};
std::vector<Issue> IssuesOf(const std::string& path);

// What a line is priced after: nothing (the history kept), a write (the
// goods' last December issue document saved again as it was), or nothing
// kept at all (the history read whole).
enum class Before { Nothing, Write, Clear };

// The line priced after `save` (when before is Write) in the costing file of `lines` lines under `method`.
void IssueLineAfter(benchmark::State& state, Before before, int lines, int method, const CString& save) {
    const std::string path = CostingFile(lines, method);
    UseMethod(method);
    CDaoDatabase db;
    db.Open(path.c_str());
    // The later calls find the history the first line read.
    double unit = PriceLine(true, db);
    const FaultCounter faults(state);
    for (auto _ : state) {
        if (before == Before::Write) {
            state.PauseTiming();
            db.Execute(save);
            state.ResumeTiming();
        }
        unit = PriceLine(before == Before::Clear, db);
        benchmark::DoNotOptimize(unit);
    }
    state.SetLabel("unit cost " + std::to_string(unit));
    vx::inventory::CStockHistory::Clear();
    db.Close();
}

void IssueLine(benchmark::State& state, Before before) {
    const int lines = static_cast<int>(state.range(0)), method = static_cast<int>(state.range(1));
    const Issue last = IssuesOf(CostingFile(lines, method)).back();
    CString save;
    save.Format("Update P3 Set Nu=Nu,My=My Where Yw='%d' And GNO=%s", last.kind,
                SqlQuote(CString(last.number.c_str())).GetString());
    IssueLineAfter(state, before, lines, method, save);
}

void IssueLineCold(benchmark::State& state) { IssueLine(state, Before::Write); }
void IssueLineRead(benchmark::State& state) { IssueLine(state, Before::Clear); }
void IssueLineWarm(benchmark::State& state) { IssueLine(state, Before::Nothing); }

// The first line after a write into the year's last `months` months (the
// goods' last issue document of each saved again as it was, in one
// statement), under the average: IssueLineMonths/<lines>/<months>.
void IssueLineMonths(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0)), months = static_cast<int>(state.range(1));
    sqlite3* file = nullptr;
    sqlite3_open_v2(CostingFile(lines, 0).c_str(), &file, SQLITE_OPEN_READONLY, nullptr);
    vx::dao::RegisterJetDialect(file);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(file,
                       "SELECT MAX(GNO) FROM P3 WHERE KNO='2-1' AND CNO='01' AND YW='1' AND PTT=?1", -1, &st,
                       nullptr);
    CString numbers;
    for (int month = 13 - months; month <= 12; ++month) {
        CString ptt;
        ptt.Format("%02d", month);
        sqlite3_bind_text(st, 1, ptt.GetString(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) {
            if (!numbers.IsEmpty()) numbers += ",";
            numbers += SqlQuote(CString(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(file);
    IssueLineAfter(state, Before::Write, lines, 0,
                   "Update P3 Set Nu=Nu,My=My Where Yw='1' And GNO In (" + numbers + ")");
}

// ---- a month's issues ----

std::vector<Issue> DecemberIssues(sqlite3* db) {
    std::vector<Issue> issues;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT YW,GNO,PT,NU FROM P3 WHERE KNO='2-1' AND CNO='01' AND PTT='12' AND "
                       "(YW='1' OR YW='2' OR YW='3' OR (YW='4' AND F=-1)) ORDER BY PT,GNO,RN",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        issues.push_back({sqlite3_column_int(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                          reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_double(st, 3)});
    sqlite3_finalize(st);
    return issues;
}

std::vector<Issue> IssuesOf(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    vx::dao::RegisterJetDialect(db);
    std::vector<Issue> issues = DecemberIssues(db);
    sqlite3_close(db);
    return issues;
}

__attribute__((noinline)) double PriceMonth(const std::vector<Issue>& issues, CDaoDatabase& db) {
    vx::inventory::CStockHistory::Clear();
    // The month's documents priced in one run: one look at the file's change stamp.
    const vx::inventory::CStockHistory::Batch batch(&db);
    double total = 0;
    for (const Issue& issue : issues) {
        double unit = 0;
        vx::inventory::GetIssueUnitCost(issue.quantity, unit, 0, 0, issue.kind, issue.number.c_str(),
                                        issue.date.c_str(), "01", "2-1", &db);
        total += unit * issue.quantity;
    }
    return total;
}

void MonthIssues(benchmark::State& state) {
    const std::string path = CostingFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    UseMethod(static_cast<int>(state.range(1)));
    const std::vector<Issue> issues = IssuesOf(path);
    CDaoDatabase db;
    db.Open(path.c_str());
    double total = 0;
    const FaultCounter faults(state);
    for (auto _ : state) {
        total = PriceMonth(issues, db);
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(std::to_string(issues.size()) + " issues, " + std::to_string(total));
    vx::inventory::CStockHistory::Clear();
    db.Close();
}

// The same figures from one read of the goods' rows, by hand.
__attribute__((noinline)) double PriceMonthByHand(const std::vector<Issue>& issues, int method, sqlite3* db) {
    struct Row {
        std::string pt, key;
        int f;
        double nu, my;
        bool layer, issue;
    };
    std::vector<Row> rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT PT,YW,GNO,F,NU,MY FROM P3 WHERE KNO='2-1' AND CNO='01' ORDER BY PT,GNO,RN", -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row r;
        r.pt = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string yw = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        r.key = yw + '/' + reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        r.f = sqlite3_column_int(st, 3);
        r.nu = sqlite3_column_double(st, 4);
        r.my = sqlite3_column_double(st, 5);
        r.layer = yw.empty() || yw == "0" || (yw == "4" && r.f == 1);
        r.issue = yw == "1" || yw == "2" || yw == "3" || (yw == "4" && r.f == -1);
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    const size_t n = rows.size();
    std::vector<double> q(n + 1), m(n + 1), iq(n + 1), im(n + 1), lq(1), lm(1), receiptQ(n + 1), receiptM(n + 1);
    std::vector<size_t> layersBefore(n + 1);
    std::unordered_map<std::string, std::vector<size_t>> documents;
    for (size_t i = 0; i < n; ++i) {
        const Row& r = rows[i];
        q[i + 1] = q[i] + r.f * r.nu;
        m[i + 1] = m[i] + r.f * r.my;
        const bool averageReceipt = r.layer || r.key[0] == '5';
        receiptQ[i + 1] = receiptQ[i] + (averageReceipt ? r.f * r.nu : 0);
        receiptM[i + 1] = receiptM[i] + (averageReceipt ? r.f * r.my : 0);
        iq[i + 1] = iq[i] + (r.issue ? r.nu : 0);
        im[i + 1] = im[i] + (r.issue ? r.my : 0);
        layersBefore[i + 1] = layersBefore[i] + (r.layer ? 1 : 0);
        if (r.layer) {
            lq.push_back(lq.back() + r.nu);
            lm.push_back(lm.back() + r.my);
        }
        documents[r.key].push_back(i);
    }
    double total = 0;
    for (const Issue& issue : issues) {
        const size_t end = static_cast<size_t>(
            std::upper_bound(rows.begin(), rows.end(), issue.date,
                             [](const std::string& d, const Row& r) { return d < r.pt; }) -
            rows.begin());
        double sq = q[end], sm = m[end], tq = iq[end], tm = im[end];
        for (size_t i : documents[std::to_string(issue.kind) + '/' + issue.number]) {
            if (i >= end) continue;
            sq -= rows[i].f * rows[i].nu;
            sm -= rows[i].f * rows[i].my;
            if (rows[i].issue) {
                tq -= rows[i].nu;
                tm -= rows[i].my;
            }
        }
        double unit = 0;
        if (method == 0) {
            unit = sq > 1e-7 ? std::round(sm / sq * 1e4) / 1e4 : 0;
            if (unit == 0 && receiptQ[end] > 1e-7) unit = std::round(receiptM[end] / receiptQ[end] * 1e4) / 1e4;
        } else {
            const size_t layers = layersBefore[end];
            const double target = issue.quantity + tq;
            double takenQ = 0, takenM = 0;
            if (method == 1) {
                const size_t k = static_cast<size_t>(
                    std::lower_bound(lq.begin() + 1, lq.begin() + layers + 1, target - 1e-7) - lq.begin());
                const size_t at = std::min(k, layers);
                takenQ = lq[at];
                takenM = lm[at];
                const double d = takenQ - target, p = (lm[at] - lm[at - 1]) / (lq[at] - lq[at - 1]);
                takenM += -d * p;
            } else {
                // Newest layers first: the first start whose suffix reaches the target.
                size_t j = layers;
                while (j > 0 && lq[layers] - lq[j] < target - 1e-7) --j;
                takenQ = lq[layers] - lq[j];
                takenM = lm[layers] - lm[j];
                const size_t at = j < layers ? j : 0;
                const double d = takenQ - target, p = (lm[at + 1] - lm[at]) / (lq[at + 1] - lq[at]);
                takenM += -d * p;
            }
            unit = (takenM - tm) / issue.quantity;
        }
        total += unit * issue.quantity;
    }
    return total;
}

// The month's documents (or the first line of a new document) priced by hand from the goods' rows.
void ByHand(benchmark::State& state, bool firstLine) {
    const int method = static_cast<int>(state.range(1));
    const std::string path = CostingFile(static_cast<int>(state.range(0)), method);
    const std::vector<Issue> issues = firstLine ? std::vector<Issue>{{1, "", "20241228", 3}} : IssuesOf(path);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    vx::dao::RegisterJetDialect(db);
    double total = 0;
    const FaultCounter faults(state);
    for (auto _ : state) {
        total = PriceMonthByHand(issues, method, db);
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(firstLine ? "unit cost " + std::to_string(std::round(total / 3 * 1e4) / 1e4)
                             : std::to_string(issues.size()) + " issues, " + std::to_string(total));
    sqlite3_close(db);
}

void MonthIssuesByHand(benchmark::State& state) { ByHand(state, false); }
// The first line by hand: the goods' rows read once with one statement, the line priced from them.
void IssueLineByHand(benchmark::State& state) { ByHand(state, true); }

// ---- the table by goods ----

__attribute__((noinline)) int TableByGoods(CDaoDatabase& db, CChClassRowArray& rows, CQxDataArray& records) {
    return vx::inventory::BuildClassRows(&db, -1, "", "", "", 1, 1, "20240101", "20241231", rows, records);
}

void ClassRows(benchmark::State& state) {
    Session();
    const std::string path = TableFile(static_cast<int>(state.range(0)));
    CDaoDatabase db;
    db.Open(path.c_str());
    CChClassRowArray rows;
    CQxDataArray records;
    const FaultCounter faults(state);
    for (auto _ : state) benchmark::DoNotOptimize(TableByGoods(db, rows, records));
    state.SetLabel(std::to_string(rows.GetSize()) + " rows");
    db.Close();
}

// A row of the table by goods, by hand.
struct TableOut {
    std::string code, name, attributes[10];
    double value[15];
};

__attribute__((noinline)) size_t TableByGoodsByHand(sqlite3* db) {
    std::vector<TableOut> out;
    std::unordered_map<std::string, size_t> place;
    sqlite3_stmt* st = nullptr;
    // The goods with their name and the ten attributes the table shows, as the code reads them.
    sqlite3_prepare_v2(db,
                       "SELECT KNO,NA,NT0,NT1,NT2,NT3,NT4,NT5,NT6,NT7,NT8,NT9 FROM Ch WHERE ISGOODS='1' ORDER BY KNO",
                       -1, &st, nullptr);
    auto text = [&st](int column) {
        const unsigned char* t = sqlite3_column_text(st, column);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        TableOut o{text(0), text(1), {}, {}};
        for (int a = 0; a < 10; ++a) o.attributes[a] = text(2 + a);
        place.emplace(o.code, out.size());
        out.push_back(std::move(o));
    }
    sqlite3_finalize(st);
    std::vector<bool> has(out.size());
    sqlite3_prepare_v2(
        db,
        "SELECT KNO,SUM(F*NU*(PT<'20240101' OR YW='')),SUM(F*MY*(PT<'20240101' OR YW='')),"
        "SUM(NU*(PT>='20240101' AND YW<>'' AND F=1)),SUM(MY*(PT>='20240101' AND YW<>'' AND F=1)),"
        "SUM(NU*(PT>='20240101' AND YW<>'' AND F=-1)),SUM(MY*(PT>='20240101' AND YW<>'' AND F=-1)),"
        "SUM(NU*(PT>='20240101' AND (YW='1' OR YW='2'))),SUM(MYS*(PT>='20240101' AND (YW='1' OR YW='2'))) "
        "FROM P3 WHERE PT<='20241231' GROUP BY KNO",
        -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string code = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        auto at = place.find(code);
        if (at == place.end()) continue;
        double* v = out[at->second].value;
        for (int g = 0; g < 4; ++g) {
            v[3 * g] = sqlite3_column_double(st, 1 + 2 * g);
            v[3 * g + 2] = sqlite3_column_double(st, 2 + 2 * g);
            v[3 * g + 1] = std::fabs(v[3 * g]) > 1e-6 ? v[3 * g + 2] / v[3 * g] : 0;
        }
        v[12] = v[0] + v[3] - v[6];
        v[14] = v[2] + v[5] - v[8];
        v[13] = std::fabs(v[12]) > 1e-6 ? v[14] / v[12] : 0;
        has[at->second] = true;
    }
    sqlite3_finalize(st);
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (has[i]) out[kept++] = std::move(out[i]);
    out.resize(kept);
    return out.size();
}

void ClassRowsByHand(benchmark::State& state) {
    const std::string path = TableFile(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    vx::dao::RegisterJetDialect(db);
    size_t count = 0;
    const FaultCounter faults(state);
    for (auto _ : state) benchmark::DoNotOptimize(count = TableByGoodsByHand(db));
    state.SetLabel(std::to_string(count) + " rows");
    sqlite3_close(db);
}

void Lines(benchmark::internal::Benchmark* b) {
    for (int lines : {1000, 10000, 100000})
        for (int method : {0, 1, 2}) b->Args({lines, method});
}

}  // namespace

BENCHMARK(IssueLineCold)->Apply(Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(IssueLineByHand)->Apply(Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(IssueLineRead)->Apply(Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(IssueLineWarm)->Apply(Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(IssueLineMonths)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 3, 6, 9, 12}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MonthIssues)->Apply(Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthIssuesByHand)->Apply(Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(ClassRows)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClassRowsByHand)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
