// The voucher summary on a year file of 1,000,000 voucher lines and 2,000
// accounts (LedgerBenchFile.h): the top-level totals of 100 chosen vouchers,
// of a whole month (about 83,000 lines), and the sub-accounts of the
// 700-customer account over the same month, each beside the same work written
// by hand for SQLite (the keys written as parameter rows, the join grouped by
// the code's segment, the rows read out, all rolled back). Each run writes its
// parameter rows and rolls them back, as the summary does. The file stays open
// between iterations, so these are warm calls.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LedgerBenchFile.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "ledger/vouchers/VoucherSummary.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/DbConnection.h"

namespace {

class OpenCopy {
public:
    OpenCopy() : db(&workspace) { db.Open(CLedgerBenchFile::WorkingCopy("summary.zpf").c_str()); }
    ~OpenCopy() { db.Close(); }
    CDaoWorkspace workspace;
    CDaoDatabase db;
};

OpenCopy& File() {
    static OpenCopy copy;
    return copy;
}

// The keys of the first `limit` vouchers of the month (0: all of them).
CString Keys(const char* month, int limit) {
    QX_Dbset rs(0, 0, 1, &File().db);
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, CString("Select TT+'_'+CER From CerDir Where TT='") + month + "' Order By CER");
    CString keys;
    for (int n = 0; !rs.IsEOF() && (limit == 0 || n < limit); rs.MoveNext(), ++n) keys += rs.m_Text[0];
    rs.Close();
    return keys;
}

void Summary(benchmark::State& state, const CString& prefix, const CString& keys) {
    for (auto _ : state) {
        CVoucherLineArray lines;
        benchmark::DoNotOptimize(CollectAccountTotals(prefix, keys, lines, &File().db));
    }
    state.counters["vouchers"] = keys.GetLength() / 7;
}

void BM_SummaryOfHundredVouchers(benchmark::State& state) { Summary(state, "", Keys("03", 100)); }
void BM_SummaryOfAMonth(benchmark::State& state) { Summary(state, "", Keys("03", 0)); }
void BM_SubAccountsOfAMonth(benchmark::State& state) {
    Summary(state, CLedgerBenchFile::kManyParent, Keys("03", 0));
}

// The summary for SQLite by hand on the same connection, its statements prepared once.
void HandWritten(benchmark::State& state, const std::string& prefix, const CString& keys) {
    sqlite3* h = File().db.RequireConnection().Handle();
    const int d = prefix.empty() ? 0 : static_cast<int>(prefix.size()) + 1;
    const std::string rest = "substr(KNO," + std::to_string(d + 1) + ")";
    const std::string segment = "trim(substr(KNO,1," + std::to_string(d) + "+iif(instr(" + rest + ",'-')>0,instr(" +
                                rest + ",'-')-1,length(" + rest + "))))";
    std::string sql = "SELECT " + segment + ",F,sum(MY),sum(NU) FROM P0,SysCsTab WHERE ";
    if (!prefix.empty()) sql += "KNO>='" + prefix + "-' AND KNO<'" + prefix + ".' AND ";
    sql += "TT=CsVal AND CER=CsNa AND Cs=2000 GROUP BY " + segment + ",F ORDER BY CAST(substr(" + segment + "," +
           std::to_string(d + 1) + ") AS REAL),-F";
    sqlite3_stmt *insert = nullptr, *clear = nullptr, *query = nullptr;
    if (sqlite3_prepare_v2(h, "INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(2000,0,?1,?2)", -1, &insert,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(h, "DELETE FROM SysCsTab WHERE Cs=2000", -1, &clear, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(h, sql.c_str(), -1, &query, nullptr) != SQLITE_OK)
        std::abort();
    const std::string all = keys.str();
    struct Line {
        std::string account;
        int direction;
        double amount, quantity;
    };
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(clear);
        sqlite3_reset(clear);
        for (size_t at = 0; at + 7 <= all.size(); at += 7) {
            sqlite3_bind_text(insert, 1, all.data() + at + 3, 4, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, all.data() + at, 2, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        std::vector<Line> lines;
        while (sqlite3_step(query) == SQLITE_ROW)
            lines.push_back({reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), sqlite3_column_int(query, 1),
                             sqlite3_column_double(query, 2), sqlite3_column_double(query, 3)});
        sqlite3_reset(query);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(lines.data());
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(clear);
    sqlite3_finalize(query);
    state.counters["vouchers"] = keys.GetLength() / 7;
}

void BM_SummaryOfHundredVouchers_HandWritten(benchmark::State& state) { HandWritten(state, "", Keys("03", 100)); }
void BM_SummaryOfAMonth_HandWritten(benchmark::State& state) { HandWritten(state, "", Keys("03", 0)); }
void BM_SubAccountsOfAMonth_HandWritten(benchmark::State& state) {
    HandWritten(state, CLedgerBenchFile::kManyParent, Keys("03", 0));
}

BENCHMARK(BM_SummaryOfHundredVouchers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryOfHundredVouchers_HandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryOfAMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryOfAMonth_HandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubAccountsOfAMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubAccountsOfAMonth_HandWritten)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
