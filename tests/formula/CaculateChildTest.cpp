// The accounting evaluator: variables, its own functions, the modules' functions
// and ledger files, on a real year file.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "formula/FormulaHostFixture.h"

namespace vxtest {
namespace {

using CaculateChildTest = FormulaHostTest;

TEST_F(CaculateChildTest, VariablesEvaluateInScriptModeAndKeepTheirDeclaredType) {
    AddVariable("#a", "1+ // comment", kValueNumber);
    AddVariable("#t", "\"abc\"", kValueNumber);
    AddVariable("#any", "\"abc\"", 100);
    AddVariable("#b", "{note}#a*3", kValueNumber);
    int type = 0;
    EXPECT_EQ(Eval("#a", &type), CString("1"));
    EXPECT_EQ(type, kValueNumber);
    EXPECT_EQ(Eval("#b+1"), CString("4"));
    EXPECT_EQ(Eval("#t"), CString("error -14"));
    EXPECT_EQ(Eval("#any", &type), CString("abc"));
    EXPECT_EQ(type, kValueText);
    EXPECT_EQ(Eval("#missing"), CString("error -6"));
}

// A variable holding a plain value (a cell's number or quoted text) is
// answered without a nested evaluator: it must give what evaluating its
// expression gives, value and type.
TEST_F(CaculateChildTest, PlainValuesReadAsTheirEvaluationGives) {
    const char* literals[] = {"", "0", "007", "1234.50", ".5", "5.", ".", "\"abc\"", "\"张三 a-b.c_d\"", "\"\""};
    for (size_t i = 0; i < std::size(literals); ++i) {
        const CString name = FormatString("#v%d", static_cast<int>(i));
        AddVariable(name, literals[i], 100);
        CCaculate plain;
        plain.m_bScriptMode = 1;
        CString expected;
        int expectedType = 0;
        ASSERT_TRUE(plain.Evaluate(literals[i], expected, expectedType)) << literals[i];
        int type = 0;
        EXPECT_EQ(Eval(name, &type), expected) << literals[i];
        EXPECT_EQ(type, expectedType) << literals[i];
        if (*literals[i]) {  // "()" is no formula
            EXPECT_EQ(Eval(name + "+" + name), Eval("(" + CString(literals[i]) + ")+(" + literals[i] + ")"))
                << literals[i];
        }
    }
}

// The evaluator kept for nested evaluations starts each one as a fresh one
// would: an earlier failure leaves no error, context or note behind.
TEST_F(CaculateChildTest, NestedEvaluationsStartAfresh) {
    AddVariable("#bad", "1+*2", kValueNumber);
    AddVariable("#good", "2*3", kValueNumber);
    EXPECT_EQ(Eval("#bad"), CString("error -8"));
    int type = 0;
    EXPECT_EQ(Eval("#good+iif(1>0,#good,#bad)", &type), CString("12"));
    int code = 0, position = 0;
    CString message;
    EXPECT_FALSE(calc.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Eval("#bad"), CString("error -8"));
}

TEST_F(CaculateChildTest, AVariableThatUsesItselfEndsInTheNestingLimit) {
    AddVariable("#s", "#s+1", kValueNumber);
    AddVariable("#p", "#q", kValueNumber);
    AddVariable("#q", "1+#p", kValueNumber);
    EXPECT_EQ(Eval("#s"), CString("error -1"));
    EXPECT_EQ(Eval("2*#p"), CString("error -1"));
}

TEST_F(CaculateChildTest, FunctionNamesGoToTheBuiltinsThisClassThenTheModules) {
    OpenYearFile();
    int type = 0;
    EXPECT_EQ(Eval("zw()", &type), host.yearPath);
    EXPECT_EQ(type, kValueText);
    EXPECT_EQ(Eval("zw(1)"), CString("error -12"));
    EXPECT_EQ(Eval("day(2024,2)"), CString("29"));
    EXPECT_EQ(Eval("twice(3)+1"), CString("7"));
    EXPECT_EQ(Eval("broken()"), CString("error -205"));
    EXPECT_EQ(Eval("nosuch(1)"), CString("error -7"));
    // Names the built-ins and this class answer never reach the modules.
    host.calls = 0;
    Eval("round(1.5)+zw()");
    EXPECT_EQ(host.calls, 0);

    CCaculate plain;
    CString result;
    int t = 0;
    EXPECT_FALSE(plain.Evaluate("zw()", result, t));
    EXPECT_EQ(plain.GetErrorCode(), -7);
}

TEST_F(CaculateChildTest, OwnMessagesCarryNoTokenPrefix) {
    OpenYearFile();
    EXPECT_EQ(Eval("co(0,\"" + Path("none/1999.cwd") + "\")"), CString("error -206"));
    int code = 0, position = 0;
    CString message;
    EXPECT_TRUE(calc.GetErrorMessage(code, message, position));
    EXPECT_EQ(code, -206);
    EXPECT_EQ(message, CString("打开数据库失败！"));
    EXPECT_GT(position, 0);

    EXPECT_EQ(Eval("bb(\"a;b\")"), CString("error -203"));
    calc.GetErrorMessage(code, message, position);
    EXPECT_EQ(message, CString("文件名参数不能多于两个文件！"));

    EXPECT_EQ(Eval("day(2023,13)"), CString("error -17"));
    calc.GetErrorMessage(code, message, position);
    EXPECT_EQ(message, CString("取月末日函数据的月参数出错！"));

    EXPECT_EQ(Eval("nosuch()"), CString("error -7"));
    calc.GetErrorMessage(code, message, position);
    EXPECT_EQ(message, CString("nosuch()：函数名出错！"));
    // Nothing was created where the ledger file was looked for.
    EXPECT_FALSE(std::filesystem::exists(dir.file("none/1999.cwd")));
}

TEST_F(CaculateChildTest, CoReadsTheCompanyRowAndTheLoggedInOperator) {
    OpenYearFile();
    int type = 0;
    EXPECT_EQ(Eval("co()", &type), CString("华东贸易公司"));
    EXPECT_EQ(type, kValueText);
    EXPECT_EQ(Eval("co(1)"), CString("新准则"));
    EXPECT_EQ(Eval("co(2)"), CString("一般"));
    EXPECT_EQ(Eval("co(3)"), CString("张会计"));
    EXPECT_EQ(Eval("co(3.9, zw())"), CString("张会计"));
    EXPECT_EQ(Eval("co(\"x\")"), CString("error -14"));
    EXPECT_EQ(calc.GetSelectedDatabase(), &year);

    year.Execute("DELETE FROM SYSTAB");
    EXPECT_EQ(Eval("co(3)"), CString(""));
}

TEST_F(CaculateChildTest, SqlGivesTheFirstValueOfOneSelect) {
    OpenYearFile();
    int type = 0;
    const CString count = "sql(\"Select Count(*) FROM SYSTAB\")";
    EXPECT_EQ(Eval(count, &type), CString("1"));
    EXPECT_EQ(type, kValueNumber);
    EXPECT_EQ(Eval("sql(\"Select Sum(PY)/3 FROM SYSTAB\", 1)"), CString("674.666667"));
    EXPECT_EQ(Eval("sql(\"Select Count(*) FROM SYSTAB\", 2)", &type), CString("1"));
    EXPECT_EQ(type, kValueText);
    EXPECT_EQ(Eval("sql(\"Select rtrim(NA) FROM SYSTAB\", \"t\", zw())"), CString("华东贸易公司"));

    EXPECT_EQ(Eval("sql(\" \")"), CString("error -11"));
    EXPECT_EQ(Eval("sql()"), CString("error -11"));
    // Only a Select runs: the statement fails and the row stays.
    EXPECT_EQ(Eval("sql(\"delete from SYSTAB\")"), CString("error -204"));
    int code = 0, position = 0;
    CString message;
    calc.GetErrorMessage(code, message, position);
    EXPECT_EQ(message, CString("SQL语句执行出错！"));
    EXPECT_EQ(Eval("sql(\"Select Count(*) FROM SYSTAB; delete from SYSTAB\")"), CString("error -204"));
    EXPECT_EQ(Eval("sql(\"Select Count(*) FROM NOSUCH\")"), CString("error -204"));
    EXPECT_EQ(QueryLong(&year, "Select Count(*) From SYSTAB"), 1);

    year.Execute("DELETE FROM SYSTAB");
    EXPECT_EQ(Eval(count, &type), CString(""));
    EXPECT_EQ(type, kValueNumber);
}

TEST_F(CaculateChildTest, CoAndSqlWithoutADatabaseFailWith206) {
    // No year file is open: "#z" gives the empty name, the year file's.
    EXPECT_EQ(Eval("co()"), CString("error -206"));
    EXPECT_EQ(Eval("sql(\"Select 1\")"), CString("error -206"));
    // Without a "#z" variable nothing is selected either.
    CCaculateChild bare;
    EXPECT_EQ(Eval(bare, "co(0, \"x.cwd\")"), CString("error -206"));
    EXPECT_EQ(Eval(bare, "sql(\"Select 1\", 0, \"x.cwd\")"), CString("error -206"));
}

TEST_F(CaculateChildTest, OtherLedgerFilesAreOpenedOnDemand) {
    OpenYearFile();
    const CString other = Path("2023.cwd");
    {
        CDaoDatabase db;
        db.Create(other);
        db.Execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),T1 CHAR(8))");
        db.Execute("INSERT INTO SYSTAB VALUES('上年单位','旧准则','')");
    }
    EXPECT_EQ(Eval("co(0, \"" + other + "\")"), CString("上年单位"));
    EXPECT_NE(calc.GetSelectedDatabase(), &year);
    EXPECT_EQ(calc.GetSelectedDatabase()->GetName(), other);
    EXPECT_EQ(Eval("sql(\"Select rtrim(KJ) From SYSTAB\", 2, \"" + other + "\")"), CString("旧准则"));
    // The default ledger file ("#z") is opened once and held.
    CCaculateChild byDefault;
    byDefault.m_varTable.Add("#z", "\"" + other + "\"", kValueText, "");
    EXPECT_EQ(Eval(byDefault, "co(1)"), CString("旧准则"));
    CDaoDatabase* held = byDefault.GetSelectedDatabase();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetName(), other);
    EXPECT_EQ(Eval(byDefault, "co(0, zw())"), CString("华东贸易公司"));
    EXPECT_EQ(byDefault.GetSelectedDatabase(), &year);
    EXPECT_EQ(Eval(byDefault, "co()"), CString("上年单位"));
    EXPECT_EQ(byDefault.GetSelectedDatabase(), held);
    // The open year file is used as it is, whatever the case of its name.
    CString upper = host.yearPath;
    upper.MakeUpper();
    EXPECT_TRUE(calc.SelectLedgerDatabase(upper));
    EXPECT_EQ(calc.GetSelectedDatabase(), &year);
}

}  // namespace
}  // namespace vxtest
