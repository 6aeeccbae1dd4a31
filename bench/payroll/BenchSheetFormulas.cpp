// The pay sheet's formula items over 2,000 employee rows and 40 formula items
// (each with a label, a few item references and a total), beside the same
// arithmetic written by hand as the floor.
#include <benchmark/benchmark.h>

#include <vector>

#include "payroll/GzSheetFormulas.h"

namespace {

constexpr int kRows = 2000;  // the default; the benches also run 20,000
// Items 1 to 10 hold entered numbers, items 11 to 50 are computed from them.
constexpr int kEntered = 10;
constexpr int kFormulas = 40;

// Gives the formula code access to plain text cells. Columns count from 0, so item n is at n - 1,
// and the department code follows the last item. Indexes are not checked.
class Rows : public CGzSheetFormulas::Cells {
public:
    int RowCount() const override { return static_cast<int>(cells.size()); }
    CString Get(int row, int column) const override { return cells[row][column]; }
    void Set(int row, int column, const CString& text) override { cells[row][column] = text; }
    CString Department(int row) const override { return cells[row].back(); }
    std::vector<std::vector<CString>> cells;
};

struct Sheet {
    CGzColRecordArray items;
    std::vector<CGzSheetFormulas::Column> columns;
    Rows rows;
};

Sheet MakeSheet(int rowCount) {
    Sheet s;
    for (int n = 1; n <= kEntered + kFormulas; ++n) {
        CGzColRecord r;
        r.FMT = "1";
        r.KNO.Format("%02d", n);
        // Item 11 gets "3:#c2+#c8*2-#s1/1000". The references stay within 1 to 10, so no formula
        // depends on the result of another.
        if (n > kEntered) r.FLA.Format("%d:#c%d+#c%d*2-#s1/1000", n % 9 + 1, n % kEntered + 1, (n * 7) % kEntered + 1);
        s.items.Add(r);
        s.columns.push_back({n, true, 2});
    }
    for (int row = 0; row < rowCount; ++row) {
        std::vector<CString> cells;
        for (int n = 1; n <= kEntered + kFormulas; ++n) {
            CString v;
            // The remainder is multiplied by n before 1000 is added: row 5, item 3 gives
            // "1015.05". Formula cells start empty.
            if (n <= kEntered) v.Format("%d.%02d", 1000 + row % 97 * n, row % 100);
            cells.push_back(v);
        }
        // Has to be added last, because Department reads the back of the row.
        cells.push_back(row % 2 ? "01" : "02");
        s.rows.cells.push_back(cells);
    }
    return s;
}

void BM_ComputeSheet(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const Sheet base = MakeSheet(rows);
    for (auto _ : state) {
        // Compute writes into the cells, so each iteration needs a fresh copy; the pause keeps the
        // copying out of the figure.
        state.PauseTiming();
        Sheet sheet = base;
        state.ResumeTiming();
        CGzSheetFormulas(nullptr, "05", 2024).Compute(sheet.items, sheet.columns, sheet.rows);
        benchmark::DoNotOptimize(sheet.rows.cells.back()[kEntered]);
    }
    // One item is one formula cell: 2,000 rows make 80,000 per iteration.
    state.SetItemsProcessed(state.iterations() * rows * kFormulas);
}
BENCHMARK(BM_ComputeSheet)->Arg(kRows)->Arg(10 * kRows)->Unit(benchmark::kMillisecond);

// The floor: the same formulas with the numbers in machine form.
void BM_HandWritten(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const Sheet base = MakeSheet(rows);
    // One slot more than there are items, so that item n can be used as the index directly.
    std::vector<std::vector<double>> values(rows, std::vector<double>(kEntered + kFormulas + 1));
    for (auto _ : state) {
        double total1 = 0;
        for (int row = 0; row < rows; ++row) {
            // Parsing the entered texts is part of the timed work here too.
            for (int n = 1; n <= kEntered; ++n) values[row][n] = atof(base.rows.cells[row][n - 1]);
            total1 += values[row][1];
        }
        // Needs a second pass, since the total of item 1 is complete only after all rows are read.
        // The references repeat those built in MakeSheet, and the two must be changed together.
        for (int row = 0; row < rows; ++row)
            for (int n = kEntered + 1; n <= kEntered + kFormulas; ++n)
                values[row][n] = values[row][n % kEntered + 1] + values[row][(n * 7) % kEntered + 1] * 2 - total1 / 1000;
        benchmark::DoNotOptimize(values.back().back());
    }
    state.SetItemsProcessed(state.iterations() * rows * kFormulas);
}
BENCHMARK(BM_HandWritten)->Arg(kRows)->Arg(10 * kRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
