// gzb and gzz in formulas: sums of number values by department or employee,
// items and months of the open or another year file; bad arguments fail with
// the evaluator's error.
#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "payroll/PayrollFixture.h"
#include "payroll/PayrollFunctions.h"

namespace {

using payrolltest::PayrollFixture;

// Passes function calls from formulas on to CPayrollFunctions and answers with the fixture's open
// file.
class Host : public IFormulaHost {
public:
    int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                     int& type) override {
        auto* calc = dynamic_cast<CCaculateChild*>(pCalc);
        // Another kind of calculator gets 0, the same answer Call gives for a name it does not
        // take.
        return calc ? CPayrollFunctions::Call(*calc, name, args, result, type) : 0;
    }
    CDaoDatabase* GetYearDatabase() override { return db; }
    CString GetYearFilePath() override { return path; }
    CString GetOperatorNumber() override { return "001"; }
    CString GetOperatorName() override { return CString(); }
    CDaoDatabase* db = nullptr;
    CString path;
};

class PayrollFunctionsTest : public PayrollFixture {
protected:
    // The base creates the file and MakePayroll the GzVal table, so both come before the first
    // Value.
    void SetUp() override {
        PayrollFixture::SetUp();
        MakePayroll();
        host.db = &db;
        host.path = path.c_str();
        vx::formula::SetFormulaHost(&host);
        // Formulas that name no month sum the rows of month 03, in line with this 3.
        calc.m_varTable.Add("#y", "3", kValueNumber, CString());
        calc.m_varTable.Add("#z", "zw()", kValueText, CString());
        Value("03", "0012", "01", "1", "03", 100.5);
        Value("03", "0013", "01", "1", "03", 20);
        Value("03", "0013", "01", "1", "04", 7);
        Value("03", "0021", "02", "1", "03", 1000);
        Value("05", "0012", "01", "1", "03", 3);
        // A text value with number 0: it adds nothing to a sum.
        Value("03", "0012", "01", "1", "09", 0, "备注");
    }
    void TearDown() override {
        // The host is a member of this fixture, so it is withdrawn before the fixture goes away.
        vx::formula::SetFormulaHost(nullptr);
        PayrollFixture::TearDown();
    }
    Host host;
    CCaculateChild calc;
};

TEST_F(PayrollFunctionsTest, SumsByDepartmentOrEmployeeItemsAndMonths) {
    // Ranges and lists add up: months 3:5 give 120.5 + 3 = 123.5, and departments 01;02 with items
    // 3:4 give 120.5 + 7 + 1000 = 1127.5. The pattern 001* takes 0012 and 0013, so 100.5 + 20 + 7
    // = 127.5. Blank arguments count as left out. No rows, or a sum of zero, give an empty text
    // that is still of number type.
    struct Case {
        const char* formula;
        const char* result;
    } cases[] = {
        {"gzb(\"01\",\"03\")", "120.5"},
        {"gzb(\"01\",\"03\",\"05\")", "3"},
        {"gzb(\"01\",\"03\",\"3:5\")", "123.5"},
        {"gzb(01;02,\"3:4\")", "1127.5"},
        {"gzb(\"01\",\"03\", , )", "120.5"},
        {"gzb(\"03\",\"03\")", ""},
        {"gzb(\"01\",\"09\")", ""},
        {"gzz(\"0012\",\"03\")", "100.5"},
        {"gzz(\"001*\",03;04)", "127.5"},
        {"gzz(0012;0021,\"03\",\"1:12\")", "1103.5"},
    };
    for (const Case& c : cases) {
        CString result;
        int type = 0;
        ASSERT_TRUE(calc.Evaluate(c.formula, result, type)) << c.formula << " " << calc.GetErrorCode();
        EXPECT_EQ(result, CString(c.result)) << c.formula;
        EXPECT_EQ(type, kValueNumber) << c.formula;
    }
}

TEST_F(PayrollFunctionsTest, BadArgumentsFailWithTheEvaluatorsError) {
    const CString other = dir.file("other.zpf").c_str();
    {
        // A file that exists but has no tables: it opens, and then the query fails, unlike the
        // missing path, which fails on opening.
        CDaoDatabase empty;
        empty.Create(other);
        empty.Close();
    }
    // Two to four arguments are accepted. The range a:b stands in the items' place, yet it too
    // ends in kErrorMonth.
    struct Case {
        CString formula;
        int error;
    } cases[] = {
        {"gzb(\"01\")", kCalcErrTooFewArguments},
        {"gzb(\"01\",\"03\",\"03\",\"\",\"\")", kCalcErrTooManyArguments},
        {"gzz(nofunc(),\"03\")", kCalcErrUnknownFunction},
        {"gzb(\"01\",\"a:b\")", CCaculateChild::kErrorMonth},
        {"gzb(\"01\",\"03\",\"03\",\"" + CString(dir.file("missing/x.zpf").c_str()) + "\")",
         CCaculateChild::kErrorOpenDatabase},
        {"gzb(\"01\",\"03\",\"03\",\"" + other + "\")", CCaculateChild::kErrorSqlStatement},
    };
    for (const Case& c : cases) {
        CString result;
        int type = 0;
        EXPECT_FALSE(calc.Evaluate(c.formula, result, type)) << c.formula;
        EXPECT_EQ(calc.GetErrorCode(), c.error) << c.formula;
    }
    CString result;
    int type = 0;
    // Names match by exact case: these arguments give a sum under gzb, but GZB is not taken.
    EXPECT_EQ(CPayrollFunctions::Call(calc, "GZB", "\"01\",\"03\"", result, type), 0);
}

}  // namespace
