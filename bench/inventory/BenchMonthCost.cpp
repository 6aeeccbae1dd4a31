// The month's issue-cost computation and its write-back on a year file of
// 100,000 document lines over 5,000 goods in two warehouses (each goods a
// purchase and a sale in every month from January to October), beside the
// same work written by hand for SQLite on the same file.
//  - sheet: the rows of June's issue-cost sheet (one grouped statement over
//    every line up to June);
//  - write-back: June's unit price written into the issues of every goods
//    and the month recorded (SaveMonthCosts, one transaction), against
//    prepared statements per goods in one transaction: the price, each
//    distinct quantity's amount rounded once as the sheet shows it, the
//    goods' balance, and the rest of the total on the last issue when the
//    rows' amounts do not add up to it.
// The file is generated once per run in the run's folder (BenchFiles.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BenchFiles.h"
#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/costing/StockLedger.h"
#include "platform/base/DecimalRounding.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqliteDialect.h"

namespace {

// Five thousand goods times ten months times two lines, a purchase and a sale, give the 100,000
// lines. The month count must stay at 6 or more, because every benchmark here works on month 06.
constexpr int kGoods = 5000;
constexpr int kMonths = 10;

// Maps index 0 to "1-0001" and 4999 to "1-5000". The fill and both write-backs take their codes
// from here, so they address the same goods.
std::string GoodsCode(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "1-%04d", i + 1);
    return code;
}

// Builds the year file in its constructor and afterwards only holds its path. Each benchmark opens
// its own connection to that path, so the constructor closes its connection when the fill is done.
struct BenchFile {
    BenchFile() {
        path = vx::bench::RunFolder() + "/2024.zpf";
        CDaoDatabase db;
        db.Create(path.c_str());
        db.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        CBusinessMonths::Reset(&db, 2024);
        CChTables::UpgradeDatabase(&db);
        CChTables::InitNewDatabase(&db, 2024);
        // One transaction spans all the inserts; without it SQLite would commit each of the
        // 100,000 lines on its own.
        CDaoTransaction fill(&db);
        db.Execute("Insert Into GdLib(KNO,NA) Values('02','二库')");
        for (int i = 0; i < kGoods; ++i) {
            // Odd indexes go to warehouse 02 and even ones to 01. The write-backs repeat this rule
            // to find a goods' lines.
            const std::string code = GoodsCode(i), cno = i % 2 ? "02" : "01";
            db.Execute(("Insert Into Ch(KNO,NA,ISGOODS,CLAS) Values('" + code + "','货','1',2)").c_str());
            for (int m = 1; m <= kMonths; ++m) {
                char sql[512];
                // The purchase has sign F=1 and a unit price of 3 + m, so the average cost shifts
                // from month to month. For index 0 in June that is quantity 10 and amount 10 * 9 =
                // 90.
                std::snprintf(sql, sizeof sql,
                              "Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,DJ,CNO,KNO) Values('0','%06d','%02d',"
                              "'2024%02d05',%d,1,%d,%d,0,'%s','%s')",
                              m, m, m, i + 1, 10 + i % 7, (10 + i % 7) * (3 + m), cno.c_str(), code.c_str());
                db.Execute(sql);
                // The sale carries F=-1 with amount and price 0, which the write-back fills in.
                // Its quantity is 3 to 7 against a purchase of at least 10, so no goods' balance
                // reaches zero.
                std::snprintf(sql, sizeof sql,
                              "Insert Into P3(YW,GNO,PTT,PT,RN,F,NU,MY,DJ,CNO,KNO) Values('1','%06d','%02d',"
                              "'2024%02d20',%d,-1,%d,0,0,'%s','%s')",
                              m, m, m, i + 1, 3 + i % 5, cno.c_str(), code.c_str());
                db.Execute(sql);
            }
        }
        fill.Commit();
        db.Close();
    }
    std::string path;  // in the run's folder, which goes with the run
};

// The benchmark library may call a benchmark function several times while it settles the iteration
// count; the static builds the file on the first call only. Callers use it before their timed
// loop, so the fill is not measured.
BenchFile& File() {
    static BenchFile file;
    return file;
}

void Sheet(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(File().path.c_str());
    std::vector<vx::inventory::CCostSheetRow> rows;
    for (auto _ : state) benchmark::DoNotOptimize(vx::inventory::ComputeCostSheetRows("06", 0, rows, &db));
    state.SetLabel(std::to_string(rows.size()) + " rows");
    db.Close();
}

// Does the sheet's work with one grouped statement and a loop over its rows. Preparing and
// finalizing stay inside the timed loop, so each iteration pays for them too.
void SheetByHand(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(File().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    vx::dao::RegisterJetDialect(db);  // the columns' own collation
    // Column 0 counts June's issue lines, 1 and 2 are the opening quantity and amount, 3 and 4
    // June's receipts, 5 and 6 June's issues. F signs the opening and receipt sums, so earlier
    // issues reduce the opening stock.
    const char* sql =
        "SELECT SUM(PTT='06' AND YW>'0' AND YW<'4'),"
        "SUM(CASE WHEN PTT<'06' OR (YW='' AND PTT='06') THEN F*NU ELSE 0 END),"
        "SUM(CASE WHEN PTT<'06' OR (YW='' AND PTT='06') THEN F*MY ELSE 0 END),"
        "SUM(CASE WHEN (YW='0' OR (YW='4' AND F=1) OR YW='5') AND PTT='06' THEN F*NU ELSE 0 END),"
        "SUM(CASE WHEN (YW='0' OR (YW='4' AND F=1) OR YW='5') AND PTT='06' THEN F*MY ELSE 0 END),"
        "SUM(CASE WHEN YW>'0' AND YW<'4' AND PTT='06' THEN NU ELSE 0 END),"
        "SUM(CASE WHEN YW>'0' AND YW<'4' AND PTT='06' THEN MY ELSE 0 END),CNO,KNO "
        "FROM P3 WHERE PTT<='06' GROUP BY CNO,KNO ORDER BY CNO,KNO";
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
        // Reset in each iteration, so the label gives the rows of one pass and not their sum.
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // A goods without an issue in June needs no unit price and gives no row.
            if (sqlite3_column_int(st, 0) <= 0) continue;
            const double q = sqlite3_column_double(st, 1) + sqlite3_column_double(st, 3);
            const double m = sqlite3_column_double(st, 2) + sqlite3_column_double(st, 4);
            char text[64];
            // The average price is opening plus receipts, amount over quantity, or 0 when the
            // quantity is 0. In the freshly filled file goods 1-0001 has (300 + 90) / (35 + 10),
            // printed as 8.666667.
            std::snprintf(text, sizeof text, "%lf", q != 0 ? m / q : 0);
            benchmark::DoNotOptimize(text);
            ++rows;
        }
        sqlite3_finalize(st);
    }
    state.SetLabel(std::to_string(rows) + " rows");
    sqlite3_close(db);
}

void WriteBack(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(File().path.c_str());
    std::vector<vx::inventory::CMonthCost> costs;
    // The prices are fixed at 4.5, 5.5 or 6.5 by index instead of being taken from the sheet, and
    // the hand-written version uses the same ones. The list is built outside the timed loop.
    for (int i = 0; i < kGoods; ++i) costs.push_back({i % 2 ? "02" : "01", GoodsCode(i).c_str(), 4.5 + i % 3});
    for (auto _ : state) vx::inventory::SaveMonthCosts("06", costs, "001", &db);
    // Sales are filled with price 0, so this counts the June sales that have received a price. It
    // runs after the timed loop.
    state.SetLabel(std::to_string(QueryLong(&db, "Select Count(*) From P3 Where PTT='06' And YW='1' And DJ>0")) +
                   " issues");
    db.Close();
}

void WriteBackByHand(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(File().path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    // Has to come before the statements are prepared: SQLite refuses to compile a comparison that
    // needs an unregistered collation.
    vx::dao::RegisterJetDialect(db);
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* quantities = nullptr;
    sqlite3_stmt* amount = nullptr;
    sqlite3_stmt* sums = nullptr;
    sqlite3_stmt* last = nullptr;
    sqlite3_stmt* rest = nullptr;
    // Shared condition for June's issues of one goods, with ?2 the warehouse and ?3 the goods. ?1
    // is left for the value being written, which is why the statements that only read still bind
    // from 2.
    const char* issues = " PTT='06' AND CNO=?2 AND KNO=?3 AND YW>'0' AND YW<='3'";
    sqlite3_prepare_v2(db, (std::string("UPDATE P3 SET DJ=round(?1,4) WHERE") + issues).c_str(), -1, &update, nullptr);
    sqlite3_prepare_v2(db,
                       (std::string("SELECT NU,COUNT(*) FROM P3 WHERE") + issues + " AND NU IS NOT NULL GROUP BY NU").c_str(),
                       -1, &quantities, nullptr);
    sqlite3_prepare_v2(db, (std::string("UPDATE P3 SET MY=?1 WHERE") + issues + " AND NU=?4").c_str(), -1, &amount,
                       nullptr);
    // Column 0 is the balance after June. Column 1 is the value of all lines except June's issues,
    // which is what those issues must take when the balance is nil.
    sqlite3_prepare_v2(db,
                       "SELECT SUM(F*NU),SUM(IIF(PTT='06' AND YW>'0' AND YW<='3',0,F*MY)) FROM P3 WHERE PTT<='06' "
                       "AND CNO=?1 AND KNO=?2",
                       -1, &sums, nullptr);
    // The descending order puts the month's last issue first, and only that row is fetched.
    sqlite3_prepare_v2(db, (std::string("SELECT RN,NU,YW,GNO FROM P3 WHERE") + issues + " ORDER BY YW DESC,GNO DESC,RN DESC")
                               .c_str(), -1, &last, nullptr);
    sqlite3_prepare_v2(db, "UPDATE P3 SET MY=?1 WHERE PTT='06' AND CNO=?2 AND KNO=?3 AND YW=?4 AND GNO=?5 AND RN=?6", -1,
                       &rest, nullptr);
    // Returns the rounded product as signed whole cents, so cents(3, 4.5) is 1350. Whole numbers
    // let the amounts be added and compared exactly.
    auto cents = [](double a, double b) {
        std::uint64_t units = 0;
        bool negative = false;
        vx::RoundedProductUnits(a, b, 1, 2, units, negative);
        return negative ? -static_cast<long long>(units) : static_cast<long long>(units);
    };
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start, not at the first update, and all goods
        // share one commit.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        int changed = 0;
        for (int i = 0; i < kGoods; ++i) {
            const std::string code = GoodsCode(i);
            const char* cno = i % 2 ? "02" : "01";
            const double price = 4.5 + i % 3;
            sqlite3_bind_double(update, 1, price);
            sqlite3_bind_text(update, 2, cno, -1, SQLITE_STATIC);
            // Bindings outlive a reset, while the code string dies with this pass of the loop, so
            // SQLite is told to copy it. The warehouse is a literal and needs no copy.
            sqlite3_bind_text(update, 3, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(update);
            // Read straight after the price update, since the amount updates below would replace
            // the count.
            changed += sqlite3_changes(db);
            sqlite3_reset(update);
            sqlite3_bind_text(quantities, 2, cno, -1, SQLITE_STATIC);
            sqlite3_bind_text(quantities, 3, code.c_str(), -1, SQLITE_TRANSIENT);
            // The quantities are collected and the query reset first, so no amount is updated
            // while a select on the same table is still open.
            std::vector<std::pair<double, long long>> distinct;
            while (sqlite3_step(quantities) == SQLITE_ROW)
                distinct.emplace_back(sqlite3_column_double(quantities, 0), sqlite3_column_int64(quantities, 1));
            sqlite3_reset(quantities);
            long long written = 0;
            double issued = 0;
            // Each distinct quantity is rounded once and counted for all its lines: two issues of
            // 3 at 4.5 add 2700 cents to written and 6 to issued.
            for (const auto& [nu, count] : distinct) {
                const long long c = cents(nu, price);
                written += c * count;
                issued += nu * static_cast<double>(count);
                sqlite3_bind_double(amount, 1, static_cast<double>(c) / 100);
                sqlite3_bind_text(amount, 2, cno, -1, SQLITE_STATIC);
                sqlite3_bind_text(amount, 3, code.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(amount, 4, nu);
                sqlite3_step(amount);
                sqlite3_reset(amount);
            }
            sqlite3_bind_text(sums, 1, cno, -1, SQLITE_STATIC);
            sqlite3_bind_text(sums, 2, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(sums);
            // With a balance of nil, allowing 1e-6 for floating-point residue, the issues must use
            // up the whole remaining value. Otherwise the total is the issued quantity times the
            // price, rounded once.
            const long long total = std::fabs(sqlite3_column_double(sums, 0)) <= 1e-6
                                        ? cents(sqlite3_column_double(sums, 1), 1)
                                        : cents(vx::RoundedValue(issued, 6), price);
            sqlite3_reset(sums);
            // For index 0 both sides are 1350 cents, so nothing is left to place.
            if (total == written) continue;
            sqlite3_bind_text(last, 2, cno, -1, SQLITE_STATIC);
            sqlite3_bind_text(last, 3, code.c_str(), -1, SQLITE_TRANSIENT);
            // Without an issue in the month there is no line to carry the difference, and nothing
            // is written.
            if (sqlite3_step(last) == SQLITE_ROW) {
                // The last issue gets its own amount plus the difference. Two issues of 0.003 at
                // 4.5 round to 1 cent each, but 0.006 * 4.5 rounds to 3, so the last one becomes 1
                // + 3 - 2 = 2 cents.
                const long long c = cents(sqlite3_column_double(last, 1), price) + total - written;
                sqlite3_bind_double(rest, 1, static_cast<double>(c) / 100);
                sqlite3_bind_text(rest, 2, cno, -1, SQLITE_STATIC);
                sqlite3_bind_text(rest, 3, code.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(rest, 4, reinterpret_cast<const char*>(sqlite3_column_text(last, 2)), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(rest, 5, reinterpret_cast<const char*>(sqlite3_column_text(last, 3)), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_int64(rest, 6, sqlite3_column_int64(last, 0));
                sqlite3_step(rest);
                sqlite3_reset(rest);
            }
            sqlite3_reset(last);
        }
        // Deleting before inserting keeps a single record for the month however often the loop
        // runs.
        sqlite3_exec(db, "DELETE FROM SysCsTab WHERE Cs=6 AND CsN=6", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(6,6,'','001')", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.SetLabel(std::to_string(changed) + " issues");
    }
    // All statements are finalized before closing, because sqlite3_close refuses a connection that
    // still has some open.
    sqlite3_finalize(update);
    sqlite3_finalize(quantities);
    sqlite3_finalize(amount);
    sqlite3_finalize(sums);
    sqlite3_finalize(last);
    sqlite3_finalize(rest);
    sqlite3_close(db);
}

}  // namespace

// By default the benchmarks run in the order registered, so the sheets read the file before the
// write-backs change June's issues.
BENCHMARK(Sheet)->Unit(benchmark::kMillisecond);
BENCHMARK(SheetByHand)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBack)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBackByHand)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
