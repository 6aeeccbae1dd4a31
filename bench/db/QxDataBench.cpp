// Coded records on a chart of 10,110 codes (10 top-level codes with 10
// children of 100 children each): a subtree listed, the next child code
// proposed and a whole subtree renamed.
#include "BenchFiles.h"
#include "core/db/QxData.h"
#include "core/db/QxDataArray.h"
#include "platform/dao/DaoDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A small record type with one long and two texts, enough to drive the tree operations of CQxData
// on the table made by Chart().
class CBenchAccount : public CQxData {
    DECLARE_DYNCREATE(CBenchAccount)
public:
    // A base class constructor cannot reach an override of a derived class, so the value arrays
    // are sized here.
    CBenchAccount() { AllocateValues(); }
    // The names are listed with the long first and then the texts: entry 0 belongs to m_Long[0],
    // entries 1 and 2 to m_Text[0] and m_Text[1]. Their number must agree with the sizes in
    // AllocateValues.
    void GetLayout(CString& table, CStringArray& names) override {
        table = "SUBT";
        names[0] = "|CLAS";
        names[1] = "#-#KNO";
        names[2] = "?NA";
    }
    void AllocateValues() override {
        m_Long.SetSize(1);
        m_Text.SetSize(2);
    }
};
IMPLEMENT_DYNCREATE(CBenchAccount, CQxData)

namespace {

// The lambda runs on the first call only; later calls return the same open database, so changes
// made by one benchmark are seen by the next.
CDaoDatabase& Chart() {
    static CDaoDatabase* db = [] {
        auto* d = new CDaoDatabase;  // its file in the run's folder, which goes with the run
        d->Create((vx::bench::RunFolder() + "/chart.mdb").c_str());
        d->Execute("CREATE TABLE SUBT(CLAS LONG,KNO CHAR(25),NA CHAR(50))");
        d->Execute("CREATE INDEX SUBT ON SUBT(KNO)");
        d->Execute("CREATE INDEX SUBT1 ON SUBT(CLAS,KNO)");
        d->m_pWorkspace->BeginTrans();
        char sql[160];
        // CLAS is the depth of the code: '5' has 1, '5-3' has 2 and '5-3-20' has 3.
        for (int a = 1; a <= 10; ++a) {
            std::snprintf(sql, sizeof sql, "Insert Into SUBT(CLAS,KNO,NA) Values (1,'%d','n')", a);
            d->Execute(sql);
            for (int b = 1; b <= 10; ++b) {
                std::snprintf(sql, sizeof sql, "Insert Into SUBT(CLAS,KNO,NA) Values (2,'%d-%d','n')", a, b);
                d->Execute(sql);
                for (int c = 1; c <= 100; ++c) {
                    std::snprintf(sql, sizeof sql, "Insert Into SUBT(CLAS,KNO,NA) Values (3,'%d-%d-%d','n')", a, b, c);
                    d->Execute(sql);
                }
            }
        }
        d->m_pWorkspace->CommitTrans();
        return d;
    }();
    return *db;
}

CBenchAccount Record(const char* code) {
    CBenchAccount r;
    r.m_Text[0] = code;
    r.m_Text[1] = "n";
    return r;
}

void BM_ListSubtreeOfATopCode(benchmark::State& state) {
    CDaoDatabase& db = Chart();
    // The list and the record are made anew in each pass, so building and freeing them is part of
    // the time.
    for (auto _ : state) {
        CQxDataArray list;
        CBenchAccount r = Record("5");
        r.ListSubtree(&db, list);
        benchmark::DoNotOptimize(list.GetSize());
    }
}
BENCHMARK(BM_ListSubtreeOfATopCode)->Unit(benchmark::kMillisecond);

void BM_ListWholeChart(benchmark::State& state) {
    CDaoDatabase& db = Chart();
    for (auto _ : state) {
        CQxDataArray list;
        CBenchAccount r = Record("");
        r.ListSubtree(&db, list);
        benchmark::DoNotOptimize(list.GetSize());
    }
}
BENCHMARK(BM_ListWholeChart)->Unit(benchmark::kMillisecond);

void BM_NextChildCode(benchmark::State& state) {
    CDaoDatabase& db = Chart();
    for (auto _ : state) {
        // Code 5-5 already has the children 5-5-1 to 5-5-100.
        CBenchAccount r = Record("5-5");
        benchmark::DoNotOptimize(r.GetNextChildCode(&db));
    }
}
BENCHMARK(BM_NextChildCode)->Unit(benchmark::kMicrosecond);

// A top-level code with its 1,010 descendants moved and moved back.
void BM_RenameSubtree(benchmark::State& state) {
    CDaoDatabase& db = Chart();
    static bool there = false;  // kept across the runs of the benchmark
    for (auto _ : state) {
        // Each pass moves the subtree one way: 5 to 55, then 55 to 5. The target is free because
        // the top codes end at 10. After an odd number of passes the subtree stays at 55, which
        // the static flag remembers for the next run. This benchmark is registered last, so in the
        // default order the others still find code 5.
        CBenchAccount from = Record(there ? "55" : "5"), to = Record(there ? "5" : "55");
        if (!to.Rename(&db, from, false)) state.SkipWithError("rename refused");
        there = !there;
    }
}
BENCHMARK(BM_RenameSubtree)->Unit(benchmark::kMillisecond);

}  // namespace
