// The electronic-ledger export of the year file of 1,000,000 voucher lines
// and 2,000 accounts (LedgerBenchFile.h): the description and all its files
// (header, accounts, item files, voucher lines and monthly balances) written
// into a fresh folder. The export only reads, so it runs on the cached file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchFiles.h"
#include "LedgerBenchFile.h"
#include "ledger/vouchers/LedgerExport.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"

namespace {

void BM_ExportWholeYear(benchmark::State& state) {
    CDaoWorkspace workspace;
    CDaoDatabase db(&workspace);
    db.Open(CLedgerBenchFile::CachedPath().c_str());
    const std::filesystem::path folder = vx::bench::RunFolder() + "/export";
    CLedgerExport::Owner owner;
    owner.entityName = "基准公司";
    owner.versionText = "A4.6.1";
    owner.year = CLedgerBenchFile::kYear;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CLedgerExport::GetExportFormat(&db));
        CLedgerExport::ExportData(CString(folder.string().c_str()), owner, &db);
    }
    state.counters["JZPZ_MB"] = static_cast<double>(std::filesystem::file_size(folder / "JZPZ.txt")) / 1e6;
    std::filesystem::remove_all(folder);
    db.Close();
}
BENCHMARK(BM_ExportWholeYear)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
