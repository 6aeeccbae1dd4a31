// A list of 10,000 rows and six columns printed into a PDF file: pages per second.
// The file goes to the run's folder (BenchFiles.h), or to $VEXLOR_BENCH_PDF when that is set.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchFiles.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/Prompts.h"
#include "ui/QxListPrintJob.h"
#include "ui/QxPrinterSettings.h"
#include "platform/win/WinApp.h"

namespace {

std::filesystem::path WorkFolder() { return vx::bench::RunFolder(); }

// Needs a list already created in report style. Rows get the same texts on each call, so runs
// print the same content.
void FillList(CListCtrl& list, int rows) {
    const char* captions[6] = {"科目代码", "科目名称", "期初余额", "借方发生额", "贷方发生额", "期末余额"};
    const int widths[6] = {80, 200, 110, 110, 110, 110};
    for (int c = 0; c < 6; ++c) list.InsertColumn(c, captions[c], c < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT, widths[c]);
    char text[64];
    for (int r = 0; r < rows; ++r) {
        // Row 1234 becomes "1002-23-234": 1001 + 1, then 123 % 100, then 234.
        std::snprintf(text, sizeof text, "%d-%02d-%03d", 1001 + r / 1000, (r / 10) % 100, r % 1000);
        const int row = list.InsertItem(r, text);
        list.SetItemText(row, 1, r % 3 ? "银行存款－工商银行" : "应收账款－华东公司");
        for (int c = 2; c < 6; ++c) {
            // The remainders keep each figure between 1,000.00 and 900,999.99; row 1234 in column
            // 2 reads "541,044.34".
            std::snprintf(text, sizeof text, "%d,%03d.%02d", (r * 7 + c) % 900 + 1, (r * 13 + c) % 1000, r % 100);
            list.SetItemText(row, c, text);
        }
    }
}

void BM_PrintListToPdf(benchmark::State& state) {
    const auto dir = WorkFolder();
    const char* keep = std::getenv("VEXLOR_BENCH_PDF");
    // A variable that is set but empty counts as unset.
    const std::string pdf = keep && *keep ? std::string(keep) : (dir / "list.pdf").string();
    const std::string dbFile = (dir / "bench.zpf").string();
    // The library may call this function several times in one process while it settles the
    // iteration count, and the run's folder outlives each call, so a database from an earlier call
    // can still be here.
    std::filesystem::remove(dbFile);
    {
        CDaoDatabase db;
        db.Create(dbFile.c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
        db.Execute("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9002,1,'11','单位：华东贸易有限公司')");
    }
    CListCtrl list;
    list.Create(LVS_REPORT, CRect(0, 0, 800, 600), nullptr, 1);
    FillList(list, static_cast<int>(state.range(0)));

    CQxPrinterSettings printer;
    // Registers the address of a local, so it has to be cleared below before printer goes out of
    // scope.
    CQxPrinterSettings::SetCurrent(&printer);
    printer.SelectPrinter("");  // the PDF printer
    printer.SetPdfFile(pdf.c_str());
    int pages = 0;
    // Building the job, opening the database and destroying both are inside the timed loop, not
    // just the printing.
    for (auto _ : state) {
        CQxListPrintJob job;
        job.m_Set.m_nPrintKey = 1;
        job.m_Set.m_strTitle = "科目余额表";
        job.m_pList = &list;
        job.m_Database.Open(dbFile.c_str());
        job.Print(ID_FILE_PRINT_DIRECT);
        pages += job.GetPageCount();
    }
    CQxPrinterSettings::SetCurrent(nullptr);
    // pages is the sum over the iterations, and kIsRate divides it by the elapsed time: 5
    // iterations of 200 pages in 2 s show 500 per second, and 200 pages_per_run.
    state.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["pages_per_run"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
}
// UseRealTime bases the page rate on wall-clock time instead of CPU time.
BENCHMARK(BM_PrintListToPdf)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first;
    // offscreen needs no display, and a platform already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vx::bench::QtRuntimeFolderInRun();
    QApplication app(argc, argv);
    vx::win::InstallDefaultGuiFont();  // windows in the program's font, as the program shows them
    vx::win::InstallLogicLayerPorts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
