// Evaluations per second of the formula evaluator: a typical report cell
// formula, a 50-line script, and the pieces (script stripping, tokenizing and
// parsing of plain arithmetic, one nested function call) to show where the
// time goes; and how long the largest hostile formulas take to be refused or
// computed (a formula from another firm's report file must never stall the
// program: each should end well within a second).
#include <benchmark/benchmark.h>

#include <string>

#include "core/util/NumberFormat.h"
#include "formula/Caculate.h"
#include "formula/CaculateChild.h"

namespace {

// About ten operators and three functions, as report cells have.
const char* const kReportFormula =
    "round(iif(1234.56 > 1000, 1234.56 * 0.17, 0) + abs(-1234.56) / 12 - (3.5 * 2 + 100 % 7) ^ 2, 2)";

std::string FiftyLineScript() {
    std::string s = "{Monthly allowance and tax}\n";
    for (int k = 1; k <= 50; ++k) {
        s += "/* item " + std::to_string(k) + " */ ";
        if (k % 5 == 0)
            s += "iif(" + std::to_string(k) + " > 20, " + std::to_string(k) + " * 1.5, 0)";
        else
            s += std::to_string(k * 10) + ".25 * 0.08";
        s += k < 50 ? " +\n" : " // total\n";
    }
    return s;
}

void Run(benchmark::State& state, const CString& formula, bool script) {
    CCaculate calc;
    calc.m_bScriptMode = script;
    CString result;
    int type = 0;
    for (auto _ : state) {
        bool ok = calc.Evaluate(formula, result, type);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReportFormula(benchmark::State& state) { Run(state, kReportFormula, false); }
void BM_FiftyLineScript(benchmark::State& state) { Run(state, CString(FiftyLineScript()), true); }

// The same arithmetic without functions: tokenizing, parsing and number texts.
void BM_PlainArithmetic(benchmark::State& state) {
    Run(state, "1234.56 > 1000 + 1234.56 * 0.17 + 1234.56 / 12 - (3.5 * 2 + 100 % 7) ^ 2", false);
}

// Only the script features (comments, note, label), no parsing.
void BM_ScriptStripOnly(benchmark::State& state) {
    const CString script(FiftyLineScript());
    CCaculate calc;
    for (auto _ : state) {
        CString text = script;
        calc.StripLineComments(text);
        calc.StripBlock(text, 0);
        calc.StripBlock(text, 1);
        benchmark::DoNotOptimize(calc.TakeLineLabel(text));
    }
    state.SetItemsProcessed(state.iterations());
}

// Literals and names only: the tokenizer and parser with no arithmetic.
void BM_TokensOnly(benchmark::State& state) { Run(state, "abc", false); }

// One function call: the cost of a fresh evaluator for an argument.
void BM_OneFunctionCall(benchmark::State& state) { Run(state, "abs(1)", false); }

// Writing one computed number as a text, which every operation does.
void BM_NumberText(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatPlainNumber(v));
        v += 0.25;
    }
    state.SetItemsProcessed(state.iterations());
}

// The report cell formula in the accounting evaluator while it holds a
// default report and five cached reports of 900 x 60 cells and twenty
// variables: every nested evaluation receives all of them.
void BM_ReportFormulaWithReports(benchmark::State& state) {
    CStringArray cells;
    cells.SetSize(900 * 60);
    for (INT_PTR i = 0; i < cells.GetSize(); ++i) cells[i].Format("%d.25", static_cast<int>(i));
    CCaculateChild calc;
    calc.m_defaultSnapshot.SetCells("D", 900, 60, cells);
    calc.m_currentSnapshot.SetCells("D", 900, 60, cells);
    for (CReportSnapshot& slot : calc.m_cacheSnapshots) slot.SetCells("C", 900, 60, cells);
    for (int k = 0; k < 20; ++k) calc.m_varTable.Add(CString("#v" + std::to_string(k)), "1+1", 4, "");
    CString result;
    int type = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc.Evaluate(kReportFormula, result, type));
    }
    state.SetItemsProcessed(state.iterations());
}

std::string Repeat(const std::string& s, size_t n) {
    std::string r;
    r.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) r += s;
    return r;
}

// The largest hostile formulas of the robustness tests.
const std::string& HostileFormula(int which) {
    static const std::string formulas[] = {
        Repeat("(", 100000) + "1" + Repeat(")", 100000),                              // nesting beyond the limit
        "1" + Repeat("+1", CCaculate::kMaxFormulaLength / 2 - 1),                       // a sum at the length limit
        Repeat("2^", 50000) + "1",                                                      // a long chain of powers
        Repeat("\"ab\"+", 40000) + "1",                                                 // a long text sum
        "caseif(" + Repeat("1,", 20000) + "1)",                                         // 20,000 arguments
        Repeat("abs(", 5000) + "1" + Repeat(")", 5000),                                 // nested calls beyond the limit
    };
    return formulas[which];
}

void BM_HostileFormula(benchmark::State& state) {
    const CString formula(HostileFormula(static_cast<int>(state.range(0))));
    Run(state, formula, false);
}

}  // namespace

BENCHMARK(BM_HostileFormula)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberText);
BENCHMARK(BM_ReportFormulaWithReports);
BENCHMARK(BM_ReportFormula);
BENCHMARK(BM_FiftyLineScript);
BENCHMARK(BM_PlainArithmetic);
BENCHMARK(BM_ScriptStripOnly);
BENCHMARK(BM_TokensOnly);
BENCHMARK(BM_OneFunctionCall);
