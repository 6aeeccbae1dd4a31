// A table document of 100,000 rows with two computed columns (amount =
// quantity x price, tax = amount x 0.13): RecomputeAll, then FormatNumbers,
// as an opened document runs them after loading.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

#include "BenchFiles.h"

#include "docframe/ui/document/QxDoc.h"
#include "platform/win/WinApp.h"

namespace {

constexpr int kRows = 100000;

// The structure an opened document has after building: five shown columns.
class BenchDoc : public CQxDoc {
public:
    BenchDoc() {
        m_bAutoDelete = FALSE;
        const char* types[] = {"NUMBER", "NUMBER", "NUMBER", "NUMBER", "MDBSTRING"};
        const int kinds[] = {0, 0, 2, 2, 0};
        const char* formulas[] = {"", "", "#c1*#c2", "1:#c3*0.13", ""};
        nColCount = 5;
        for (int c = 0; c < nColCount; ++c) {
            colIndex.Add(c);
            colWidths.Add(12);
            colTypes.Add(types[c]);
            colAligns.Add("RIGHT");
            colKinds.Add(kinds[c]);
            colFormulas.Add(formulas[c]);
            colScales.Add(0);
            colTotals.Add(0);
            colEditWidths.Add(12);
            colMaxDecimals.Add(2);
            colMinDecimals.Add(0);
        }
        char text[32];
        for (int r = 0; r < kRows; ++r) {
            AppendEmptyRow();
            std::snprintf(text, sizeof text, "%d", r % 97 + 1);
            rows[r][0] = text;
            std::snprintf(text, sizeof text, "%d,%03d.%02d", r % 13, r % 1000, r % 100);
            rows[r][1] = text;
            rows[r][4] = "备注";
        }
    }
};

void BM_RecomputeAndFormat100k(benchmark::State& state) {
    BenchDoc doc;
    const CTextArrayList loaded = doc.rows;
    for (auto _ : state) {
        state.PauseTiming();
        doc.rows = loaded;
        state.ResumeTiming();
        doc.RecomputeAll();
        doc.FormatNumbers();
        benchmark::DoNotOptimize(doc.rows[kRows - 1][3]);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecomputeAndFormat100k)->Unit(benchmark::kMillisecond);

}  // namespace

// The grid view's figures need the window layer: an application on the offscreen platform.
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
