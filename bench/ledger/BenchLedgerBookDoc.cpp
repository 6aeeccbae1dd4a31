// The account books document on the year file of 1,000,000 voucher lines
// (LedgerBenchFile.h), opened on the bank account 1002 whose twelve
// sub-accounts hold about 20,000 lines: LoadData as the book's open and every
// reload run it (the query, the body rows, RecomputeAll and FormatNumbers).
//  - BM_BookDetailQueryOnly: the three-column ledger query alone;
//  - BM_BookDetailLines: the three-column book with every detail line;
//  - BM_BookMonthlySums: the same account summed by month (automatic output);
//  - BM_BookMultiColumn: the multi-column book, first column page.
// The document works on a copy of the cached file: its first build stores the
// default layouts.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "BenchFiles.h"
#include "LedgerBenchFile.h"
#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "platform/dao/DaoDatabase.h"
#include "ledger/books/ui/ZwSanLDoc.h"
#include "platform/win/WinApp.h"

namespace {

class BenchApp : public CQxWinApp {
public:
    BenchApp() {
        m_strDataExtension = "zpf";
        GetYearFileSession().Open(CLedgerBenchFile::WorkingCopy("2024.zpf").c_str(), "101", FALSE, "zpf");
        // The generated file has the ledger's tables only; the documents' layouts need these.
        CDaoDatabase* db = GetCurrentDatabase();
        const struct {
            const char* table;
            const char* create;
        } tables[] = {
            {"QxFormList", "CREATE TABLE QxFormList(nFlag Long,nForm Long,sFna Char(200),nOpen Long,nTopNum Long)"},
            {"QxFormFormula", "CREATE TABLE QxFormFormula(nFlag Long,nForm Long,nCol Long,nType Long,nFact Long,"
                              "nLess Long,nMore Long,sFormula Char(200))"},
            {"QxFormTopWord", "CREATE TABLE QxFormTopWord(nFlag Long,nForm Long,nCol1 Long,nRow1 Long,nCol2 Long,"
                              "nRow2 Long,sWords Char(100))"},
            {"QxFormHeadNote", "CREATE TABLE QxFormHeadNote(nFlag Long,nForm Long,bIsTail Long,nRow Long,"
                               "nColPecent Long,bIsUse Long,bIsSystem Long,sNote Char(20),sWords Char(200))"},
        };
        for (const auto& t : tables)
            if (!TableExists(db, t.table)) db->Execute(t.create);
    }
    ~BenchApp() override { GetYearFileSession().CloseDatabase(); }
};

// A book of the ledger bound and built as the framework opens it.
std::unique_ptr<CZwSanLDoc> OpenBook(int outputMode, int multiColumn) {
    auto d = std::make_unique<CZwSanLDoc>();
    d->m_bAutoDelete = FALSE;
    d->nModule = 1;
    d->nFlag = 102;
    d->bOpened = 1;
    d->docEntry = CDocEntry(0, "会计账簿", "", 1, "0101", 633, 0);
    d->BindTemplate();
    d->AccountList.RemoveAll();
    d->AccountList.Add(CLedgerBenchFile::kBankParent);
    d->OutputMode = outputMode;
    d->MultiColumnOption = multiColumn;
    d->BuildFromTemplate();
    d->LoadData();  // stores the layout of the kind once
    return d;
}

void RunLoad(benchmark::State& state, int outputMode, int multiColumn) {
    BenchApp app;
    std::unique_ptr<CZwSanLDoc> d = OpenBook(outputMode, multiColumn);
    for (auto _ : state) {
        d->LoadData();
        benchmark::DoNotOptimize(d->rows.GetData());
    }
    state.counters["rows"] = static_cast<double>(d->GetRowCount());
    state.counters["columns"] = static_cast<double>(d->nColCount);
}

// The query alone, on the same file, for comparison.
void BM_BookDetailQueryOnly(benchmark::State& state) {
    BenchApp app;
    CLedgerRow query("P0");
    long rows = 0;
    {
        CLedgerRowArray warm;  // the first run reads the file in, as the book's first open does
        query.QueryThreeColumnLedger(0, 1, CLedgerBenchFile::kBankParent, "01", "12", warm, app.GetCurrentDatabase());
    }
    for (auto _ : state) {
        CLedgerRowArray out;
        rows = query.QueryThreeColumnLedger(0, 1, CLedgerBenchFile::kBankParent, "01", "12", out,
                                            app.GetCurrentDatabase());
        benchmark::DoNotOptimize(out.GetData());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BookDetailQueryOnly)->Unit(benchmark::kMillisecond);

void BM_BookDetailLines(benchmark::State& state) { RunLoad(state, 1, 0); }
BENCHMARK(BM_BookDetailLines)->Unit(benchmark::kMillisecond);

void BM_BookMonthlySums(benchmark::State& state) { RunLoad(state, 0, 0); }
BENCHMARK(BM_BookMonthlySums)->Unit(benchmark::kMillisecond);

void BM_BookMultiColumn(benchmark::State& state) { RunLoad(state, 1, 1); }
BENCHMARK(BM_BookMultiColumn)->Unit(benchmark::kMillisecond);

}  // namespace

// The document's wait window needs the window layer: an application on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vx::bench::QtRuntimeFolderInRun();
    QApplication qt(argc, argv);
    vx::win::InstallDefaultGuiFont();  // windows in the program's font, as the program shows them
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
