// The ledger's formula functions, evaluated by the accounting evaluator on a
// year file made by the ledger's own upgrade: names, context values, amount
// kinds with fetch flags and item codes, sided and counter balances, transfer
// amounts, other year files, and every kind of bad input.
#include <gtest/gtest.h>

#include "formula/CaculateChild.h"
#include "formula/FormulaHostPort.h"
#include "formula/FormulaVarTable.h"
#include "ledger/accounts/LedgerFixture.h"
#include "ledger/accounts/LedgerFunctions.h"
#include "ledger/accounts/LedgerVariables.h"
#include "platform/dao/DaoTransaction.h"

using namespace ledgertest;

namespace {

// One posted line of P0 (a blank number: an opening row).
struct Line {
    const char* tt;
    const char* cer;
    const char* kno;
    int f;
    double my;
    double nu = 0;
    const char* bz = "0";
    const char* mk = "4";
};

void InsertLines(CDaoDatabase& db, std::initializer_list<Line> lines) {
    for (const Line& l : lines) {
        CString sql;
        sql.Format("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT,bz) Values('2024%s01','%s',1,'%s',%d,%.4f,%.4f,'%s','%s','%s')",
                   l.tt, l.cer, l.kno, l.f, l.my, l.nu, l.mk, l.tt, l.bz);
        db.Execute(sql);
    }
}

// The ledger of the tests, by voucher:
//  opening  1001 debit 1000 (quantity 10)
//  01/0001  1001 +100 (1)   6001 -100
//  01/0002  2202-01 +100    1002-01 -100
//  01/0003  2202-02 -40     1002-01 +40
//  02/0001  1001 -30 (0.5)  1002-01 +30
//  03/0001  1001 +200 (2)   6001 -200        flag 1
//  03/0002  1001 +50 (3)    6001 -50         flag 3
//  03/0003  1001 +7         6001 -7
//  03/0004  1001 -20        1002-01 +20      flag 1
//  03/0005  6001 -80        1002-01 +80      flag 1
//  04/0001  1001 +1         6001 -1          not reviewed
void MakeLedgerLines(CDaoDatabase& db) {
    InsertLines(db, {
                        {"01", "", "1001", 1, 1000, 10},
                        {"01", "0001", "1001", 1, 100, 1},
                        {"01", "0001", "6001", -1, 100},
                        {"01", "0002", "2202-01", 1, 100},
                        {"01", "0002", "1002-01", -1, 100},
                        {"01", "0003", "2202-02", -1, 40},
                        {"01", "0003", "1002-01", 1, 40},
                        {"02", "0001", "1001", -1, 30, 0.5},
                        {"02", "0001", "1002-01", 1, 30},
                        {"03", "0001", "1001", 1, 200, 2, "1"},
                        {"03", "0001", "6001", -1, 200, 0, "1"},
                        {"03", "0002", "1001", 1, 50, 3, "3"},
                        {"03", "0002", "6001", -1, 50, 0, "3"},
                        {"03", "0003", "1001", 1, 7},
                        {"03", "0003", "6001", -1, 7},
                        {"03", "0004", "1001", -1, 20, 0, "1"},
                        {"03", "0004", "1002-01", 1, 20, 0, "1"},
                        {"03", "0005", "6001", -1, 80, 0, "1"},
                        {"03", "0005", "1002-01", 1, 80, 0, "1"},
                        {"04", "0001", "1001", 1, 1, 0, "0", "0"},
                        {"04", "0001", "6001", -1, 1, 0, "0", "0"},
                    });
}

class LedgerFunctionsTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        MakeLedger();
        MakeLedgerLines(db);
        db.Execute("Insert Into SUBT(KNO,NA) Values('1001','现金')");
        db.Execute("Insert Into SUBT(KNO,NA) Values('1001-01','人民币')");
        host.db = &db;
        host.path = CString(path);
        previousHost = vx::formula::GetFormulaHost();
        vx::formula::SetFormulaHost(&host);
        vx::ledger::AppendDefaultVariables(calc.m_varTable);
        // A report dated 5 March 2006: "#y" is 3.
        calc.m_currentSnapshot.m_nYear = 2006;
        calc.m_currentSnapshot.m_nMonth = 3;
        calc.m_currentSnapshot.m_nDay = 5;
    }
    void TearDown() override {
        vx::formula::SetFormulaHost(previousHost);
        LedgerFixture::TearDown();
    }
    // The value, or "error <code>".
    CString Eval(const CString& formula, int* type = nullptr) { return Eval(calc, formula, type); }
    CString Eval(CCaculateChild& calc, const CString& formula, int* type = nullptr) {
        CString result;
        int t = 0;
        calc.SetErrorCode(0);
        if (!calc.Evaluate(formula, result, t)) result.Format("error %d", calc.GetErrorCode());
        if (type) *type = t;
        return result;
    }
    // A further year file with its own lines.
    CString OtherYearFile(std::initializer_list<Line> lines) {
        const std::string other = dir.file("2023.zpf");
        CDaoDatabase file;
        file.Create(other.c_str());
        MakeSystemTables(file);
        CLedgerTables::UpgradeDatabase(&file);
        InsertLines(file, lines);
        file.Close();
        return CString(other);
    }

    LedgerFormulaHost host;
    IFormulaHost* previousHost = nullptr;
    CCaculateChild calc;
};

TEST_F(LedgerFunctionsTest, AmountKindsAndTheirShortForms) {
    struct Case {
        const char* formula;
        const char* value;
    };
    const Case cases[] = {
        // Balances: before March the opening row and months 01 and 02, up to March all.
        {"yjc(1001,3)", "1070"},
        {"yjm(1001,3)", "1307"},
        {"ydm(1001,3)", "-1307"},
        {"ydc(1001,3)", "-1070"},
        // Turnovers of March: the opening row never counts.
        {"fj(1001,3)", "257"},
        {"fd(1001,3)", "20"},
        {"nj(1001,3)", "237"},
        {"nd(1001,3)", "-237"},
        {"fj(1001,1)", "100"},
        {"fj(1001,1:3)", "357"},
        {"fj(1001,1;3)", "357"},
        // Short forms normalise: y yjm, yc yjc, ycd ydc, df fd, f fj, n nj.
        {"y(1001,3)", "1307"},
        {"yc(1001,3)", "1070"},
        {"ycd(1001,3)", "-1070"},
        {"df(1001,3)", "20"},
        {"f(1001,3)", "257"},
        {"n(1001,3)", "237"},
        // Upper case sums quantities.
        {"YJM(1001,3)", "15.5"},
        {"Yjc(1001,3)", "10.5"},
        // A parent takes its sub-accounts; patterns and lists.
        {"yjm(2202,1)", "60"},
        {"yjm(2202;1001,1)", "1160"},
        {"yjm(220?,1)", "60"},
        {"fj(10*,3)", "357"},
        // Blank months are "#y" (March), blank file "#z".
        {"fj(1001)", "257"},
        {"fj(1001,,)", "257"},
        {"fj(1001,#y,zw())", "257"},
        // Unreviewed lines never count; a zero is the empty text.
        {"fj(1001,4)", ""},
        {"yjm(9999,3)", ""},
    };
    for (const Case& c : cases) {
        int type = 0;
        EXPECT_EQ(Eval(c.formula, &type), CString(c.value)) << c.formula;
        EXPECT_EQ(type, kValueNumber) << c.formula;
    }
}

// The sums of an account are read by month at its third ask and kept: what
// is kept must follow every write, of this connection (committed or rolled
// back) and of another workstation, and must take exactly the lines the
// month condition takes. Each value is asked three times: the first asks of
// an account after a write are answered by its own statement, the last from
// what is kept.
TEST_F(LedgerFunctionsTest, SumsFollowEveryWriteToTheFile) {
    auto thrice = [&](const char* formula) {
        const CString first = Eval(formula);
        EXPECT_EQ(Eval(formula), first) << formula;
        EXPECT_EQ(Eval(formula), first) << formula;
        return first;
    };
    EXPECT_EQ(thrice("fj(1001,3)"), CString("257"));
    EXPECT_EQ(thrice("yjm(1001,3)"), CString("1307"));
    InsertLines(db, {{"03", "0006", "1001", 1, 3}});
    EXPECT_EQ(thrice("fj(1001,3)"), CString("260"));
    {
        CDaoTransaction trans(&db);
        InsertLines(db, {{"03", "0007", "1001", 1, 5}});
        EXPECT_EQ(thrice("fj(1001,3)"), CString("265"));
    }
    EXPECT_EQ(thrice("fj(1001,3)"), CString("260"));

    CDaoWorkspace other;
    CDaoDatabase workstation(&other);
    workstation.Open(path.c_str());
    EXPECT_EQ(thrice("fj(1001,3)"), CString("260"));
    InsertLines(workstation, {{"03", "0008", "1001", 1, 10}});
    EXPECT_EQ(thrice("fj(1001,3)"), CString("270"));
    workstation.Execute("Update P0 Set MK='0' Where CER='0008'");
    EXPECT_EQ(thrice("fj(1001,3)"), CString("260"));
    workstation.Close();
}

TEST_F(LedgerFunctionsTest, SumsTakeTheLinesTheMonthConditionTakes) {
    // An opening row dated in March counts in the balance before March's
    // vouchers, never in a turnover; a line without number counts only in a
    // balance to the end of a month.
    InsertLines(db, {{"03", "", "1001", 1, 4000}});
    db.Execute("Insert Into P0(T,RN,KNO,F,MY,NU,MK,TT,bz) Values('20240201',1,'1001',1,500,0,'4','02','0')");
    struct Case {
        const char* formula;
        const char* value;
    };
    const Case cases[] = {
        {"yjc(1001,3)", "5570"}, {"yjc(1001,2)", "1100"}, {"yjm(1001,2)", "1570"}, {"yjm(1001,3)", "5807"},
        {"fj(1001,2:3)", "257"}, {"fd(1001,2:3)", "50"},  {"nj(1001,2)", "-30"},   {"YJM(1001,2)", "10.5"},
    };
    // Twice over: the first asks of the account are its own statements, the rest the months kept.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), CString(c.value)) << c.formula;
    // A month stored as one digit sorts after "12" as text: it is left out as
    // the single statement leaves it out.
    InsertLines(db, {{"3", "0001", "1001", 1, 9}});
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(Eval("yjm(1001,12)"), CString("5807"));
        EXPECT_EQ(Eval("fj(1001,3)"), CString("257"));
    }
}

TEST_F(LedgerFunctionsTest, FetchFlagDigitsSelectTheLines) {
    EXPECT_EQ(Eval("fj1(1001,3)"), CString("200"));
    EXPECT_EQ(Eval("fj3(1001,3)"), CString("50"));
    EXPECT_EQ(Eval("fj13(1001,3)"), CString("250"));
    EXPECT_EQ(Eval("fj(1001,3)"), CString("257"));
    EXPECT_EQ(Eval("fd1(1001,3)"), CString("20"));
    EXPECT_EQ(Eval("yjm0(1001,3)"), CString("1077"));
    EXPECT_EQ(Eval("fj9(1001,3)"), CString(""));
}

TEST_F(LedgerFunctionsTest, SidedBalancesCountEachAccountOnItsOwnSide) {
    EXPECT_EQ(Eval("tjm(2202,1)"), CString("100"));
    EXPECT_EQ(Eval("tdm(2202,1)"), CString("40"));
    EXPECT_EQ(Eval("tjc(2202,1)"), CString(""));
    EXPECT_EQ(Eval("t(2202,2)"), CString("100"));
    // 1001 debit, 1002-01 debit 70 by March, 6001 credit, 2202-02 credit.
    EXPECT_EQ(Eval("tjm(*,3)"), CString("1477"));
    EXPECT_EQ(Eval("tdm(*,3)"), CString("477"));
    EXPECT_EQ(Eval("tdm1(*,3)"), CString("280"));
    // An account with lines of its own counts its sub-accounts' too, each
    // account with its lines of the fetch flags.
    InsertLines(db, {{"05", "0001", "3001", 1, 50}, {"05", "0002", "3001-01", -1, 80, 0, "1"}});
    EXPECT_EQ(Eval("tjm(3001,5)"), CString(""));
    EXPECT_EQ(Eval("tdm(3001,5)"), CString("110"));
    EXPECT_EQ(Eval("tdm1(3001,5)"), CString("160"));
    EXPECT_EQ(Eval("tjm0(3001,5)"), CString("50"));
}

TEST_F(LedgerFunctionsTest, CounterBalancesAndTransferAmounts) {
    // 6001's net debit turnover outside the vouchers with 1001: 03/0005.
    EXPECT_EQ(Eval("kj(1001,6001,3)"), CString("-80"));
    EXPECT_EQ(Eval("k(1001,6001,3)"), CString("-80"));
    EXPECT_EQ(Eval("jk(1001,6001)"), CString("-80"));
    // 1001's net credit turnover outside the vouchers with 6001: 03/0004.
    EXPECT_EQ(Eval("kd(1001,6001,3)"), CString("20"));
    EXPECT_EQ(Eval("dk(1001,6001,3,#z)"), CString("20"));
    // The flag digits go on to both functions the name builds.
    EXPECT_EQ(Eval("kj1(1001,6001,3)"), CString("-80"));
    EXPECT_EQ(Eval("kj3(1001,6001,3)"), CString(""));
    EXPECT_EQ(Eval("kd3(1001,6001,3)"), CString(""));

    // 6001's credits in the vouchers with 1001; 1001's debits in those with 6001.
    EXPECT_EQ(Eval("tl(1001,6001,3)"), CString("257"));
    EXPECT_EQ(Eval("tlj(1001,6001,3)"), CString("257"));
    EXPECT_EQ(Eval("tld(1001,6001,3)"), CString("257"));
    EXPECT_EQ(Eval("tll(1001,6001,3)"), CString("257"));
    EXPECT_EQ(Eval("tllj(1001,1002,3)"), CString("-20"));
    EXPECT_EQ(Eval("tlld(1001,6001,3)"), CString("257"));
    EXPECT_EQ(Eval("tl1(1001,6001,3)"), CString("200"));
    EXPECT_EQ(Eval("tl(1001,6001,1:3)"), CString("357"));
}

TEST_F(LedgerFunctionsTest, TransferAmountsTakeEachVoucherOfTheOwnPostedLinesRounded) {
    InsertLines(db, {
                        // Two vouchers of 0.004 each: 0.00 each once rounded, not 0.01 together.
                        {"06", "0001", "7001", 1, 0.004},
                        {"06", "0001", "7002", -1, 0.004},
                        {"06", "0002", "7001", 1, 0.004},
                        {"06", "0002", "7002", -1, 0.004},
                        // The own line not posted: the voucher does not count.
                        {"06", "0003", "7001", 1, 5, 0, "0", "0"},
                        {"06", "0003", "7002", -1, 5},
                        // The own line posted: the other line counts whatever its state.
                        {"06", "0004", "7001", 1, 2},
                        {"06", "0004", "7002", -1, 2, 0, "0", "0"},
                        // Another month.
                        {"07", "0001", "7001", 1, 8},
                        {"07", "0001", "7002", -1, 8},
                    });
    EXPECT_EQ(Eval("tl(7001,7002,6)"), CString("2"));
    EXPECT_EQ(Eval("tll(7001,7002,6)"), CString("2"));
    EXPECT_EQ(Eval("tl(7001,7002,6:7)"), CString("10"));
}

TEST_F(LedgerFunctionsTest, ItemLinesAreReadFromPM) {
    auto item = [&](const char* kno, const char* item0, int f, double my, double nu) {
        CString sql;
        sql.Format("Insert Into PM(T,CER,RN,KNO,KNO0,KNO1,KNO2,KNO3,KNO4,F,MY,NU,MK,TT,bz,JC) "
                   "Values('20240301','0009',1,'%s','%s','','','','',%d,%.2f,%.2f,'4','03','0','')",
                   kno, item0, f, my, nu);
        db.Execute(sql);
    };
    item("6601-01", "001", 1, 70, 7);
    item("6601-01", "003", 1, 5, 0);
    item("6601-01", "002", -1, 30, 3);
    item("6601-02", "001", 1, 11, 0);
    EXPECT_EQ(Eval("yjm(6601-01\\001,3)"), CString("70"));
    EXPECT_EQ(Eval("YJM(6601-01\\001,3)"), CString("7"));
    EXPECT_EQ(Eval("fd(6601\\002,3)"), CString("30"));
    EXPECT_EQ(Eval("fj(6601\\,3)"), CString("86"));
    EXPECT_EQ(Eval("yjm(\\001,3)"), CString("81"));
    // P0 has no lines of 6601: without item fields nothing.
    EXPECT_EQ(Eval("fj(6601,3)"), CString(""));
    // Sided balances by account and item codes.
    EXPECT_EQ(Eval("tjm(6601\\,3)"), CString("86"));
    EXPECT_EQ(Eval("tdm(6601\\,3)"), CString("30"));
    // An expression giving the account text.
    EXPECT_EQ(Eval("yjm(\"6601-01\"+\"\\\"+\"002\",3)"), CString("-30"));
}

TEST_F(LedgerFunctionsTest, OtherYearFiles) {
    const CString other = OtherYearFile({{"03", "0001", "1001", 1, 12.25}, {"03", "0001", "6001", -1, 12.25}});
    EXPECT_EQ(Eval("fj(1001,3,\"" + other + "\")"), CString("12.25"));
    EXPECT_EQ(Eval("fj(1001,3)"), CString("257"));
    EXPECT_EQ(Eval("tjm(1001,3,\"" + other + "\")"), CString("12.25"));
    EXPECT_EQ(Eval("tl(1001,6001,3,\"" + other + "\")"), CString("12.25"));
    // Last year's file named as the report's "#z1" names it: beside this
    // year's, reached through "\..\" after this year's file name.
    calc.m_varTable.Add("#z1", R"(zw()+"\..\"+str(val(left(right(zw(),8),4))-1)+right(zw(),4))", 5, "");
    EXPECT_EQ(Eval("#z1"), CString(path) + "\\..\\2023.zpf");
    EXPECT_EQ(Eval("fj(1001,3,#z1)"), CString("12.25"));
    EXPECT_EQ(Eval("yjm(1001,12,#z1)"), CString("12.25"));
    EXPECT_EQ(Eval("fj(1001,3)"), CString("257"));
    // kjkm always reads the open year file.
    EXPECT_EQ(Eval("kjkm(1001)"), CString("现金"));
    // Without a "#z" variable the evaluator keeps its earlier selection: the
    // other file is not what it holds, so no figure of the wrong file comes back.
    CCaculateChild bare;
    EXPECT_EQ(Eval(bare, "fj(1001,3,zw())"), CString("257"));
    EXPECT_EQ(Eval(bare, "fj(1001,3,\"" + other + "\")"), CString("error -206"));
    EXPECT_EQ(Eval(bare, "fj(1001,3)"), CString("error -6"));
}

TEST_F(LedgerFunctionsTest, NamesDateAndContext) {
    int type = 0;
    EXPECT_EQ(Eval("kjkm(1001)", &type), CString("现金"));
    EXPECT_EQ(type, kValueText);
    EXPECT_EQ(Eval("kjkm(\"1001-\"+\"01\")"), CString("人民币"));
    EXPECT_EQ(Eval("kjkm(1002)"), CString(""));

    EXPECT_EQ(Eval("pzt()", &type), CString("20060305"));
    EXPECT_EQ(type, kValueText);
    EXPECT_EQ(Eval("pzt(1)", &type), CString("3"));
    EXPECT_EQ(type, kValueNumber);
    EXPECT_EQ(Eval("pzt(0)"), CString("2006"));
    EXPECT_EQ(Eval("pzt(2.9)"), CString("5"));
    EXPECT_EQ(Eval("pzt(1.9)"), CString("3"));

    calc.m_currentSnapshot.m_dContextAmounts[0] = 1234.5;
    calc.m_currentSnapshot.m_dContextAmounts[1] = 0.004;
    calc.m_currentSnapshot.m_strContext = "1001";
    calc.m_currentSnapshot.m_strContexts[2] = "第三";
    for (const char* name : {"p()", "jp()", "pj()"}) EXPECT_EQ(Eval(name, &type), CString("1234.50")) << name;
    EXPECT_EQ(type, kValueNumber);
    EXPECT_EQ(Eval("dp()"), CString(""));
    EXPECT_EQ(Eval("pd()"), CString(""));
    EXPECT_EQ(Eval("pk()", &type), CString("1001"));
    EXPECT_EQ(type, kValueText);
    EXPECT_EQ(Eval("pk(1+1)"), CString("第三"));
    EXPECT_EQ(Eval("pk(0)"), CString(""));
    // The context goes with nested evaluations (a counter balance's, a variable's).
    EXPECT_EQ(Eval("iif(1,pk(2),0)"), CString("第三"));
}

TEST_F(LedgerFunctionsTest, NamesThatAreNotTheLedgers) {
    // Names are compared with their case; KJKM falls to the next module.
    // The report module's and the cashier book's names come after the ledger
    // in the module list and must pass it.
    for (const char* name : {"KJKM", "PZT", "Pk", "tlx", "tllz", "TL", "K", "y1a", "x", "pzt1", "bbxh", "dir", "bbna",
                             "dirn", "dirt", "vert", "horz", "row", "col", "char", "sum", "count", "get", "page",
                             "totalpage", "xmfj", "xmnd", "xmyjc", "xmydm", "xmtjm", "xmtdc", "XMYJM"}) {
        CString result;
        int type = 0;
        EXPECT_EQ(CLedgerFunctions::Call(calc, name, "1001,3", result, type), 0) << name;
    }
    EXPECT_EQ(Eval("KJKM(1001)"), CString("error -7"));
}

TEST_F(LedgerFunctionsTest, BadInputFailsWithTheEvaluatorsCode) {
    struct Case {
        const char* formula;
        int error;
    };
    const Case cases[] = {
        // Argument counts.
        {"kjkm()", -11},
        {"kjkm(1,2)", -12},
        {"pzt(1,2)", -12},
        {"p(1)", -12},
        {"dp(1)", -12},
        {"pk(1,2)", -12},
        {"pk(6)", -3},
        {"pk(-1)", -3},
        {"fj()", -11},
        {"fj(1001,3,zw(),4)", -12},
        {"tjm(1001,3,zw(),4)", -12},
        {"kj(1001)", -11},
        {"kj(1001,6001,3,zw(),5)", -12},
        {"tl(1001)", -11},
        {"tl(1001,6001,3,zw(),5)", -12},
        // Balances take one single month.
        {"yjm(1001,1:3)", -208},
        {"yjc(1001,1;3)", -209},
        {"tjm(1001,2:3)", -208},
        // Months outside 01..12.
        {"fj(1001,13)", -207},
        {"fj(1001,0)", -207},
        {"fj(1001,1:13)", -207},
        {"yjm(1001,12+1)", -207},
        {"tl(1001,6001,13)", -207},
        {"fj(1001,\"x\")", -207},
        // Too many fields of an account text.
        {"yjm(1001\\1\\2\\3\\4\\5\\6\\7,3)", -12},
        // A file that does not open.
        {"fj(1001,3,\"/no/such/folder/2020.zpf\")", -206},
        {"tjm(1001,3,\"/no/such/folder/2020.zpf\")", -206},
        {"kj(1001,6001,3,\"/no/such/folder/2020.zpf\")", -206},
        // Failures of nested evaluations are passed on.
        {"fj(1001,1/0)", -2},
        {"fj(1/0,3)", -2},
        {"kj(1001,6001,1/0)", -2},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), "error " + std::to_string(c.error)) << c.formula;
}

TEST_F(LedgerFunctionsTest, ACodeHoldingAQuoteChangesNoStatement) {
    const long lines = Count(db, "Select Count(*) From P0");
    for (const char* formula :
         {"fj(\"1001' Or KNO Like '*\",3)", "yjm(\"1001'\",3)", "tjm(\"1' Or '1'='1\",3)",
          "yjm(\"1001\\\\0' Or '1'='1\",3)", "tl(\"1001'\",6001,3)", "tl(1001,\"6001' Or 1=1 Or KNO='\",3)",
          "kj(1001,\"6001'\",3)", "kjkm(\"1001' Or '1'='1\")", "fj(#q,3)"}) {
        calc.m_varTable.Add("#q", "\"1001';Delete From P0\"", kValueText, "");
        EXPECT_EQ(Eval(formula), CString("error -8")) << formula;
    }
    EXPECT_EQ(Count(db, "Select Count(*) From P0"), lines);
}

}  // namespace
