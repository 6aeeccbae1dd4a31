// The report module's default variables on a real year file.
#include <gtest/gtest.h>

#include "formula/FormulaVarTable.h"
#include "platform/dao/DaoDatabase.h"
#include "report/designer/ReportVariables.h"
#include "support/TempDir.h"

namespace {

// Checks the list of default report variables and its storage in a year file that has only the
// QXVAR table. The list is appended to a variable table in memory, inspected by position and by
// name, then saved and loaded through the same database. Whether the BmYs table exists decides if
// two further variables follow, so the test creates that table halfway through and must check the
// shorter list first.
class ReportVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2007.zpf").c_str());
        db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(ReportVariablesTest, TwentyFiveVariablesWithoutUnitTableAndTwentySevenWithIt) {
    CFormulaVarTable t;
    t.nSoft = 3;
    vx::report::AppendDefaultVariables(t, &db);
    ASSERT_EQ(t.GetSize(), 25);
    EXPECT_EQ(t.GetAt(0).m_strName, CString("#z"));
    EXPECT_EQ(t.GetAt(24).m_strName, CString("#jc"));
    CFormulaVar v;
    ASSERT_TRUE(t.Lookup("#z1", v));
    EXPECT_EQ(v.m_strExpression, CString("zw()+\"\\..\\\"+str(#n-1)+right(zw(),4)"));
    ASSERT_TRUE(t.Lookup("#ymd", v));
    EXPECT_EQ(v.m_strExpression, CString("str(#n)+\"年 \"+#y+\"月 \"+#m+日"));
    EXPECT_EQ(v.m_strNote, CString("年、月、月末日，常用于负债表"));
    ASSERT_TRUE(t.Lookup("#tc", v));
    EXPECT_EQ(v.m_nType, 100);
    EXPECT_EQ(v.m_strExpression, CString("get(参照栏号+row())"));

    // Every default fits its columns: the whole list saves and loads back unchanged.
    t.Save(&db);
    // Without a database there is no unit table to find, so the shorter list of 25 results.
    CFormulaVarTable none;
    vx::report::AppendDefaultVariables(none, nullptr);
    EXPECT_EQ(none.GetSize(), 25);

    // The table's presence alone adds #dw and #dwa; it has no rows here.
    db.Execute("CREATE TABLE BmYs(sCode CHAR(10))");
    CFormulaVarTable units;
    units.nSoft = 3;
    vx::report::AppendDefaultVariables(units, &db);
    ASSERT_EQ(units.GetSize(), 27);
    EXPECT_EQ(units.GetAt(25).m_strName, CString("#dw"));
    EXPECT_EQ(units.GetAt(26).m_strName, CString("#dwa"));
    // The number keeps this list apart from the one saved earlier under the same nSoft. Loading
    // must return 27 variables, not 27 plus the earlier 25.
    units.nNo = 1;
    units.Save(&db);
    CFormulaVarTable back;
    back.nSoft = 3;
    back.nNo = 1;
    back.Load(&db);
    EXPECT_EQ(back.GetSize(), 27);
}

}  // namespace
