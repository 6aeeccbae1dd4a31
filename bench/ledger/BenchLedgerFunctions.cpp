// The ledger's formula functions on a year file of 1,000,000 voucher lines
// and 2,000 accounts (LedgerBenchFile.h): the closing balance (yjm) and the
// total of the sub-accounts' debit balances (tjm) of a parent with 50
// sub-accounts, each a whole formula evaluated by the accounting evaluator as
// a report cell would be, through the month variable and the file variable;
// beside them the year's debit turnover, and the transfer amounts and the
// counter balance between that parent and the bank, which sum voucher by
// voucher.
// The functions only read, so the benches share the cached file.
#include <benchmark/benchmark.h>

#include <string>

#include "LedgerBenchFile.h"
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "ledger/accounts/LedgerFunctions.h"
#include "ledger/accounts/LedgerSumCache.h"
#include "ledger/accounts/LedgerVariables.h"
#include "platform/dao/DaoDatabase.h"

namespace {

// The application as the evaluator sees it: the ledger answers, the cached
// file is the open year file.
class BenchHost : public IFormulaHost {
public:
    BenchHost() : path(CLedgerBenchFile::CachedPath()) {
        db.Open(path);
        vx::formula::SetFormulaHost(this);
    }
    ~BenchHost() override {
        vx::formula::SetFormulaHost(nullptr);
        db.Close();
    }
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override {
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        return calc ? CLedgerFunctions::Call(*calc, name, args, result, type) : 0;
    }
    CDaoDatabase* GetYearDatabase() override { return &db; }
    CString GetYearFilePath() override { return path; }
    CString GetOperatorNumber() override { return CLedgerBenchFile::kReviewer; }
    CString GetOperatorName() override { return CString(); }

    CString path;
    CDaoDatabase db;
};

BenchHost& Host() {
    static BenchHost host;
    return host;
}

// One formula on a report dated in December of the file's year.
void Evaluate(benchmark::State& state, const std::string& formula) {
    Host();
    CCaculateChild calc;
    vx::ledger::AppendDefaultVariables(calc.m_varTable);
    calc.m_currentSnapshot.m_nYear = CLedgerBenchFile::kYear;
    calc.m_currentSnapshot.m_nMonth = 12;
    calc.m_currentSnapshot.m_nDay = 31;
    CString result;
    int type = 0;
    for (auto _ : state) {
        // The first cell of a calculation: nothing read by an earlier one.
        CLedgerSumCache::Clear();
        if (!calc.Evaluate(CString(formula), result, type)) {
            state.SkipWithError("the formula failed");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(formula + " = " + result.str());
}

// The formula with the parent of 50 sub-accounts in place of "@".
std::string OnFifty(std::string formula) {
    const size_t at = formula.find('@');
    return formula.replace(at, 1, CLedgerBenchFile::kFiftyParent);
}

}  // namespace

BENCHMARK_CAPTURE(Evaluate, yjm_fifty_subaccounts, OnFifty("yjm(@)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, tjm_fifty_subaccounts, OnFifty("tjm(@)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, fj_fifty_subaccounts_year, OnFifty("fj(@,1:12)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, tl_bank_to_fifty_march, OnFifty("tl(1002,@,3)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, tl_fifty_to_bank_march, OnFifty("tl(@,1002,3)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, kj_fifty_bank_march, OnFifty("kj(@,1002,3)"))->Unit(benchmark::kMillisecond);
// The two parts of that counter balance.
BENCHMARK_CAPTURE(Evaluate, n_bank_march, std::string("n(1002,3)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Evaluate, tll_fifty_to_bank_march, OnFifty("tll(@,1002,3)"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
