// The report module's formula functions, evaluated by the accounting
// evaluator: cells of the calculated report and of child tables, positions,
// names taken from the report's reference, the catalogue of a real year file,
// and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "formula/CaculateChild.h"
#include "formula/ReportGridPort.h"
#include "platform/base/File.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "report/designer/ReportFormulaHost.h"
#include "report/designer/ReportVariables.h"
#include "report/grid/QxbbData.h"
#include "report/grid/ReportGridReader.h"
#include "support/ReportFiles.h"
#include "support/TempDir.h"

namespace {

class ReportFunctionsTest : public ::testing::Test {
protected:
    ReportFunctionsTest() {
        year.Create(dir.file("2006.zpf").c_str());
        CQxbbData::CreateTables(&year);
        year.Execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(3,'','资产负债表','')");
        year.Execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(3,'5','五月','')");
        year.Execute("Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(3,'5\\2','五月二分部','')");
        host.database = &year;
        // The references name the year file by a path of another machine:
        // the functions never touch the file system.
        host.path = "D:\\账\\2006.zpf";
        vx::report::AppendDefaultVariables(calc.m_varTable, &year);
        // A1 1, A2 1.5, A3 x; B2 and C5 as the tests set them; 3 columns, 5 rows.
        SetDefault("D:\\账\\2006.zpf\\3\\5", 5, 3, {"1", "", "", "1.5", "", "", "x", "", "", "", "", "", "", "", "7"});
    }

    void SetDefault(const CString& name, int rows, int columns, const std::vector<CString>& cells) {
        CStringArray texts;
        for (const CString& c : cells) texts.Add(c);
        calc.m_defaultSnapshot.SetCells(name, rows, columns, texts);
    }
    void SetCell(int column, int row, const CString& text) {
        CStringArray texts;
        texts.Copy(calc.m_defaultSnapshot.GetCells());
        texts[row * calc.m_defaultSnapshot.m_nColNum + column] = text;
        calc.m_defaultSnapshot.SetCells(calc.m_defaultSnapshot.m_strName, calc.m_defaultSnapshot.m_nRowNum,
                                        calc.m_defaultSnapshot.m_nColNum, texts);
    }
    // The value, or "error <code>".
    CString Eval(const CString& formula, int* type = nullptr) {
        CString result;
        int t = 0;
        if (!calc.Evaluate(formula, result, t)) {
            result.Format("error %d", calc.GetErrorCode());
            return result;
        }
        if (type) *type = t;
        return result;
    }

    vxtest::TempDir dir;
    CDaoDatabase year;
    reporttest::ReportFormulaHost host;
    CCaculateChild calc;
};

struct Case {
    const char* formula;
    const char* expected;
};

TEST_F(ReportFunctionsTest, SumAndCountReadTheCellsOfTheRangeCutToTheGrid) {
    const Case cases[] = {
        {"sum(A1:A3)", "2.500000"},   // the text x counts 0
        {"count(A1:A3)", "3.000000"},
        {"sum(A1:C5)", "9.500000"},
        {"sum(C5:A1)", "9.500000"},   // corners in any order
        {"sum(A1:Z99)", "9.500000"},  // cut at the last row and column
        {"count(A1:Z99)", "15.000000"},
        {"sum(E7:F9)", "0.000000"},   // wholly outside
        {"sum(A1:A3;C5)", "9.500000"},
        {"count(A1:D20, , #k)", "11.000000"},  // the empty cells, tested cell by cell
        {"sum(A1:C5, , get(#v)>1)", "8.500000"},
        {"sum(A1:C5, , \"a\")", "error -14"},
        {"sum(A1:A3, , nosuch())", "error -7"},
        {"sum(A1:A3, , 1/0)", "error -2"},
        {"sum(A1:A3, \"D:/账/2006.zpf/9/9\")", "error -202"},
        {"sum(1A:B2)", "error -200"},
        {"sum()", "error -11"},
        {"count(A1, , 1, 2)", "error -12"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.expected) << c.formula;
}

TEST_F(ReportFunctionsTest, SumAddsEveryRangeOfEveryReportInOrder) {
    const CString first = "D:/账/2006.zpf/3/1", second = "D:/账/2006.zpf/3/2";
    CStringArray a, b;
    for (const char* t : {"1", "10", "", ""}) a.Add(t);
    for (const char* t : {"100", "1000", "", "x"}) b.Add(t);
    calc.m_cacheSnapshots[0].SetCells(first, 2, 2, a);
    calc.m_cacheSnapshots[1].SetCells(second, 2, 2, b);

    EXPECT_EQ(Eval("sum(A1;B1, \"" + first + "\";\"" + second + "\")"), "1111.000000");
    // The group cell stays on the last cell visited: B1 of the second report.
    EXPECT_EQ(calc.m_nCurCol, 1);
    EXPECT_EQ(calc.m_nCurRow, 0);
    EXPECT_EQ(Eval("count(A1:B2, \"" + second + "\", #k)"), "2.000000");  // #k reads the default report
    EXPECT_EQ(Eval("count(A1:B2, \"" + second + "\", len(get(#v,\"" + second + "\"))>0)"), "3.000000");

    calc.m_defaultSnapshot.Clear();
    EXPECT_EQ(Eval("sum(A1)"), "error -201");
}

TEST_F(ReportFunctionsTest, GetGivesANumberOrTheTextOfOneCell) {
    struct GetCase {
        const char* cell;
        const char* expected;
        int type;
    };
    const GetCase cases[] = {
        {"1,234.50", "1,234.50", kValueText},  // the comma makes it no number
        {"1234.500", "1234.5", kValueNumber},
        {"-0.25", "-0.25", kValueNumber},
        {"0", "", kValueNumber},
        {"现金", "现金", kValueText},
    };
    for (const GetCase& c : cases) {
        SetCell(1, 1, c.cell);
        int type = 0;
        EXPECT_EQ(Eval("get(B2)", &type), c.expected) << c.cell;
        EXPECT_EQ(type, c.type) << c.cell;
    }
    EXPECT_EQ(Eval("get(char(1+1)+2)"), "现金");  // the cell name is an expression
    EXPECT_EQ(Eval("get(A1:B2)"), "error -200");
    EXPECT_EQ(Eval("get(A1;B2)"), "error -200");
    EXPECT_EQ(Eval("get(A1, \"a\";\"b\")"), "error -203");
    EXPECT_EQ(Eval("get(A1, \"D:/账/2006.zpf/9/9\")"), "error -202");
    EXPECT_EQ(Eval("get()"), "error -11");
    EXPECT_EQ(Eval("get(A1, , )"), "error -12");
    CString result;
    int type = 0;
    EXPECT_FALSE(calc.Evaluate("get(D1)", result, type));  // outside the grid
}

TEST_F(ReportFunctionsTest, PositionsAndColumnLetters) {
    calc.m_defaultSnapshot.m_nPosCol = 2;
    calc.m_defaultSnapshot.m_nPosRow = 4;
    const Case cases[] = {
        {"row()", "5"},           {"col()", "3"},         {"char(28)", "AB"},  {"char(0)", ""},
        {"char(-3)", ""},         {"char(26)", "Z"},      {"char(col())+row()", "C5"},
        {"char(\"x\")", "error -14"}, {"char()", "error -11"}, {"char(1,2)", "error -12"},
        {"row(1)", "error -12"},  {"page()", "\x14"},     {"totalpage()", "\x15"},
        {"page(1)", "error -12"}, {"totalpage( 0 )", "error -12"},
        {"Row()", "error -7"},    // names keep their case
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.formula), c.expected) << c.formula;
    // The group cell is the one sum and count visit, from 1.
    calc.m_nCurCol = 1;
    calc.m_nCurRow = 6;
    EXPECT_EQ(Eval("horz()"), "2");
    EXPECT_EQ(Eval("vert()"), "7");
}

TEST_F(ReportFunctionsTest, NamesAndNumbersTakenFromTheReference) {
    const Case firstLevel[] = {
        {"dir()", "D:/账/2006.zpf/3/5"},
        {"dir(1)", "D:/账/2006.zpf/3"},
        {"dir(2)", "D:/账/2006.zpf"},
        {"dir(9)", ""},
        {"dir(1, \"E:/a/7/4/1\")", "E:/a/7/4"},
        {"dir(\"1\")", "error -14"},
        {"dir(1, 2, 3)", "error -12"},
        {"dirt()", "5"},
        {"dirt(1)", "3"},
        {"dirn(1)", "3"},
        {"dirn()+1", "6"},
        {"bbxh(0)", "3"},
        {"bbxh()", "3"},
        {"bbxh(1)", "5"},
        {"bbxh(2)", ""},
        {"bbxh(1, 2)", "error -12"},
        {"bbna()", "资产负债表"},
        {"bbna(\"D:/elsewhere.zpf/3/5/2\")", "五月二分部"},  // read from the open year file
        {"bbna(\"D:/账/2006.zpf/4/\")", ""},
        {"bbna(1, 2)", "error -7"},
        {"bbna(\"X.KVR\")", "error 0"},
    };
    for (const Case& c : firstLevel) EXPECT_EQ(Eval(c.formula), c.expected) << c.formula;

    calc.m_defaultSnapshot.m_strName = "D:\\账\\2006.zpf\\3\\";
    const Case mother[] = {
        {"dir(1)", "D:/账/2006.zpf"}, {"dirt()", "3/"},  {"dirn()", "error -14"},
        {"bbxh(0)", "3"},             {"bbxh(1)", ""},
    };
    for (const Case& c : mother) EXPECT_EQ(Eval(c.formula), c.expected) << c.formula;

    calc.m_defaultSnapshot.m_strName = "D:/账/2006.zpf/3/5/2";
    EXPECT_EQ(Eval("bbxh(2)"), "2");
    EXPECT_EQ(Eval("bbna()"), "五月");
}

// Two year files side by side, each holding report 3 (5 rows, 3 columns) and
// its child table 5 with A1 of its own: "#d1" names last year's same table.
TEST_F(ReportFunctionsTest, LastYearsTableIsReadThroughTheDefaultVariables) {
    for (const char* year : {"2005", "2006"}) {
        CDaoDatabase file;
        const CString path = CString(dir.file(std::string("years/") + year + ".zpf"));
        std::filesystem::create_directories(dir.file("years"));
        file.Create(path);
        CQxbbData::CreateTables(&file);
        file.Execute("Insert Into bbInfo(nNo,sNa,sCopyRight,sWritePsd,sReadPsd,nRowNum,nColNum) "
                     "Values(3,'资产负债表','Qxbb-> 1.0','','',5,3)");
        file.Execute(FormatString("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(3,'5',1,1,'%s.5')", year));
        file.Close();
    }
    CReportGridReader reader;
    vx::formula::SetReportGridReader(&reader);
    host.path = CString(dir.file("years/2006.zpf"));
    calc.m_defaultSnapshot.m_strName = host.path + "/3/5";
    EXPECT_EQ(Eval("#n"), "2006");
    EXPECT_EQ(Eval("#z1"), host.path + "\\..\\2005.zpf");
    EXPECT_EQ(Eval("get(A1, #d1)"), "2005.5");
    EXPECT_EQ(Eval("get(A1, #z1+\"/3/5\")"), "2005.5");
    // A mother table's name ends with the separator: its cells are empty,
    // last year's and this year's alike.
    calc.m_defaultSnapshot.m_strName = host.path + "/3/";
    EXPECT_EQ(Eval("get(A1, #d1)"), "");
    EXPECT_EQ(Eval("get(C5, \"3/\")"), "");
    vx::formula::SetReportGridReader(nullptr);
}

// A report file a formula cannot read (empty, held by another workstation's save, beyond the
// grid limits, no report at all) gives the formula its error value at every evaluation and
// shows nothing: a report recalculated cell by cell must not raise a box per cell.
TEST_F(ReportFunctionsTest, AReportFileThatCannotBeReadGivesTheErrorValueAndShowsNothing) {
    static std::vector<CString> shown;
    shown.clear();
    vx::SetMessageBoxHandler([](const CString& text, UINT) {
        shown.push_back(text);
        return vx::kIdOk;
    });
    CReportGridReader reader;
    vx::formula::SetReportGridReader(&reader);
    { std::ofstream(dir.file("empty.KVR"), std::ios::binary); }
    vxtest::ReportFileContent tall;
    tall.columns = 1;
    tall.rows = 901;
    vxtest::WriteReportFile(dir.file("tall.KVR"), tall);
    vxtest::ReportFileContent one;
    one.columns = one.rows = 1;
    one.cells = {"5"};
    vxtest::WriteReportFile(dir.file("held.KVR"), one);
    one.mark = "Other 1.0";
    vxtest::WriteReportFile(dir.file("foreign.KVR"), one);
    const CString held(dir.file("held.KVR"));
    CFile saving;  // another workstation's save holds the file
    ASSERT_TRUE(saving.Open(held, CFile::modeReadWrite | CFile::shareExclusive));
    for (const char* name : {"empty.KVR", "held.KVR", "tall.KVR", "foreign.KVR"}) {
        const CString path(dir.file(name));
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Eval("bb(\"" + path + "\")"), "error -202") << name;
            EXPECT_EQ(Eval("get(A1, \"" + path + "\")"), "error -202") << name;
        }
    }
    EXPECT_EQ(shown, std::vector<CString>{});
    // Once the save lets go, the same formula reads the file.
    saving.Close();
    EXPECT_EQ(Eval("get(A1, \"" + held + "\")"), "5");
    vx::formula::SetReportGridReader(nullptr);
    vx::SetMessageBoxHandler(nullptr);
}

TEST_F(ReportFunctionsTest, ChildNumbersReachTheCatalogueQueryAsText) {
    // A child number from a reference of another firm cannot change the
    // statement: it is one quoted value.
    EXPECT_EQ(Eval("bbna(\"D:/a.zpf/3/5' Or sSubNo<>'\")"), "");
    EXPECT_EQ(Eval("bbna(\"D:/a.zpf/3/5'; Delete From bbInfo7 Where '1'='1\")"), "");
    EXPECT_EQ(QueryLong(&year, "Select Count(*) From bbInfo7"), 3);

    year.Close();
    EXPECT_EQ(Eval("bbna()"), "error -206");
}

}  // namespace
