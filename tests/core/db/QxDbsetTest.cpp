// The recordset wrapper and the single-value queries.
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class QxDbsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("q.mdb").c_str());
        db.Execute("CREATE TABLE CerDir(TT CHAR(2),CER CHAR(4),OPP CHAR(8),PN LONG,MY DOUBLE)");
        db.Execute("CREATE TABLE Empty(N LONG)");
        db.Execute("Insert Into CerDir(TT,CER,OPP,PN,MY) Values('02','0002','  lead',2,2.5)");
        db.Execute("Insert Into CerDir(TT,CER,OPP,PN,MY) Values('01','0001','tail  ',1,1.25)");
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(QxDbsetTest, ReadsNamedColumnsRowByRowWithTextsRightTrimmed) {
    QX_Dbset rs(1, 1, 3, &db);
    EXPECT_EQ(rs.m_nFields, 5u);
    rs.m_LongName[0] = "PN";
    rs.m_DoubleName[0] = "my";  // names bind without regard to case
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.m_TextName[2] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rtrim(TT),Rtrim(CER),OPP+'',PN,MY From CerDir Order By TT");
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_Long[0], 1);
    EXPECT_DOUBLE_EQ(rs.m_Double[0], 1.25);
    EXPECT_STREQ(rs.m_Text[0], "01");
    EXPECT_STREQ(rs.m_Text[2], "tail");  // trailing blanks go
    rs.MoveNext();
    EXPECT_STREQ(rs.m_Text[2], "  lead");  // leading blanks stay
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    rs.Close();

    // A padded Chinese text loses only its blanks: no character is cut in half.
    db.Execute("Update CerDir Set OPP='现金 ' Where TT='01'");
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rtrim(TT),Rtrim(CER),OPP+'',PN,MY From CerDir Order By TT");
    EXPECT_STREQ(rs.m_Text[2], "现金");

    // New counts keep the names that survive and reset the values.
    rs.Close();
    rs.SetColumnCounts(1, 0, 1, &db);
    EXPECT_STREQ(rs.m_LongName[0], "PN");
    EXPECT_STREQ(rs.m_TextName[0], "Expr1000");
    EXPECT_EQ(rs.m_Long[0], 0);
    EXPECT_TRUE(rs.m_Text[0].IsEmpty());
}

TEST_F(QxDbsetTest, SingleValueQueries) {
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From Empty"), 0);
    EXPECT_EQ(QueryLong(&db, "Select Count(*) From CerDir"), 2);
    EXPECT_EQ(QueryLong(&db, "Select Max(N) From Empty"), 0);  // Null reads as 0
    EXPECT_EQ(QueryLong(&db, "Select PN+0 From CerDir Where PN=9"), 0);
    EXPECT_DOUBLE_EQ(QueryDouble(&db, "Select Sum(MY) From CerDir"), 3.75);
    EXPECT_EQ(QueryText(&db, "Select Rtrim(CER) From CerDir Order By TT Desc"), CString("0002"));  // first row
    EXPECT_EQ(QueryText(&db, "Select OPP+'' From CerDir Where TT='01'"), CString("tail"));
    EXPECT_EQ(QueryText(&db, "Select Rtrim(CER) From CerDir Where TT='99'"), CString());
    // A plain column is not named Expr1000: the query fails; wrapped it works.
    EXPECT_THROW(QueryText(&db, "Select CER From CerDir"), CDaoException);
    EXPECT_THROW(QueryLong(&db, "Select Count(*) From Nope"), CDaoException);
    EXPECT_THROW(QueryLong(&db, "Select Count(* From CerDir"), CDaoException);
}

}  // namespace
