// The report calculation on the ledger's bench year file (1,000,000 voucher
// lines, LedgerBenchFile.h): a report of 50 rows and 20 columns whose 1,000
// fetch formulas take, for 50 accounts, the closing balance (yjm) of months
// 1..10 and the debit turnover (fj) of months 1..10, calculated by the
// calculation walk with the evaluator, its snapshots and the ledger
// database kept from cell to cell. Each iteration is a fresh calculation:
// the month sums the ledger keeps (LedgerSumCache.h) are dropped first.
// Beside it the same figures computed by hand: with two prepared SQLite
// statements, one per cell, and with one grouped statement per account.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "LedgerBenchFile.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "ledger/accounts/LedgerFunctions.h"
#include "ledger/accounts/LedgerSumCache.h"
#include "ledger/accounts/LedgerVariables.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"
#include "report/designer/QxbbDocCore.h"
#include "report/designer/ReportFunctions.h"
#include "report/designer/ReportVariables.h"
#include "report/designer/ReportWalk.h"

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 20;

// The application as the evaluator sees it: the ledger's functions, then
// the report's; the cached file is the open year file.
class BenchHost : public IFormulaHost {
public:
    BenchHost() : path(CLedgerBenchFile::CachedPath()) {
        db.Open(path);
        vx::formula::SetFormulaHost(this);
    }
    ~BenchHost() override {
        vx::formula::SetFormulaHost(nullptr);
        db.Close();
    }
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override {
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        if (!calc) return 0;
        const int answer = CLedgerFunctions::Call(*calc, name, args, result, type);
        return answer != 0 ? answer : CReportFunctions::Call(*calc, name, args, result, type);
    }
    CDaoDatabase* GetYearDatabase() override { return &db; }
    CString GetYearFilePath() override { return path; }
    CString GetOperatorNumber() override { return CLedgerBenchFile::kReviewer; }
    CString GetOperatorName() override { return CString(); }

    CString path;
    CDaoDatabase db;
};

BenchHost& Host() {
    static BenchHost host;
    return host;
}

sqlite3* OpenByHand() {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(CLedgerBenchFile::CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    vx::dao::RegisterJetDialect(h);
    sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
    return h;
}

// The report's accounts: 50 leaf accounts with lines, in code order.
const std::vector<std::string>& Accounts() {
    static const std::vector<std::string> accounts = [] {
        std::vector<std::string> codes;
        sqlite3* h = OpenByHand();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT DISTINCT rtrim(KNO) FROM P0 WHERE TT='01' ORDER BY 1", -1, &st, nullptr);
        std::vector<std::string> all;
        while (sqlite3_step(st) == SQLITE_ROW) all.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(h);
        for (size_t i = 0; i < all.size() && codes.size() < kRows; i += std::max<size_t>(1, all.size() / kRows))
            codes.push_back(all[i]);
        return codes;
    }();
    return accounts;
}

// Column c: the balance at the end of month c + 1 (c < 10), else the debit
// turnover of month c - 9.
CString Formula(int column, const std::string& account) {
    CString f;
    if (column < 10)
        f.Format("yjm(%s,%d)", account.c_str(), column + 1);
    else
        f.Format("fj(%s,%d)", account.c_str(), column - 9);
    return f;
}

// The cells from one statement per account: its posted lines summed by
// month, opening row and direction, the cells added up from those.
struct GroupedStatement {
    explicit GroupedStatement(sqlite3* h) {
        sqlite3_prepare_v2(h,
                           "SELECT TT,CER='',F,sum(MY),sum(F*MY) FROM P0 WHERE (KNO=?1 OR (KNO>=?2 AND KNO<?3)) "
                           "AND MK='4' GROUP BY 1,2,3",
                           -1, &st, nullptr);
    }
    ~GroupedStatement() { sqlite3_finalize(st); }
    void Compute(std::vector<double>& cells) {
        struct Group {
            int month;
            bool opening;
            int f;
            double sum, signedSum;
        };
        std::vector<Group> read;
        for (int r = 0; r < kRows; ++r) {
            const std::string& own = Accounts()[r % Accounts().size()];
            const std::string lo = own + "-", hi = own + ".";
            sqlite3_bind_text(st, 1, own.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, lo.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, hi.c_str(), -1, SQLITE_STATIC);
            read.clear();
            while (sqlite3_step(st) == SQLITE_ROW)
                read.push_back({std::atoi(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                sqlite3_column_int(st, 1) != 0, sqlite3_column_int(st, 2),
                                sqlite3_column_double(st, 3), sqlite3_column_double(st, 4)});
            sqlite3_reset(st);
            for (int c = 0; c < kColumns; ++c) {
                const int month = c < 10 ? c + 1 : c - 9;
                double v = 0;
                for (const Group& g : read) {
                    if (c < 10 && g.month <= month) v += g.signedSum;
                    if (c >= 10 && g.month == month && !g.opening && g.f > 0) v += g.sum;
                }
                cells[r * kColumns + c] = v;
            }
        }
    }
    sqlite3_stmt* st = nullptr;
};

// The cells by the grouped statement, computed once (the benches' check).
const std::vector<double>& ExpectedCells() {
    static const std::vector<double> cells = [] {
        std::vector<double> v(kRows * kColumns);
        sqlite3* h = OpenByHand();
        {
            GroupedStatement grouped(h);
            grouped.Compute(v);
        }
        sqlite3_close(h);
        return v;
    }();
    return cells;
}

// Whether every cell (a text with two decimals, or empty for 0) is the figure.
bool SameCells(const CStringArray& texts, const std::vector<double>& cells) {
    for (int i = 0; i < kRows * kColumns; ++i) {
        CString t = texts[i];
        t.Remove(',');
        if (std::fabs(std::atof(t.str().c_str()) - cells[i]) > 0.005) return false;
    }
    return true;
}

void BM_CalculateReport(benchmark::State& state) {
    Host();
    CQxbbDocCore doc;
    doc.m_bChildTable = TRUE;
    doc.m_grid.nRowNum = kRows;
    doc.m_grid.nColNum = kColumns;
    doc.m_grid.arCellText.SetSize(kRows * kColumns);
    doc.m_grid.arNumFormat.SetSize(kRows * kColumns);
    const std::vector<std::string>& accounts = Accounts();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            doc.m_grid.arCellText[r * kColumns + c] = "\x01" + Formula(c, accounts[r % accounts.size()]);
            doc.m_grid.arNumFormat[r * kColumns + c] = CQxbbData::Pair{2, 2};
        }
    vx::ledger::AppendDefaultVariables(doc.m_grid.varTable);
    vx::report::AppendDefaultVariables(doc.m_grid.varTable, &Host().db);
    const CString name = Host().path + "/1/12";
    int failed = 0;
    CStringArray texts;
    for (auto _ : state) {
        CLedgerSumCache::Clear();
        CReportCalculation calc;
        calc.Open(doc, name);
        failed = 0;
        while (calc.HasCurrent()) {
            calc.LoadCurrent();
            if (!calc.EvaluateCurrent()) ++failed;
            calc.Advance();
        }
        benchmark::DoNotOptimize(calc.GetTexts().GetData());
        state.PauseTiming();
        texts.Copy(calc.GetTexts());
        state.ResumeTiming();
    }
    if (failed) state.SkipWithError("formulas failed");
    else if (!SameCells(texts, ExpectedCells())) state.SkipWithError("figures differ from the grouped statement");
    state.counters["cells"] = kRows * kColumns;
}
BENCHMARK(BM_CalculateReport)->Unit(benchmark::kMillisecond);

// The same figures with two prepared statements, the connection kept.
void BM_CalculateReportByHand(benchmark::State& state) {
    sqlite3* h = OpenByHand();
    const char* accounts = "(KNO=?1 OR (likelihood(KNO>=?2,0.001) AND likelihood(KNO<?3,0.001)))";
    sqlite3_stmt* balance = nullptr;
    sqlite3_stmt* turnover = nullptr;
    sqlite3_prepare_v2(h, (std::string("SELECT sum(F*MY) FROM P0 WHERE ") + accounts + " AND TT<=?4 AND MK='4'").c_str(),
                       -1, &balance, nullptr);
    sqlite3_prepare_v2(h,
                       (std::string("SELECT sum(MY) FROM P0 WHERE ") + accounts +
                        " AND TT=?4 AND F>0 AND CER<>'' AND MK='4'")
                           .c_str(),
                       -1, &turnover, nullptr);
    std::vector<double> cells(kRows * kColumns);
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r) {
            const std::string& own = Accounts()[r % Accounts().size()];
            const std::string lo = own + "-", hi = own + ".";
            for (int c = 0; c < kColumns; ++c) {
                sqlite3_stmt* st = c < 10 ? balance : turnover;
                char month[3];
                std::snprintf(month, sizeof month, "%02d", c < 10 ? c + 1 : c - 9);
                sqlite3_bind_text(st, 1, own.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 2, lo.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 3, hi.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 4, month, -1, SQLITE_TRANSIENT);
                cells[r * kColumns + c] = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
                sqlite3_reset(st);
            }
        }
        benchmark::DoNotOptimize(cells.data());
    }
    sqlite3_finalize(balance);
    sqlite3_finalize(turnover);
    sqlite3_close(h);
    for (int i = 0; i < kRows * kColumns; ++i)
        if (std::fabs(cells[i] - ExpectedCells()[i]) > 0.005) {
            state.SkipWithError("figures differ from the grouped statement");
            break;
        }
    state.counters["cells"] = kRows * kColumns;
}
BENCHMARK(BM_CalculateReportByHand)->Unit(benchmark::kMillisecond);

// The same figures with one grouped statement per account.
void BM_CalculateReportGroupedByHand(benchmark::State& state) {
    sqlite3* h = OpenByHand();
    std::vector<double> cells(kRows * kColumns);
    {
        GroupedStatement grouped(h);
        for (auto _ : state) {
            grouped.Compute(cells);
            benchmark::DoNotOptimize(cells.data());
        }
    }
    sqlite3_close(h);
    state.counters["cells"] = kRows * kColumns;
}
BENCHMARK(BM_CalculateReportGroupedByHand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
