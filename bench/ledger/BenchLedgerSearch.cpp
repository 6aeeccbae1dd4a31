// The ledger record search on the year file of 1,000,000 voucher lines and
// 2,000 accounts (LedgerBenchFile.h): a summary text over the whole year, as
// the search document runs it after OK in its conditions dialog: the checks
// with their count, then the search with the names and the total line. One
// text is held by about one line in six ("管理费"), the other by none
// ("招待费", where the count ends the search). Beside each, the same work
// written by hand for SQLite: the count, the ordered search with its rows
// copied out, and the account names. Warm calls: the file stays open and the
// first call is made, untimed, before. Reads only.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "LedgerBenchFile.h"
#include "ledger/books/LedgerSearchConditions.h"
#include "ledger/books/LedgerSearchRow.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqliteDialect.h"

namespace {

long Search(CDaoDatabase& db, const char* text) {
    CLedgerSearchConditions conditions(1);
    conditions.m_strSummary = text;
    CLedgerSearchConditions::Field field = CLedgerSearchConditions::kNoField;
    CLedgerSearchRowArray rows;
    if (conditions.Check(&db, field).IsEmpty())
        CLedgerSearchRow::Query(conditions.BuildSearchSql(), rows, &db, conditions.AccountTable());
    benchmark::DoNotOptimize(rows.GetData());
    return static_cast<long>(rows.GetSize());
}

void SearchBySummary(benchmark::State& state, const char* text) {
    CDaoDatabase db;
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    long found = Search(db, text);
    for (auto _ : state) found = Search(db, text);
    state.counters["rows"] = static_cast<double>(found);
    db.Close();
}

void BM_SearchBySummary_Found(benchmark::State& state) { SearchBySummary(state, "管理费"); }
BENCHMARK(BM_SearchBySummary_Found)->Unit(benchmark::kMillisecond);

void BM_SearchBySummary_None(benchmark::State& state) { SearchBySummary(state, "招待费"); }
BENCHMARK(BM_SearchBySummary_None)->Unit(benchmark::kMillisecond);

// The search for SQLite: its statements prepared once, the rows and names copied out.
class HandSearch {
public:
    HandSearch() {
        if (sqlite3_open_v2(CLedgerBenchFile::CachedPath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            std::abort();
        vx::dao::RegisterJetDialect(h);  // the columns' own collation
        sqlite3_exec(h, "PRAGMA mmap_size=2147483648", nullptr, nullptr, nullptr);
        const char* where = "FROM P0 WHERE CAST(TT AS INTEGER)>=1 AND CAST(TT AS INTEGER)<=12 AND MK='4' "
                            "AND instr(MRY,?1)>0";
        if (sqlite3_prepare_v2(h, (std::string("SELECT count(*) ") + where).c_str(), -1, &count, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(h,
                               (std::string("SELECT F,MY,rtrim(T),rtrim(CER),rtrim(KNO),rtrim(MRY) ") + where +
                                " ORDER BY TT,CER")
                                   .c_str(),
                               -1, &search, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(h, "SELECT rtrim(KNO),rtrim(NA) FROM Subt", -1, &names, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~HandSearch() {
        sqlite3_finalize(count);
        sqlite3_finalize(search);
        sqlite3_finalize(names);
        sqlite3_close(h);
    }
    long Run(const std::string& text) {
        struct Row {
            int direction;
            double amount;
            std::string date, number, account, summary, name;
        };
        auto column = [](sqlite3_stmt* st, int c) {
            const unsigned char* p = sqlite3_column_text(st, c);
            return std::string(p ? reinterpret_cast<const char*>(p) : "");
        };
        sqlite3_bind_text(count, 1, text.c_str(), -1, SQLITE_STATIC);
        const long n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : 0;
        sqlite3_reset(count);
        if (n == 0) return 0;
        std::vector<Row> rows;
        sqlite3_bind_text(search, 1, text.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(search) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int(search, 0), sqlite3_column_double(search, 1), column(search, 2),
                            column(search, 3), column(search, 4), column(search, 5), std::string()});
        sqlite3_reset(search);
        std::unordered_map<std::string, std::string> byCode;
        while (sqlite3_step(names) == SQLITE_ROW) byCode.emplace(column(names, 0), column(names, 1));
        sqlite3_reset(names);
        for (Row& row : rows) {
            const auto it = byCode.find(row.account);
            if (it != byCode.end()) row.name = it->second;
        }
        benchmark::DoNotOptimize(rows.data());
        return static_cast<long>(rows.size());
    }

private:
    sqlite3* h = nullptr;
    sqlite3_stmt *count = nullptr, *search = nullptr, *names = nullptr;
};

void SearchByHand(benchmark::State& state, const char* text) {
    HandSearch hand;
    const std::string utf8 = vx::GbkToUtf8(text);
    long found = hand.Run(utf8);
    for (auto _ : state) found = hand.Run(utf8);
    state.counters["rows"] = static_cast<double>(found);
}

void BM_SearchBySummary_Found_HandWritten(benchmark::State& state) { SearchByHand(state, "管理费"); }
BENCHMARK(BM_SearchBySummary_Found_HandWritten)->Unit(benchmark::kMillisecond);

void BM_SearchBySummary_None_HandWritten(benchmark::State& state) { SearchByHand(state, "招待费"); }
BENCHMARK(BM_SearchBySummary_None_HandWritten)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
