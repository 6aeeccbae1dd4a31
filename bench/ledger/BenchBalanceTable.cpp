// Opening the balance and turnover table of every account at every level
// (2,000 accounts) over the year on the ledger's year file of 1,000,000
// voucher lines (LedgerBenchFile.h): the accounts listed depth first, the
// period sums, the rows built, recomputed and formatted, as the document's
// opening does after its conditions dialog. The document's templates are
// stored once before the figure (in a working copy of the file), as a table
// opened before finds them.
//
// Beside it, the same table by hand for SQLite, and both in turns (InTurns),
// whose ratio holds steady on a loaded machine where the two benches timed
// apart swing by a third. Counted by callgrind, an opening of the table takes
// 4.31e9 instructions and the hand twin 4.17e9 (1.03x); nearly all of both is
// SQLite's aggregate and the columns' text collation, which they share.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchFiles.h"
#include "LedgerBenchFile.h"
#include "core/db/DbFiles.h"
#include "core/db/QxDataArray.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/books/LedgerRow.h"
#include "ledger/books/ui/ZwFaShengEDoc.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"
#include "platform/win/WinApp.h"

namespace {

// The template tables of a year file, which the generated file leaves out.
void AddTemplateTables(CDaoDatabase& db) {
    if (TableExists(&db, "QxFormFormula")) return;
    db.Execute("CREATE TABLE QxFormFormula(nFlag Long,nForm Long,nCol Long,nType Long,nFact Long,nLess Long,"
               "nMore Long,sFormula Char(200))");
    db.Execute("CREATE TABLE QxFormTopWord(nFlag Long,nForm Long,nCol1 Long,nRow1 Long,nCol2 Long,nRow2 Long,"
               "sWords Char(100))");
    db.Execute("CREATE TABLE QxFormHeadNote(nFlag Long,nForm Long,bIsTail Long,nRow Long,nColPecent Long,"
               "bIsUse Long,bIsSystem Long,sNote Char(20),sWords Char(200))");
}

// One copy per process: the library calls a bench function more than once.
const std::string& CachedCopy() {
    static const std::string copy = CLedgerBenchFile::WorkingCopy("balance.zpf");
    return copy;
}

// What the document's opening does after its conditions dialog (a function of
// its own, so that an instruction count can single it out).
[[gnu::noinline]] void OpenTable(CZwFaShengEDoc& doc) {
    doc.LoadData();
    doc.RecomputeAll();
    doc.FormatNumbers();
    benchmark::DoNotOptimize(doc.rows.GetData());
}

// The document of the table on the working copy, its templates stored, opened once.
class ProgramTable {
public:
    ProgramTable() {
        db.Open(CachedCopy().c_str());
        AddTemplateTables(db);
        doc.m_bAutoDelete = FALSE;
        doc.pDatabase = &db;
        doc.nModule = 1;
        doc.nFlag = 106;
        doc.docEntry = CDocEntry(0, "账簿余额及发生额表", "", 1, "0106", 630, 0);
        doc.nExtraCells = CZwFaShengEDoc::kExtraCells;
        doc.m_strAccount.Empty();
        doc.m_strLevel = "0";
        doc.m_bWithTurnover = 1;
        doc.m_strStart = "20240101";
        doc.m_strEnd = "20241231";
        doc.BuildFromTemplate();
        doc.LoadData();  // stores the template of the kinds found
    }
    ~ProgramTable() { db.Close(); }

    void Run() { OpenTable(doc); }

    // The rows, the template, and the figures the rows show, as the hand version adds them up.
    void Count(benchmark::State& state) const {
        state.counters["rows"] = doc.GetRowCount();
        state.counters["template"] = doc.docEntry.nNumber;
        const int debit = doc.FindColumnOfField(CZwFaShengEDoc::kDebitAmountField);
        const int closing = doc.ExtraCellIndex(CZwFaShengEDoc::kClosingAmountCell);
        double debits = 0, closings = 0;
        for (INT_PTR r = 0; r < doc.rows.GetSize(); ++r) {
            debits += TextToDouble(doc.rows[r][debit]);
            closings += std::fabs(TextToDouble(doc.rows[r][closing]));
        }
        state.counters["debit"] = debits;
        state.counters["closing"] = closings;
    }

private:
    CDaoDatabase db;
    CZwFaShengEDoc doc;
};

void BM_BalanceTable_AllLevels(benchmark::State& state) {
    ProgramTable table;
    for (auto _ : state) table.Run();
    table.Count(state);
}
BENCHMARK(BM_BalanceTable_AllLevels)->Unit(benchmark::kMillisecond);

// The table's one aggregate statement alone, on the same copy and in the same
// process as the table: the document's own share is the difference.
void BM_BalanceTable_StatementOnly(benchmark::State& state) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    CQxDataArray accounts;
    CZwSubt(1).ListSubtree(&db, accounts);
    const std::string path = state.range(0) ? CachedCopy() : CLedgerBenchFile::CachedPath();
    db.Close();
    db.Open(path.c_str());
    long rows = 0;
    auto query = [&] {
        CQxDataArray listed(accounts);
        CArray<double, double> sums[6];
        int kinds = 0;
        rows = CLedgerRow().QueryPeriodSums(0, 0, 0, 0, "", "20240101", "20241231", "P0", &db, kinds, listed, sums);
        benchmark::DoNotOptimize(sums[4].GetData());
    };
    query();
    for (auto _ : state) query();
    state.counters["rows"] = static_cast<double>(rows);
    db.Close();
}
BENCHMARK(BM_BalanceTable_StatementOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same table by hand for SQLite: the accounts in code order, one GROUP BY KNO over P0,
// and each group added to its account and to every ancestor in C++ (the figures the
// document's rows are made from, not yet formatted).
class HandTable {
public:
    struct Row {
        std::string code, name;
        int kind = 0;
        double figures[6] = {};
    };

    HandTable() {
        if (sqlite3_open_v2(CachedCopy().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
        vx::dao::RegisterJetDialect(h);  // the columns' own collation
        sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(h, "SELECT KNO,NA,FZ FROM Subt ORDER BY KNO", -1, &accounts, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(h,
                               "SELECT sum(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
                               "sum(CASE WHEN F>0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),"
                               "sum(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN MY ELSE 0 END),"
                               "sum(CASE WHEN F<0 AND T>=?1 AND CER<>'' THEN NU ELSE 0 END),sum(F*MY),sum(F*NU),KNO "
                               "FROM P0 WHERE T<=?2 AND MK='4' GROUP BY KNO",
                               -1, &sums, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_bind_text(sums, 1, "20240101", -1, SQLITE_STATIC);
        sqlite3_bind_text(sums, 2, "20241231", -1, SQLITE_STATIC);
    }
    ~HandTable() {
        sqlite3_finalize(accounts);
        sqlite3_finalize(sums);
        sqlite3_close(h);
    }

    [[gnu::noinline]] void Run() {
        rows.clear();
        std::unordered_map<std::string, size_t> byCode;
        while (sqlite3_step(accounts) == SQLITE_ROW) {
            Row r;
            r.code = reinterpret_cast<const char*>(sqlite3_column_text(accounts, 0));
            while (!r.code.empty() && r.code.back() == ' ') r.code.pop_back();
            r.name = reinterpret_cast<const char*>(sqlite3_column_text(accounts, 1));
            r.kind = sqlite3_column_int(accounts, 2);
            byCode.emplace(r.code, rows.size());
            rows.push_back(std::move(r));
        }
        sqlite3_reset(accounts);
        while (sqlite3_step(sums) == SQLITE_ROW) {
            std::string kno = reinterpret_cast<const char*>(sqlite3_column_text(sums, 6));
            while (!kno.empty() && kno.back() == ' ') kno.pop_back();
            double figures[6];
            for (int j = 0; j < 6; ++j) figures[j] = sqlite3_column_double(sums, j);
            auto add = [&](const std::string& code) {
                auto at = byCode.find(code);
                if (at == byCode.end()) return;
                for (int j = 0; j < 6; ++j) rows[at->second].figures[j] += figures[j];
            };
            add(kno);
            for (size_t dash = kno.find('-'); dash != std::string::npos; dash = kno.find('-', dash + 1))
                add(kno.substr(0, dash));
        }
        sqlite3_reset(sums);
        benchmark::DoNotOptimize(rows.data());
    }

    // The rows, and the debit turnover and the closing balance of every row, to the cent as the table shows them.
    void Count(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "rows"] = static_cast<double>(rows.size());
        double debits = 0, closings = 0;
        for (const Row& r : rows) {
            debits += RoundDouble(r.figures[0], 2);
            closings += std::fabs(RoundDouble(r.figures[4], 2));
        }
        state.counters[prefix + "debit"] = debits;
        state.counters[prefix + "closing"] = closings;
    }

    std::vector<Row> rows;

private:
    sqlite3* h = nullptr;
    sqlite3_stmt* accounts = nullptr;
    sqlite3_stmt* sums = nullptr;
};

void BM_BalanceTable_HandWritten(benchmark::State& state) {
    HandTable hand;
    hand.Run();
    for (auto _ : state) hand.Run();
    hand.Count(state, "");
}
BENCHMARK(BM_BalanceTable_HandWritten)->Unit(benchmark::kMillisecond);

// The document's table and the hand twin in turns, one of each an iteration,
// the order swapped every iteration, so that a change of load weighs on both
// alike. The time shown is the table's. "ratio" is the median of the
// iterations' ratios of the table's time to the twin's, "cpu_ratio" the same
// in the thread's processor time (the kernel's part included), and "hand_ms"
// the twin's median time: a burst of load in one iteration moves none of them.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void BM_BalanceTable_InTurns(benchmark::State& state) {
    ProgramTable table;
    HandTable hand;
    hand.Run();
    struct Took {
        double wall = 0, cpu = 0;
    };
    auto timed = [](auto&& run) {
        auto cpuNow = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
        };
        const double cpu = cpuNow();
        const auto wall = std::chrono::steady_clock::now();
        run();
        return Took{std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), cpuNow() - cpu};
    };
    std::vector<double> ratios, cpuRatios, handTimes;
    bool tableFirst = true;
    for (auto _ : state) {
        Took ours, theirs;
        if (tableFirst) {
            ours = timed([&] { table.Run(); });
            theirs = timed([&] { hand.Run(); });
        } else {
            theirs = timed([&] { hand.Run(); });
            ours = timed([&] { table.Run(); });
        }
        tableFirst = !tableFirst;
        state.SetIterationTime(ours.wall);
        ratios.push_back(ours.wall / theirs.wall);
        cpuRatios.push_back(theirs.cpu > 0 ? ours.cpu / theirs.cpu : 0);
        handTimes.push_back(theirs.wall * 1e3);
    }
    table.Count(state);
    hand.Count(state, "hand_");
    state.counters["ratio"] = Median(ratios);
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["hand_ms"] = Median(handTimes);
}
BENCHMARK(BM_BalanceTable_InTurns)->UseManualTime()->MinTime(5)->Unit(benchmark::kMillisecond);

}  // namespace

// The document shows the wait dialog while it builds its rows: an application on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vx::bench::QtRuntimeFolderInRun();
    QApplication app(argc, argv);
    vx::win::InstallDefaultGuiFont();  // windows in the program's font, as the program shows them
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
