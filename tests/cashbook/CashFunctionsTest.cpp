// The cashier book's formula functions, evaluated by the accounting
// evaluator on a year file with opening rows, journal rows of every mark and
// sub-accounts: amount kinds, months, sided balances and bad input.
#include <gtest/gtest.h>

#include "cashbook/CashbookFixture.h"
#include "ledger/accounts/LedgerVariables.h"

using namespace cashtest;

namespace {

class CashFunctionsTest : public CashbookFixture {
protected:
    void SetUp() override {
        CashbookFixture::SetUp();
        Account("1002", "银行存款");
        Account("1002-01", "工行");
        Opening("1002", 500);
        Opening("1002-01", 100);
        Row("20240110", "1002", 1, 50, "0");
        Row("20240205", "1002-01", -1, 20, "2");
        Row("20240206", "1002-01", 1, 5, "0");
        Row("20240207", "1002", 1, 1000, "1");  // the bank's only: never counted
        Row("20240303", "1002", 1, 30, "0", 1, "002", "", 3);
        Row("20240304", "1002", -1, 10, "0");
        Row("20240405", "1002", 1, 7, "2");
        host.db = &db;
        host.path = CString(path);
        previousHost = vx::formula::GetFormulaHost();
        vx::formula::SetFormulaHost(&host);
        vx::ledger::AppendDefaultVariables(calc.m_varTable);
        calc.m_currentSnapshot.m_nYear = 2024;  // "#y" is 3
        calc.m_currentSnapshot.m_nMonth = 3;
        calc.m_currentSnapshot.m_nDay = 5;
    }
    void TearDown() override {
        vx::formula::SetFormulaHost(previousHost);
        CashbookFixture::TearDown();
    }
    // The value, or "error <code>".
    CString Eval(const CString& formula) {
        CString result;
        int type = 0;
        calc.SetErrorCode(0);
        if (!calc.Evaluate(formula, result, type)) result.Format("error %d", calc.GetErrorCode());
        else if (type != 4) result.Format("type %d", type);
        return result;
    }

    CashFormulaHost host;
    IFormulaHost* previousHost = nullptr;
    CCaculateChild calc;
};

TEST_F(CashFunctionsTest, AmountKindsMonthsAndErrors) {
    const struct {
        const char* formula;
        const char* value;
    } cases[] = {
        // End of March: opening rows, months 1 to 3, the sub-account, not the bank's own row.
        {"xmyjm(1002,3)", "655"},
        {"xmydm(1002,3)", "-655"},
        {"xmyjm(1002-01,3)", "85"},
        {"xmyjm(1002)", "655"},  // "#y"
        // Start of month 1 is the opening balance; of month 3 adds months 1 and 2.
        {"xmyjc(1002,1)", "600"},
        {"xmydc(1002,3)", "-635"},
        // Occurrences leave the opening rows out.
        {"xmfj(1002,1:3)", "85"},
        {"xmfj(1002,1;3)", "80"},
        {"xmfd(1002,1:3)", "30"},
        {"xmnj(1002,3)", "20"},
        {"xmnd(1002,3)", "-20"},
        {"xmfj(1002,1)", "50"},
        {"xmFJ(1002,1:3)", "3"},  // quantities
        {"xmfd(1002,4)", ""},     // zero
        {"xmfj(\"10\"+\"02\",1)", "50"},
        // Bad input.
        {"xmyjm(1002,1:3)", "error -208"},
        {"xmtjm(1002,1:3)", "error -208"},
        {"xmyjm(1002,1;3)", "error -209"},
        {"xmfj(1002,a)", "error -207"},
        {"xmfj()", "error -11"},
        {"xmfj(1002,1,,4)", "error -12"},
        {"xmfj(1002,1,\"/nowhere/2024.zpf\")", "error -206"},
        {"xmq(1002,1)", "error -7"},
        {"Xmfj(1002,1)", "error -7"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.formula), CString(c.value)) << c.formula;
}

TEST_F(CashFunctionsTest, SidedBalancesSumEachAccountsSide) {
    Account("1001", "现金");
    Account("1009", "其他");
    Row("20240110", "1001", 1, 100, "0");
    Row("20240110", "1009", -1, 30, "0");
    Row("20240410", "1009", 1, 50, "0");
    EXPECT_EQ(Eval("xmtjm(1001;1009,3)"), CString("100"));
    EXPECT_EQ(Eval("xmtdm(1001;1009,3)"), CString("30"));
    EXPECT_EQ(Eval("xmyjm(1001;1009,3)"), CString("70"));
    EXPECT_EQ(Eval("xmtjm(1001;1009,4)"), CString("120"));
    EXPECT_EQ(Eval("xmtdm(1001;1009,4)"), CString(""));
    EXPECT_EQ(Eval("xmtjc(1001;1009,1)"), CString(""));  // no opening rows
    // Every account with rows counts with its sub-accounts: 1002 (655 with
    // 1002-01), 1002-01 (85) and 1001 (100).
    EXPECT_EQ(Eval("xmtjm(10*,3)"), CString("840"));
}

}  // namespace
