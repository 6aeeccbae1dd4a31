// The inventory's formula functions evaluated by the accounting evaluator on
// a year file's stock ledger: amount kinds, quantities, the sales columns,
// the selector's fields, and bad input.
#include <gtest/gtest.h>

#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "inventory/catalogue/InventoryFixture.h"
#include "ledger/accounts/LedgerVariables.h"

using namespace inventorytest;

namespace {

// One P3 row: kind, number, month, warehouse, goods, direction, quantity,
// amount, sales amount, tax, counterparty (an empty number: an opening row).
struct Row {
    const char* yw;
    const char* gno;
    const char* ptt;
    const char* cno;
    const char* kno;
    int f;
    double nu;
    double my;
    double mys = 0;
    double tax = 0;
    const char* fno = "";
};

// The stock of the tests:
//  opening   01 1-01  10 units 100;  02 2  5 units 50
//  01 buy    01 1-01  +4  40         (supplier 900-01)
//  01 sell   01 1-01  -2  20  sales 30 tax 5
//  02 buy    02 2     +1  12
//  02 use    01 1-01  -1  10
class ChFunctionsTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        MakeInventory();
        const Row rows[] = {
            {"", "", "01", "01", "1-01", 1, 10, 100},
            {"", "", "01", "02", "2", 1, 5, 50},
            {"0", "000001", "01", "01", "1-01", 1, 4, 40, 0, 0, "900-01"},
            {"1", "000001", "01", "01", "1-01", -1, 2, 20, 30, 5, "901-02"},
            {"0", "000002", "02", "02", "2", 1, 1, 12, 0, 0, "900-02"},
            {"3", "000001", "02", "01", "1-01", -1, 1, 10},
        };
        for (const Row& r : rows) {
            CString sql;
            sql.Format("Insert Into P3(YW,GNO,PTT,PT,CNO,KNO,F,NU,MY,MYS,MYM,TAX,FNO) "
                       "Values('%s','%s','%s','2024%s01','%s','%s',%d,%f,%f,%f,0,%f,'%s')",
                       r.yw, r.gno, r.ptt, r.ptt, r.cno, r.kno, r.f, r.nu, r.my, r.mys, r.tax, r.fno);
            db.Execute(sql);
        }
        host.db = &db;
        host.path = CString(path);
        previousHost = vx::formula::GetFormulaHost();
        vx::formula::SetFormulaHost(&host);
        vx::ledger::AppendDefaultVariables(calc.m_varTable);
        calc.m_currentSnapshot.m_nYear = 2024;
        calc.m_currentSnapshot.m_nMonth = 2;  // "#y" is 2
        calc.m_currentSnapshot.m_nDay = 5;
    }
    void TearDown() override {
        vx::formula::SetFormulaHost(previousHost);
        InventoryFixture::TearDown();
    }
    CString Eval(const CString& formula) {
        CString result;
        int type = 0;
        calc.SetErrorCode(0);
        if (!calc.Evaluate(formula, result, type)) result.Format("error %d", calc.GetErrorCode());
        return result;
    }

    InventoryFormulaHost host;
    IFormulaHost* previousHost = nullptr;
    CCaculateChild calc;
};

TEST_F(ChFunctionsTest, AmountKindsOverTheStockLedger) {
    struct Case {
        const char* formula;
        const char* value;
    };
    const Case cases[] = {
        // Turnover: document rows only, never the opening rows.
        {"chfj(\"\",1)", "40"},
        {"chfj(\"\",1:2)", "52"},
        {"chfd(\"\",1)", "20"},
        {"chnj(\"\",1)", "20"},
        {"chnd(\"\",1)", "-20"},
        {"chfj(\"\")", "12"},  // the report's month
        // Balances: at the start of month 1 the opening rows only.
        {"chyjc(\"\",1)", "150"},
        {"chyjm(\"\",1)", "170"},
        {"chydm(\"\",1)", "-170"},
        {"chyjc(\"\",2)", "170"},
        {"chyjm(\"\",2)", "172"},
        // Quantities.
        {"chYJM(\"\",2)", "17"},
        {"chFD(1-01,1:2)", "3"},
        // Sales columns of sales documents.
        {"chfd0(\"\",1)", "30"},
        {"chfd2(\"\",1)", "5"},
        {"chfd1(\"\",1)", ""},
        // Selector fields: goods, warehouse, kind, counterparty.
        {"chyjm(1,2)", "110"},
        {"chyjm(\\02,2)", "62"},
        {"chfj(\\\\0,1:2)", "52"},
        {"chfj(\\\\\\900,1:2)", "52"},
        {"chfd(\\\\\\901-02,1)", "20"},
        {"chfj(\"\\02\",2)", "12"},
        {"chfj(1;2\\01;02,2)", "12"},
        // Zero is the empty text; a code holding a quote selects nothing.
        {"chfd(\"\",2)", "10"},
        {"chfj(3,1)", ""},
        {"chyjm(\"1'\",2)", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.value) << c.formula;
}

TEST_F(ChFunctionsTest, NamesThatAreNotTheInventorys) {
    CString result;
    int type = 0;
    for (const char* name : {"chYJM0", "chtj", "chtyjm", "chfj3", "chfj1x", "chxyz", "fj", "Chfj", "ch"})
        EXPECT_EQ(CChFunctions::Call(calc, name, "\"\",1", result, type), 0) << name;
    EXPECT_EQ(CChFunctions::Call(calc, "chfj", "\"\",1", result, type), 1);
}

TEST_F(ChFunctionsTest, BadInputFails) {
    CString result;
    int type = 0;
    for (const char* args : {"\"1\\01\\0\\900\\x\",1", "", "\"\",1,#z,4", "\"\",13", "\"\",1,\"nofile.zpf\""}) {
        calc.SetErrorCode(0);
        EXPECT_EQ(CChFunctions::Call(calc, "chfj", args, result, type), -1) << args;
    }
    EXPECT_EQ(CChFunctions::Call(calc, "chyjm", "\"\",1:2", result, type), -1);
    EXPECT_EQ(calc.GetErrorCode(), CCaculateChild::kErrorMonthBlock);
    EXPECT_EQ(CChFunctions::Call(calc, "chyjm", "\"\",1;2", result, type), -1);
    EXPECT_EQ(calc.GetErrorCode(), CCaculateChild::kErrorMonthList);
}

}  // namespace
