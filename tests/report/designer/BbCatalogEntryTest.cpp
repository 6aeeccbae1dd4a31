// The report catalogue in a real year file: renaming and renumbering with
// their subtrees, deleting, copying whole reports, pasting structures, month
// and quarter children and what the table-number dialog proposes and checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/TextHelpers.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "report/designer/BbCatalogEntry.h"
#include "report/grid/QxbbData.h"
#include "support/TempDir.h"

namespace {

// Runs the catalogue operations on real database files in a temporary folder and reads the tables
// back with SQL. Save stores a report with its children, an operation of CBbCatalogEntry changes
// it, and Catalogue, Values, Rows and Variables show what is left as strings and counts. A table
// is known by its report number and child number: the mother table has an empty child number, and
// a backslash separates the levels below. Messages meant for the user are collected in g_messages,
// which the fixture and Fresh empty; a test that checks messages twice clears it in between.
std::vector<CString> g_messages;

// Stands in for the message box and answers OK at once, so a refusal does not stop the test run.
int Record(const CString& text, UINT) {
    g_messages.push_back(text);
    return vx::kIdOk;
}

// The variables table gets its own statement; the bbInfo tables come from the same code that the
// program uses for them.
void MakeYearFile(CDaoDatabase& db) {
    db.Execute("CREATE TABLE QXVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)");
    CQxbbData::CreateTables(&db);
}

// A 2 x 2 report with a page break, a line size and a variable.
CQxbbData Report(const char* name) {
    CQxbbData g;
    g.sNa = name;
    g.nRowNum = g.nColNum = 2;
    g.arCellText.SetSize(4);
    g.arBackColor.SetSize(4);
    g.arAlign.SetSize(4);
    g.arSpanStart.SetSize(4);
    g.arSpanEnd.SetSize(4);
    g.arNumFormat.SetSize(4);
    g.arLineStyle.SetSize(9);
    g.arLineColor.SetSize(9);
    g.arRowHeight.SetSize(2);
    g.arColWidth.SetSize(2);
    // The cells read c0 to c3; the copy test looks for c3 in the last one.
    for (int i = 0; i < 4; ++i) g.arCellText[i].Format("c%d", i);
    g.arRowHeight[0] = 90;
    // The renumbering test demands at least one row in each of bbInfo1 to bbInfo7, so leaving out
    // a setting here can make it fail.
    g.arRowBreak.Add(1);
    return g;
}

class CatalogTest : public ::testing::Test {
protected:
    CatalogTest() {
        g_messages.clear();
        // Must be in place before any operation that may refuse; the destructor takes it away
        // again so that later tests do not land in Record.
        vx::SetMessageBoxHandler(Record);
        db.Create(dir.file("2025.cwd").c_str());
        MakeYearFile(db);
    }
    ~CatalogTest() override { vx::SetMessageBoxHandler(nullptr); }

    // A new empty year file in place of the fixture's, for each case of a table.
    void Fresh() {
        db.Close();
        // The counter gives each case a file name of its own, case1.cwd, case2.cwd and so on, so
        // no row of an earlier case can be left.
        db.Create(dir.file(FormatString("case%d.cwd", ++cases).GetString()).c_str());
        MakeYearFile(db);
        g_messages.clear();
    }

    // Report `no` saved whole, with a variable and the given child tables,
    // each holding its own number as the value of its first cell.
    void Save(CDaoDatabase& d, int no, const char* name, std::initializer_list<const char*> children = {}) {
        CQxbbData g = Report(name);
        g.SaveToDatabase(no, CString(), TRUE, &d);
        // The variable is stored under nSoft 3 and the report's number, the same pair that
        // Variables counts.
        d.Execute(FormatString("Insert Into QXVAR Values(3,%d,'v','1','',0)", no));
        for (const char* child : children) {
            // Starts from the mother's layout and empties all cells but the first, so a child has
            // exactly one value. For child 5\1 the value is "5\1" and the name "表5\1", which later
            // shows where a moved row came from.
            CQxbbData c(g);
            for (int i = 0; i < 4; ++i) c.arCellText[i].Empty();
            c.arCellText[0] = child;
            c.sTitle = FormatString("表%s", child);
            c.WriteChildValues(no, child, TRUE, &d);
        }
    }

    // The catalogue of report `no`: "child:name" in child-number order.
    std::vector<std::string> Catalogue(int no, CDaoDatabase* d = nullptr) {
        CBbCatalogArray rows;
        // The order is that of text, not of numbers: 50 comes before 6, and 5\1 directly follows
        // 5. The expected lists in the tests rely on it.
        CBbCatalogEntry::LoadCatalog(FormatString("Where nNo=%d Order By sSubNo", no), rows, d ? d : &db);
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i)
            out.push_back(std::string(rows[i].sSubNo.GetString()) + ":" + rows[i].sNa.GetString());
        return out;
    }
    // The child values of report `no`: "child=value" in child-number order.
    std::vector<std::string> Values(int no, CDaoDatabase* d = nullptr) {
        QX_Dbset rs(0, 0, 2, d ? d : &db);
        // The selected columns are expressions without an alias, and the database engine names
        // such columns Expr1000, Expr1001 and so on. Adding an alias or a column to the query
        // means changing these names.
        rs.m_TextName[0] = "Expr1000";
        rs.m_TextName[1] = "Expr1001";
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                FormatString("Select rtrim(sSubNo),rtrim(sValue) From bbInfo6 Where nNo=%d Order By sSubNo", no));
        std::vector<std::string> out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out.push_back(std::string(rs.m_Text[0].GetString()) + "=" + rs.m_Text[1].GetString());
        return out;
    }
    int Rows(const char* table, int no, CDaoDatabase* d = nullptr) {
        // Works for each table with an nNo column and counts the rows of the mother and of its
        // children together.
        return QueryLong(d ? d : &db, FormatString("Select Count(*) From %s Where nNo=%d", table, no));
    }
    int Variables(int no) {
        return QueryLong(&db, FormatString("Select Count(*) From QXVAR Where nSoft=3 And nNo=%d", no));
    }

    vxtest::TempDir dir;
    CDaoDatabase db;
    int cases = 0;
};

TEST(CatalogEntry, ParseKeySplitsTheReportNumberFromTheChildNumber) {
    struct Case {
        const char* key;
        int no;
        const char* child;
    } cases[] = {{"", -1, ""}, {"3", 3, ""}, {"3\\5", 3, "5"}, {"3\\5\\2", 3, "5\\2"}, {"12\\10", 12, "10"}};
    // The key is split at the first backslash only: 3\5\2 gives report 3 and child 5\2. An empty
    // key gives -1 for the report.
    for (const Case& c : cases) {
        int no = 0;
        // Starts with a value that no case expects, so an output that ParseKey leaves alone is
        // noticed.
        CString child = "x";
        CBbCatalogEntry::ParseKey(c.key, no, child);
        EXPECT_EQ(no, c.no) << c.key;
        EXPECT_EQ(child, CString(c.child)) << c.key;
    }
}

TEST_F(CatalogTest, LoadAndFindFillTheEntryOnlyWhenTheRowExists) {
    Save(db, 3, "利润表", {"5", "5\\1"});
    // Filled with odd values first, so that a failed Load that clears or half fills the entry is
    // caught.
    CBbCatalogEntry e(9, "x", "y", "z");
    EXPECT_FALSE(e.Load(3, "6", &db));
    EXPECT_EQ(e, CBbCatalogEntry(9, "x", "y", "z"));
    ASSERT_TRUE(e.Load(3, "5\\1", &db));
    EXPECT_EQ(e, CBbCatalogEntry(3, "5\\1", "表5\\1", ""));
    CBbCatalogArray rows;
    // The return value is the number of rows: the mother and two children.
    EXPECT_EQ(CBbCatalogEntry::LoadCatalog("Where nNo=3 Order By sSubNo", rows, &db), 3);
    CBbCatalogEntry found;
    // Index 1, because the mother with its empty child number sorts first. A miss gives -1.
    EXPECT_EQ(found.FindInArray(3, "5", rows), 1);
    EXPECT_EQ(found.sNa, CString("表5"));
    EXPECT_EQ(found.FindInArray(3, "7", rows), -1);
    EXPECT_TRUE(CBbCatalogEntry::HasChildValues(3, &db));
    EXPECT_FALSE(CBbCatalogEntry::HasChildValues(4, &db));
}

TEST_F(CatalogTest, ARenamedChildTakesItsSubtreeAndValuesOrIsRefused) {
    Save(db, 3, "利润表", {"5", "5\\1", "6"});
    // The entry called holds the new number and name, the argument holds the old one.
    ASSERT_TRUE(CBbCatalogEntry(3, "7", "七", "3\\7").Rename(CBbCatalogEntry(3, "5"), &db));
    // 5\1 has moved along to 7\1 but keeps its name; only the renamed row itself gets the new one.
    // In the values too only the key changes: 7 still holds the 5 written by Save.
    EXPECT_EQ(Catalogue(3), (std::vector<std::string>{":利润表", "6:表6", "7:七", "7\\1:表5\\1"}));
    EXPECT_EQ(Values(3), (std::vector<std::string>{"6=6", "7=5", "7\\1=5\\1"}));
    EXPECT_TRUE(g_messages.empty());

    // An existing number: refused, nothing changed, told after the rollback.
    EXPECT_FALSE(CBbCatalogEntry(3, "6", "x", "").Rename(CBbCatalogEntry(3, "7"), &db));
    EXPECT_EQ(g_messages, (std::vector<CString>{"该子表已存在！"}));
    EXPECT_EQ(Catalogue(3), (std::vector<std::string>{":利润表", "6:表6", "7:七", "7\\1:表5\\1"}));

    // A child cannot become a mother table nor move to another report.
    g_messages.clear();
    // These three are turned down without a message, unlike the taken number above.
    EXPECT_FALSE(CBbCatalogEntry(4, "7").Rename(CBbCatalogEntry(3, "7"), &db));
    EXPECT_FALSE(CBbCatalogEntry(3, "").Rename(CBbCatalogEntry(3, "7"), &db));
    EXPECT_FALSE(CBbCatalogEntry(3, "8").Rename(CBbCatalogEntry(3, ""), &db));
    EXPECT_TRUE(g_messages.empty());

    // Nor below itself: 7 as 7\2 would leave 7\1 (then 7\2\1) without a parent.
    EXPECT_FALSE(CBbCatalogEntry(3, "7\\2", "七", "").Rename(CBbCatalogEntry(3, "7", "七", "3\\7"), &db));
    EXPECT_EQ(g_messages, (std::vector<CString>{"该子表无父级！"}));
    EXPECT_EQ(Catalogue(3), (std::vector<std::string>{":利润表", "6:表6", "7:七", "7\\1:表5\\1"}));
    // A sibling whose number merely begins the same way is no descendant.
    g_messages.clear();
    // 71 starts with 7 but lies beside it. Comparing the start of the number without the backslash
    // would take it for a descendant and refuse.
    EXPECT_TRUE(CBbCatalogEntry(3, "71", "七", "").Rename(CBbCatalogEntry(3, "7", "七", "3\\7"), &db));
    EXPECT_EQ(Catalogue(3), (std::vector<std::string>{":利润表", "6:表6", "71:七", "71\\1:表5\\1"}));
}

// What counts is the longest number after the move. Below 5 the deepest row adds \10\3, which is 5
// characters: a new number of 10 gives 15 and fits, one of 11 gives 16 and is refused.
TEST_F(CatalogTest, TheDeepestDescendantBoundsTheNewChildNumber) {
    struct Case {
        const char* to;
        bool allowed;
    } cases[] = {{"1234567890", true}, {"12345678901", false}};
    for (const Case& c : cases) {
        Fresh();
        Save(db, 3, "利润表", {"5", "5\\10", "5\\10\\3"});
        EXPECT_EQ(bool(CBbCatalogEntry(3, c.to).Rename(CBbCatalogEntry(3, "5"), &db)), c.allowed) << c.to;
        if (c.allowed) {
            // Row 3 is the deepest one, after the mother, the renamed child and its own child.
            EXPECT_EQ(Catalogue(3)[3], std::string(c.to) + "\\10\\3:表5\\10\\3");
        } else {
            EXPECT_EQ(g_messages, (std::vector<CString>{"修改成目标表号后表号超长！"}));
            EXPECT_EQ(Catalogue(3), (std::vector<std::string>{":利润表", "5:表5", "5\\10:表5\\10", "5\\10\\3:表5\\10\\3"}));
        }
    }
}

TEST_F(CatalogTest, ARenumberedReportTakesEveryPartAndItsVariables) {
    Save(db, 3, "利润表", {"5"});
    Save(db, 4, "资产表");
    // Report 4 is already there, so the refusal must leave both reports with their names and rows.
    EXPECT_FALSE(CBbCatalogEntry(4, "", "新名", "").Rename(CBbCatalogEntry(3, ""), &db));
    EXPECT_EQ(g_messages, (std::vector<CString>{"该报表已存在！"}));
    EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo Where nNo=3"), CString("利润表"));
    EXPECT_EQ(Rows("bbInfo", 4), 1);

    // Counted before the move, to be compared with the rows found under 9 afterwards.
    const int before[] = {Rows("bbInfo1", 3), Rows("bbInfo2", 3), Rows("bbInfo3", 3), Rows("bbInfo4", 3),
                          Rows("bbInfo5", 3), Rows("bbInfo6", 3), Rows("bbInfo7", 3)};
    ASSERT_TRUE(CBbCatalogEntry(9, "", "新名", "09").Rename(CBbCatalogEntry(3, ""), &db));
    EXPECT_EQ(Rows("bbInfo", 3), 0);
    EXPECT_EQ(QueryText(&db, "Select rtrim(sNa) From bbInfo Where nNo=9"), CString("新名"));
    for (int i = 1; i <= 7; ++i) {
        const CString table = FormatString("bbInfo%d", i);
        EXPECT_EQ(Rows(table, 3), 0) << table.GetString();
        EXPECT_EQ(Rows(table, 9), before[i - 1]) << table.GetString();
        // Guards the comparison above: without rows to begin with, 0 equal to 0 would prove
        // nothing.
        EXPECT_GT(before[i - 1], 0) << table.GetString();
    }
    EXPECT_EQ(Catalogue(9), (std::vector<std::string>{":新名", "5:表5"}));
    CBbCatalogEntry e;
    ASSERT_TRUE(e.Load(9, "", &db));
    // The fourth argument of the entry is stored as srptNo, as text with its leading zero.
    EXPECT_EQ(e.srptNo, CString("09"));
    EXPECT_EQ(Variables(3), 0);
    EXPECT_EQ(Variables(9), 1);
}

// A statement that fails after the checks leaves the catalogue, the values
// and every part of the report as they were: nothing is split.
TEST_F(CatalogTest, AFailurePartWayThroughARenameChangesNothing) {
    Save(db, 3, "利润表", {"5"});
    // A value already stored under 7 that the unique index will not let the move join.
    db.Execute("Drop Index bbInfo6 On bbInfo6");
    db.Execute("Create Unique Index bbInfo6 On bbInfo6(nNo,sSubNo,nx,ny)");
    // Only a value is stored under 7, no catalogue row. The check for a taken number therefore
    // passes, and the move fails later, when the first cell of 5 arrives at the same key.
    db.Execute("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(3,'7',1,1,'x')");
    EXPECT_THROW(CBbCatalogEntry(3, "7").Rename(CBbCatalogEntry(3, "5"), &db), CDaoException);
    EXPECT_EQ(Catalogue(3), (std::vector<std::string>{":利润表", "5:表5"}));

    db.Execute("Create Unique Index QXVAR On QXVAR(nSoft,nNo,SVAR)");
    // The same trick for a whole report: variable v already exists under 9, so moving that of
    // report 3 breaks the unique index.
    db.Execute("Insert Into QXVAR Values(3,9,'v','2','',0)");
    EXPECT_THROW(CBbCatalogEntry(9, "", "新名", "").Rename(CBbCatalogEntry(3, ""), &db), CDaoException);
    EXPECT_EQ(Rows("bbInfo", 3), 1);
    // No row under 9 may remain in any of the parts looked at, which shows that they were moved in
    // one transaction.
    EXPECT_EQ(Rows("bbInfo", 9), 0);
    EXPECT_EQ(Rows("bbInfo1", 9), 0);
    EXPECT_EQ(Catalogue(3), (std::vector<std::string>{":利润表", "5:表5"}));
    EXPECT_EQ(Variables(3), 1);
}

TEST_F(CatalogTest, DeletingTakesTheSubtreeOrTheWholeReportAtOnce) {
    // 50 is here because it begins like 5 without being below it; it must survive the deletion of
    // 5.
    Save(db, 3, "利润表", {"5", "5\\1", "50", "6"});
    Save(db, 4, "资产表", {"5"});
    CBbCatalogEntry::DeleteCatalogEntry(3, "5", &db);
    EXPECT_EQ(Catalogue(3), (std::vector<std::string>{":利润表", "50:表50", "6:表6"}));
    EXPECT_EQ(Values(3), (std::vector<std::string>{"50=50", "6=6"}));

    // A table that cannot be emptied: nothing of the report goes.
    db.Execute("Drop Table bbInfo5");
    EXPECT_THROW(CBbCatalogEntry::DeleteCatalogEntry(3, "", &db), CDaoException);
    EXPECT_EQ(Rows("bbInfo", 3), 1);
    EXPECT_EQ(Values(3).size(), 2u);
    // The dropped table is put back so that the second attempt can run through.
    db.Execute("Create Table bbInfo5(nNo Long,sFlg Char(1),nx Long,ny Long,sValue Char(250))");

    CBbCatalogEntry::DeleteCatalogEntry(3, "", &db);
    for (const char* t : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo6", "bbInfo7"})
        EXPECT_EQ(Rows(t, 3), 0) << t;
    EXPECT_EQ(Variables(3), 0);
    // Report 4 also has a child 5, so a deletion that looked at the child number alone would show
    // here.
    EXPECT_EQ(Catalogue(4), (std::vector<std::string>{":资产表", "5:表5"}));
    EXPECT_EQ(Variables(4), 1);
}

// The catalogue showed report 3 利润表 with its children 5, 5\1 and 6;
// another workstation changed the file before the deletion of report 3 or of
// child 5: the table goes only while it and what is below it are as shown.
TEST_F(CatalogTest, ADeletionTakesOnlyTheTablesTheCatalogueShowed) {
    struct Case {
        const char* what;
        std::vector<const char*> meanwhile;
        const char* reportRefusal;  // deleting report 3; empty: deleted
        const char* childRefusal;   // deleting child 5; empty: deleted
    };
    const char* const kReportChanged = "报表(3)利润表在目录读出之后已被修改，没有删除，请刷新目录！";
    const char* const kChildChanged = "报表(3\\5)表5在目录读出之后已被修改，没有删除，请刷新目录！";
    const Case cases[] = {
        {"unchanged", {}, "", ""},
        {"renamed", {"Update bbInfo7 Set sNa='损益表' Where nNo=3 And sSubNo=''"}, kReportChanged, ""},
        {"a child renamed", {"Update bbInfo7 Set sNa='表五' Where nNo=3 And sSubNo='5'"}, kReportChanged, kChildChanged},
        {"a grandchild added", {"Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(3,'5\\2','表5-2','')"},
         kReportChanged, kChildChanged},
        {"another child changed", {"Update bbInfo7 Set srptNo='9' Where nNo=3 And sSubNo='6'"}, kReportChanged, ""},
        {"child deleted", {"Delete From bbInfo7 Where nNo=3 And sSubNo Like '5*'"}, kReportChanged,
         "报表(3\\5)表5在目录读出之后已被删除，请刷新目录！"},
        {"report deleted", {"Delete From bbInfo7 Where nNo=3"}, "报表(3)利润表在目录读出之后已被删除，请刷新目录！",
         "报表(3\\5)表5在目录读出之后已被删除，请刷新目录！"},
    };
    // Each case runs twice on a new file, once deleting the whole report and once child 5. A
    // change to child 6 stops the first but not the second.
    for (bool child : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (child ? ", child 5" : ", report 3"));
            Fresh();
            Save(db, 3, "利润表", {"5", "5\\1", "6"});
            Save(db, 4, "资产表", {"5"});
            CBbCatalogArray shown;
            // Read before the other workstation's change, so shown is the outdated picture that
            // the deletion has to compare with the file.
            CBbCatalogEntry::LoadCatalog(CString(), shown, &db);
            for (const char* sql : c.meanwhile) db.Execute(sql);
            // Taken after that change: a refused deletion must keep what the other workstation
            // wrote, not bring back the old state.
            const std::vector<std::string> before = Catalogue(3);
            const char* want = child ? c.childRefusal : c.reportRefusal;
            // Must be empty after a successful deletion, so the x has to be cleared then.
            CString refusal = "x";
            // An empty expected text stands for a deletion that goes through, so it also decides
            // the expected return value.
            EXPECT_EQ(CBbCatalogEntry::DeleteShownTable(3, child ? "5" : "", shown, &db, &refusal), *want ? FALSE : TRUE);
            EXPECT_EQ(refusal, CString(want));
            // Deleted: the report whole, or child 5 with what is below it.
            std::vector<std::string> left;
            // For child 5 the rows kept are those that are neither 5 itself nor start with 5\. For
            // the whole report nothing is kept.
            for (const std::string& row : before)
                if (child && row.rfind("5:", 0) != 0 && row.rfind("5\\", 0) != 0) left.push_back(row);
            EXPECT_EQ(Catalogue(3), *want ? before : left);
            EXPECT_EQ(Catalogue(4), (std::vector<std::string>{":资产表", "5:表5"}));
        }
    }
}

TEST_F(CatalogTest, ACopyKeepsItsNumberElsewhereAndTakesTheNextOneHere) {
    Save(db, 3, "利润表", {"5", "5\\1"});
    CDaoDatabase other;
    other.Create(dir.file("2026.cwd").c_str());
    MakeYearFile(other);

    int no = 0;
    CString child = "x";
    // The target file comes before the source file in the arguments. The number 3 is free there,
    // so it is kept, and the child number handed back is emptied.
    ASSERT_TRUE(CBbCatalogEntry::CopyReport(3, "", no, child, &other, &db));
    EXPECT_EQ(no, 3);
    EXPECT_TRUE(child.IsEmpty());
    EXPECT_EQ(Catalogue(3, &other), (std::vector<std::string>{":利润表", "5:表5", "5\\1:表5\\1"}));
    EXPECT_EQ(Values(3, &other), Values(3));
    CQxbbData copied;
    ASSERT_TRUE(copied.LoadFromDatabase(3, "", FALSE, &other));
    // Loaded cell text carries two \x01 characters after the stored text, so the plain "c3" would
    // not match.
    EXPECT_EQ(copied.arCellText[3], CString("c3\x01\x01"));
    EXPECT_EQ(copied.arRowHeight[0], 90);
    EXPECT_EQ(QueryLong(&other, "Select Count(*) From QXVAR Where nSoft=3 And nNo=3"), 1);

    // Within the same file 3 is taken, so the copy becomes 4 and its name gets the prefix 复件_; the
    // children keep their names.
    ASSERT_TRUE(CBbCatalogEntry::CopyReport(3, "", no, child, &db, &db));
    EXPECT_EQ(no, 4);
    EXPECT_EQ(Catalogue(4), (std::vector<std::string>{":复件_利润表", "5:表5", "5\\1:表5\\1"}));
    ASSERT_TRUE(CBbCatalogEntry::CopyReport(4, "", no, child, &db, &db));
    EXPECT_EQ(no, 5);
    // A copy of a copy gets no second prefix.
    EXPECT_EQ(Catalogue(5)[0], ":复件_利润表");

    // A report that is not there: nothing written.
    EXPECT_FALSE(CBbCatalogEntry::CopyReport(8, "", no, child, &db, &db));
    // The failed call has left the number of the last copy untouched.
    EXPECT_EQ(no, 5);
}

TEST_F(CatalogTest, ACopyThatFailsWritesNothingOfTheReport) {
    Save(db, 3, "利润表", {"5"});
    CDaoDatabase other;
    other.Create(dir.file("2026.cwd").c_str());
    MakeYearFile(other);
    // One of the tables the copy has to write is missing in the target, so the copy breaks off
    // part way.
    other.Execute("Drop Table bbInfo6");
    int no = 0;
    CString child;
    EXPECT_THROW(CBbCatalogEntry::CopyReport(3, "", no, child, &other, &db), CDaoException);
    // The parts looked at must be empty in the target, whichever of them had been written before
    // the failure.
    for (const char* t : {"bbInfo", "bbInfo1", "bbInfo7", "QXVAR"}) EXPECT_EQ(Rows(t, 3, &other), 0) << t;
}

TEST_F(CatalogTest, APastedStructureTakesTheRowsBelowTheSourceUnderTheTarget) {
    // The source names the table whose descendants are copied, the target the table they go under;
    // an empty string is the mother. From 3 to 5, the row 3\1 becomes 5\1. The rows of source and
    // target themselves are not written: no row 5 appears.
    struct Case {
        const char* source;
        const char* target;
        std::vector<std::string> result;
    } cases[] = {
        // A row the target already has takes the pasted name.
        {"", "", {":资产表", "1:表1", "3:表3", "3\\1:表3\\1", "3\\2:表3\\2"}},
        {"", "5", {":资产表", "3:旧", "5\\1:表1", "5\\3:表3", "5\\3\\1:表3\\1", "5\\3\\2:表3\\2"}},
        {"3", "", {":资产表", "1:表3\\1", "2:表3\\2", "3:旧"}},
        {"3", "5", {":资产表", "3:旧", "5\\1:表3\\1", "5\\2:表3\\2"}},
        // Too long under the target: passed over.
        {"", "1234567890123", {":资产表", "1234567890123\\1:表1", "1234567890123\\3:表3", "3:旧"}},
    };
    for (const Case& c : cases) {
        Fresh();
        Save(db, 1, "利润表", {"1", "3", "3\\1", "3\\2"});
        Save(db, 2, "资产表");
        // A catalogue row that is already there. Only pasting 3 under the mother meets it and
        // renames it to 表3; in the other cases it stays 旧.
        db.Execute("Insert Into bbInfo7 Values(2,'3','旧','')");
        EXPECT_EQ(CBbCatalogEntry::PasteChildStructure(1, c.source, 2, c.target, &db, &db), 1);
        // In the last case the target has 13 characters: \1 and \3 make 15 and fit, but \3\1 would
        // make 17 and is left out without stopping the rest.
        EXPECT_EQ(Catalogue(2), c.result) << c.source << " -> " << c.target;
        // Only catalogue rows are pasted; the values of the source stay behind.
        EXPECT_TRUE(Values(2).empty());
    }
}

TEST_F(CatalogTest, MonthAndQuarterChildrenFitTheChildNumberOrAreRefused) {
    Save(db, 1, "利润表", {"12", "1234567890123", "7"});
    // Makes 7 a table with a child, which is reason enough to refuse it new ones.
    db.Execute("Insert Into bbInfo7 Values(1,'7\\1','x','')");
    // TRUE makes twelve month children, FALSE four quarter children.
    ASSERT_TRUE(CBbCatalogEntry::MakePeriodChildren(1, "12", TRUE, &db));
    std::vector<std::string> months;
    for (const std::string& row : Catalogue(1))
        if (row.rfind("12\\", 0) == 0) months.push_back(row);
    EXPECT_EQ(months.size(), 12u);
    // Three children from Save, the mother, 7\1 and the twelve months: 17 rows.
    EXPECT_EQ(Rows("bbInfo7", 1), 3 + 1 + 1 + 12);
    CBbCatalogEntry e;
    EXPECT_TRUE(e.Load(1, "12\\12", &db));
    EXPECT_EQ(e.sNa, CString("月"));

    // Month 12 needs three more characters, and 13 + 3 = 16 is one too many. The quarters further
    // down need two, and 13 + 2 = 15 fits.
    EXPECT_FALSE(CBbCatalogEntry::MakePeriodChildren(1, "1234567890123", TRUE, &db));
    EXPECT_FALSE(CBbCatalogEntry::MakePeriodChildren(1, "7", FALSE, &db));
    // An empty child number means the mother, which has children here. Report 2 below has none, so
    // its quarters go directly under the mother.
    EXPECT_FALSE(CBbCatalogEntry::MakePeriodChildren(1, "", TRUE, &db));
    EXPECT_EQ(g_messages, (std::vector<CString>{"该表子表的长度不够！", "该表已有子表！", "该表已有子表！"}));
    ASSERT_TRUE(CBbCatalogEntry::MakePeriodChildren(1, "1234567890123", FALSE, &db));
    EXPECT_TRUE(e.Load(1, "1234567890123\\4", &db));
    EXPECT_EQ(e.sNa, CString("季"));
    EXPECT_FALSE(e.Load(1, "1234567890123\\5", &db));

    Save(db, 2, "资产表");
    ASSERT_TRUE(CBbCatalogEntry::MakePeriodChildren(2, "", FALSE, &db));
    EXPECT_EQ(Catalogue(2), (std::vector<std::string>{":资产表", "1:季", "2:季", "3:季", "4:季"}));
}

TEST_F(CatalogTest, TheTableNumberDialogProposesAndChecksChildNumbers) {
    Save(db, 3, "利润表", {"1", "2", "10", "10\\4"});
    EXPECT_EQ(CBbCatalogEntry::NextReportNo(&db), 4);
    // The greatest number is meant as a number: 10 is above 2, so the next is 11, although 2 comes
    // last as text.
    EXPECT_EQ(CBbCatalogEntry::NextChildNo(3, "", &db), CString("11"));
    // Nothing is below 2 yet, so counting starts at 1; below 10 there is 10\4, so 5 follows.
    EXPECT_EQ(CBbCatalogEntry::NextChildNo(3, "2", &db), CString("2\\1"));
    EXPECT_EQ(CBbCatalogEntry::NextChildNo(3, "10", &db), CString("10\\5"));
    // Empty, because nothing lies below 2 to take a name from.
    EXPECT_EQ(CBbCatalogEntry::GreatestSiblingName(3, "2", &db), CString());
    EXPECT_EQ(CBbCatalogEntry::GreatestSiblingName(3, "10", &db), CString("表10\\4"));

    struct Case {
        const char* child;
        const char* message;
    } cases[] = {{"", "子表号不能为空！"},   {"1\\02", "子表号不正确！"}, {"1\\\\2", "子表号不正确！"},
                 {"\\1", "子表号不正确！"},  {"1\\", "子表号不正确！"},   {"01", "子表号不正确！"},
                 {"1a", "子表号不正确！"},   {"4\\1", "该子表无父级！"},  {"10\\4\\1", ""},
                 {"4", ""},                  {"2\\7", ""}};
    // Each part between backslashes must be digits, not empty and without a leading zero. The
    // parent must exist, so 4\1 fails while 4 is missing, but gaps are allowed: 4 and 2\7 pass. An
    // empty result means the number is accepted.
    for (const Case& c : cases) EXPECT_EQ(CBbCatalogEntry::CheckChildNo(3, c.child, &db), CString(c.message)) << c.child;
}

}  // namespace
