// Figures of the utility layer's number forms: the plain number text that the
// formula evaluator writes for every computed value, and the padded, separated
// amount that lists, grids and prints show.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/util/NumberFormat.h"

namespace {

// Values as formulas produce them: amounts with two decimals, results with
// long fractions, integers, negatives, values that round to zero, and zero.
std::vector<double> MixedValues() {
    std::vector<double> v;
    for (int i = 0; i < 256; ++i) {
        switch (i % 8) {
            case 0: v.push_back(1234.56 + i); break;
            case 1: v.push_back((i + 1) / 7.0); break;
            case 2: v.push_back(-98765.4321 * i); break;
            case 3: v.push_back(i * 1000.0); break;
            case 4: v.push_back(1234567.1234567 + i); break;
            case 5: v.push_back(0.1 + 0.2 * i); break;
            case 6: v.push_back(3e-8 * i); break;
            default: v.push_back(0.0); break;
        }
    }
    return v;
}

void BM_FormatPlainNumber(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatPlainNumber(v));
        v += 0.25;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatPlainNumberMixed(benchmark::State& state) {
    const std::vector<double> values = MixedValues();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatPlainNumber(values[i]));
        i = (i + 1) & 255;
    }
    state.SetItemsProcessed(state.iterations());
}

// Beyond a billion the general form is taken.
void BM_FormatPlainNumberLarge(benchmark::State& state) {
    double v = 98765432109.125;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatPlainNumber(v));
        v += 1.5;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatNumberPadded(benchmark::State& state) {
    double v = -1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumberPadded(v, 16, 2, 2, false));
        v += 0.25;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_FormatPlainNumber);
BENCHMARK(BM_FormatPlainNumberMixed);
BENCHMARK(BM_FormatPlainNumberLarge);
BENCHMARK(BM_FormatNumberPadded);

BENCHMARK_MAIN();
