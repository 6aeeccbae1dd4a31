// The voucher summary on a year file of 1,000,000 voucher lines and 2,000
// accounts (LedgerBenchFile.h): the top-level totals of 100 chosen vouchers,
// of a whole month (about 83,000 lines), and the sub-accounts of the
// 700-customer account over the same month. Each run writes its parameter
// rows and rolls them back, as the summary does.
#include <benchmark/benchmark.h>

#include "LedgerBenchFile.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "ledger/vouchers/VoucherSummary.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"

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

BENCHMARK(BM_SummaryOfHundredVouchers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryOfAMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubAccountsOfAMonth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
