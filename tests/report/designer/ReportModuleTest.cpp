// The report module's tables in real year files: creation, the upgrade of
// older files, the rights, the table group and its copy into a new year.
#include <gtest/gtest.h>

#include <vector>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/LongArray.h"
#include "core/util/TextHelpers.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "report/designer/ReportModule.h"
#include "report/grid/QxbbData.h"
#include "support/TempDir.h"

namespace {

// Runs the report module against real database files in a temporary directory and checks the
// outcome by querying the tables with SQL. Each test gets an empty year file from the fixture,
// then either lets UpgradeDatabase create the tables or first lays out the older format with
// MakeOldFile. Message boxes are diverted to Record, so this list shows whether an upgrade
// announced itself. The list and the handler are shared by the whole process, which is why the
// fixture resets both around each test. The last test opens a second file as the target of a copy.
std::vector<CString> g_messages;

// Answers OK at once, so an upgrade that shows a message runs on without a window or a user.
int Record(const CString& text, UINT) {
    g_messages.push_back(text);
    return vx::kIdOk;
}

const char* const kTables[] = {"bbInfo",  "bbInfo1", "bbInfo2", "bbInfo3",
                               "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7"};

class ReportModuleTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so dir already exists when the file is created in
    // it. The message list is emptied here because it outlives the previous test's fixture.
    ReportModuleTest() {
        g_messages.clear();
        vx::SetMessageBoxHandler(Record);
        db.Create(dir.file("2024.cwd").c_str());
    }
    ~ReportModuleTest() override { vx::SetMessageBoxHandler(nullptr); }

    // The default condition 1=1 keeps the statement valid when a caller wants every row counted.
    int Count(const char* table, const char* where = "1=1") {
        return QueryLong(&db, FormatString("Select Count(*) From %s Where %s", table, where));
    }

    // A year file of the release before multi-level child tables: numeric
    // child numbers, no catalogue, counts stored positive, the old format's tables.
    void MakeOldFile(int nameWidth) {
        // The name column's width is a parameter because the failure test needs 80: its
        // 70-character name must fit here and be refused only later, by the upgrade.
        db.Execute(FormatString("Create Table bbInfo(nNo Long,sNa Char(%d),sCopyRight Char(10),sWritePsd Char(20),"
                                "sReadPsd Char(20),nRowNum Long,nColNum Long)",
                                nameWidth));
        db.Execute("Create Table bbInfo1(nNo Long,rectBound char(30),rectStatic char(30),sizePaper char(12),"
                   "bIsRowFirst Long,nScrFact Long,nLpFact Long)");
        db.Execute("Create Table bbInfo6(nNo Long,nSubNo Long,nx Long,ny Long,sValue char(250))");
        db.Execute("Insert Into bbInfo Values(1,'资产负债表','Qxbb-> 1.0','','',3,4)");
        // The row count is already negative here while the column count is not. The upgrade must
        // give -5 and -6, so merely flipping signs would be wrong: it would turn -5 into 5.
        db.Execute("Insert Into bbInfo Values(2,'利润表','Qxbb-> 1.0','','',-5,6)");
        // Four cells in three child sets: report 1 has children 1 (two cells) and 12, report 2 has
        // child 3. With the two mother tables this makes the five catalogue rows expected later.
        db.Execute("Insert Into bbInfo6 Values(1,1,1,1,'10')");
        db.Execute("Insert Into bbInfo6 Values(1,1,2,1,'11')");
        db.Execute("Insert Into bbInfo6 Values(1,12,1,1,'20')");
        db.Execute("Insert Into bbInfo6 Values(2,3,1,1,'30')");
        // The upgrade is only expected to drop these tables, so one dummy column is enough.
        for (const char* t : {"FMT1", "FMT2", "FMT3", "SheetTab"})
            db.Execute(FormatString("Create Table %s(a Long)", t));
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(ReportModuleTest, ANewYearFileGetsTheEightEmptyTablesOnce) {
    CReportModule::UpgradeDatabase(&db);
    for (const char* t : kTables) {
        EXPECT_TRUE(TableExists(&db, t)) << t;
        // Each table carries an index of its own name, hence the same argument twice.
        EXPECT_TRUE(IndexExists(&db, t, t)) << t;
        EXPECT_EQ(Count(t), 0) << t;
    }
    // Opening it again changes nothing.
    CReportModule::UpgradeDatabase(&db);
    for (const char* t : kTables) EXPECT_EQ(Count(t), 0) << t;
    // The upgrade notice is meant for older files; creating the tables in an empty one stays
    // silent.
    EXPECT_TRUE(g_messages.empty());

    // The tables take a report whole.
    CQxbbData g;
    g.nRowNum = g.nColNum = 1;
    // Long strings test the column widths: a value cut short in storage would fail the comparisons
    // below.
    g.arCellText.Add(CString('x', 250));
    g.sStyleText = CString('s', 200);
    g.WriteHeader(1, &db);
    g.WriteFormats(1, &db);
    g.WriteCellTexts(1, &db);
    CQxbbData back;
    ASSERT_TRUE(back.LoadFromDatabase(1, "", TRUE, &db));
    back.ReadFormats(1, &db);
    back.ReadCellTexts(1, &db);
    EXPECT_EQ(back.sStyleText, g.sStyleText);
    // The text was stored without separators, but reading returns it with two trailing ones, so
    // the expectation has to add them.
    EXPECT_EQ(back.arCellText[0], g.arCellText[0] + "\x01\x01");
}

TEST_F(ReportModuleTest, AFileFromBeforeMultiLevelChildTablesIsUpgraded) {
    MakeOldFile(60);
    CReportModule::UpgradeDatabase(&db);
    EXPECT_EQ(g_messages, (std::vector<CString>{"需要为“报表的多级化”而升级本年度数据"}));

    // Every report a mother table, every old child set a first-level child "月".
    QX_Dbset rs(1, 0, 2, &db);
    rs.m_LongName[0] = "nNo";
    // Jet names unaliased expressions Expr1000, Expr1001 and so on in select order. The first text
    // field therefore receives the child number and the second the name; reordering the select
    // list would swap them.
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select rtrim(sSubNo),rtrim(sNa),nNo From bbInfo7 Order By nNo,sSubNo");
    std::vector<CString> catalogue;
    for (; !rs.IsEOF(); rs.MoveNext()) catalogue.push_back(FormatString("%ld %s %s", static_cast<long>(rs.m_Long[0]),
                                                                       rs.m_Text[0].GetString(), rs.m_Text[1].GetString()));
    // A mother row has an empty child number, which leaves two spaces after the report number and
    // sorts it ahead of its children.
    EXPECT_EQ(catalogue, (std::vector<CString>{"1  资产负债表", "1 1 月", "1 12 月", "2  利润表", "2 3 月"}));
    CQxbbData child;
    ASSERT_TRUE(child.LoadFromDatabase(1, "12", TRUE, &db));
    // The table holds -3 for this report, as checked below, yet the loaded grid has the positive
    // count.
    EXPECT_EQ(child.nRowNum, 3);
    EXPECT_EQ(child.arCellText[0], CString("20"));
    EXPECT_EQ(child.sTitle, CString("月"));
    EXPECT_EQ(Count("bbInfo6"), 4);
    for (const char* t : {"FMT1", "FMT2", "FMT3", "SheetTab", "bbInfotmp"}) EXPECT_FALSE(TableExists(&db, t)) << t;
    EXPECT_TRUE(IndexExists(&db, "bbInfo6", "bbInfo6"));
    EXPECT_TRUE(IndexExists(&db, "bbInfo7", "bbInfo7"));

    // Counts negated once: a second run leaves them negative.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Count("bbInfo", "nRowNum=-3 And nColNum=-4 And nNo=1"), 1) << run;
        EXPECT_EQ(Count("bbInfo", "nRowNum=-5 And nColNum=-6 And nNo=2"), 1) << run;
        CReportModule::UpgradeDatabase(&db);
    }
    // Three upgrades have run by now, the first and one at the end of each loop pass, yet there is
    // one message and no extra catalogue row.
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(Count("bbInfo7"), 5);
}

TEST_F(ReportModuleTest, AFailedUpgradeKeepsTheChildValuesAndRunsAgain) {
    // A report name wider than the catalogue's column fails the upgrade
    // after the child values have been moved.
    MakeOldFile(80);
    db.Execute(FormatString("Update bbInfo Set sNa='%s' Where nNo=2", CString('n', 70).GetString()));
    EXPECT_THROW(CReportModule::UpgradeDatabase(&db), CDaoException);
    // The condition compares nSubNo with a number, so it also proves that the old numeric column
    // is still there.
    EXPECT_EQ(Count("bbInfo6", "nSubNo=12"), 1);
    EXPECT_EQ(Count("bbInfo6"), 4);
    EXPECT_FALSE(TableExists(&db, "bbInfotmp"));
    EXPECT_FALSE(TableExists(&db, "bbInfo7"));
    EXPECT_TRUE(TableExists(&db, "FMT1"));
    EXPECT_EQ(Count("bbInfo", "nRowNum=3"), 1);

    db.Execute("Update bbInfo Set sNa='利润表' Where nNo=2");
    // Dropping what the failed attempt may have recorded makes the count below speak for the
    // second attempt alone.
    g_messages.clear();
    CReportModule::UpgradeDatabase(&db);
    EXPECT_EQ(g_messages.size(), 1u);
    // After a successful upgrade the child number is text in sSubNo, hence the quotes.
    EXPECT_EQ(Count("bbInfo6", "sSubNo='12'"), 1);
    EXPECT_EQ(Count("bbInfo7"), 5);
}

TEST_F(ReportModuleTest, RightsAndTheTableGroup) {
    CStringArray codes, names;
    CReportModule::GetRightItems(codes, names);
    ASSERT_EQ(codes.GetSize(), 2);
    EXPECT_EQ(codes[0], CString("03"));
    EXPECT_EQ(names[0], CString("导出报表"));
    EXPECT_EQ(codes[1], CString("04"));
    EXPECT_EQ(names[1], CString("载入报表"));
    CLongArray numbers;
    CStringArray titles, tables;
    CReportModule::GetTableGroups(numbers, titles, tables);
    ASSERT_EQ(numbers.GetSize(), 1);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(titles[0], CString("报表表样"));
    EXPECT_EQ(tables[0], CString("bbInfo bbInfo1"));
}

TEST_F(ReportModuleTest, ANewYearTakesTheFormatsAndTheCatalogueButNoFigures) {
    // QXVAR is not among the tables in kTables, so the test creates it by hand in both files.
    db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CReportModule::UpgradeDatabase(&db);
    CQxbbData g;
    g.sNa = "利润表";
    g.nRowNum = 1;
    g.nColNum = 2;
    g.arCellText.Add("项目");
    // The literal is split because a hex escape takes in all following hex digits: written
    // together, \x01 and 5 would become the single escape \x015.
    g.arCellText.Add("\x01\x01\x01" "5");
    g.arRowHeight.Add(70);
    g.arColWidth.Add(300);
    g.arColWidth.Add(300);
    g.arColBreak.Add(1);
    g.arRowBreak.Add(1);
    g.arRowBreak.Add(2);
    g.sTitle = "一月";
    g.varTable.Add("#a", "1", 4, "");
    g.SaveToDatabase(1, "1", FALSE, &db);

    CDaoDatabase next;
    next.Create(dir.file("2025.cwd").c_str());
    next.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CReportModule::UpgradeDatabase(&next);
    auto total = [&] {
        int n = 0;
        for (const char* t : kTables) n += QueryLong(&next, FormatString("Select Count(*) From %s", t));
        return n;
    };
    // Only the argument pair 0, 0 copies anything; with a 1 in either place the target must stay
    // empty.
    CReportModule::CopyTableGroup(0, 1, &db, &next, nullptr);
    CReportModule::CopyTableGroup(1, 0, &db, &next, nullptr);
    EXPECT_EQ(total(), 0);

    // Twice: rows already in the target are passed over.
    for (int run = 0; run < 2; ++run) CReportModule::CopyTableGroup(0, 0, &db, &next, nullptr);
    for (const char* t : kTables) {
        // bbInfo6 holds the cell values, which a new year must not inherit. The other seven tables
        // must match the source count exactly, so a second copy that duplicated rows would show
        // here.
        const int expected = CString(t) == "bbInfo6" ? 0 : QueryLong(&db, FormatString("Select Count(*) From %s", t));
        EXPECT_EQ(QueryLong(&next, FormatString("Select Count(*) From %s", t)), expected) << t;
    }
    EXPECT_EQ(QueryLong(&next, "Select Count(*) From bbInfo2 Where sFlg='1'"), 2);
    // The source report has the variable #a, but variables are not part of this copy.
    EXPECT_EQ(QueryLong(&next, "Select Count(*) From QXVAR"), 0);
    CQxbbData copied;
    ASSERT_TRUE(copied.LoadFromDatabase(1, "1", FALSE, &next));
    EXPECT_EQ(copied.arCellText[0], CString("项目\x01\x01\x01"));
    // The source cell ended in the value 5; only its separators arrive.
    EXPECT_EQ(copied.arCellText[1], CString("\x01\x01\x01"));
    EXPECT_EQ(copied.sTitle, CString("一月"));
}

}  // namespace
