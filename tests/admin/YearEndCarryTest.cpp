// The year-end carry-forward without its window: the source year file, the
// images of the groups and the run over the modules in one transaction.
#include <gtest/gtest.h>

#include "FakeAdminHost.h"
#include "admin/YearEndCarry.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/base/FileSystem.h"
#include "support/DamagedFile.h"
#include "support/TempDir.h"

namespace {

// Runs the carry against two real year files in a temporary folder and a fake host that supplies
// the group list, the file search and the copying. SetUp gives both files the tables CK and WB,
// puts one row into the source and installs the copy callback that a run goes through for a group.
// Tests that carry load the groups first, since groups are chosen by index, and judge a run by
// host.copied, the error text and the target's rows.
class YearEndCarryTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.Create(dir.file("2005.zpf").c_str());
        target.Create(dir.file("2006.zpf").c_str());
        for (CDaoDatabase* db : {&source, &target}) {
            db->Execute("CREATE TABLE CK(CODE CHAR(10))");
            db->Execute("CREATE TABLE WB(CODE CHAR(10))");
        }
        source.Execute("INSERT INTO CK VALUES('01')");
        // The codes are not ascending, so the expected order 7001, 7100, 1002 can only come from
        // the list and not from sorting. A group's tables stand in one string, parted by spaces.
        host.groups = {{7001, "仓库", "CK"}, {7100, "外币", "WB"}, {1002, "科目", "CK WB"}};
        // Carrying a group copies the source's rows of its first table.
        host.copy = [this](LONG code, CDaoDatabase* from, CDaoDatabase* to) {
            // Code 1002 lists CK first and so goes to CK along with 7001. The inserted CODE is the
            // source's row count, '1' for CK and '0' for WB, so a call adds one target row either
            // way.
            const char* table = code == 7100 ? "WB" : "CK";
            const int rows = QueryLong(from, FormatString("SELECT COUNT(*) FROM %s", table));
            to->Execute(FormatString("INSERT INTO %s VALUES('%d')", table, rows));
            EXPECT_EQ(from, &source);
        };
    }
    int Rows(const char* table) { return QueryLong(&target, FormatString("SELECT COUNT(*) FROM %s", table)); }

    vxtest::TempDir dir;
    CDaoDatabase source;
    CDaoDatabase target;
    admintest::FakeAdminHost host;
};

TEST_F(YearEndCarryTest, TheSourceIsTheNearestYearOfTheTenBefore) {
    struct Case {
        std::vector<const char*> years;
        int open;
        const char* source;  // empty: none
    };
    // With 2007 open, 2006 is missing, 2005 is taken and 2008 is passed over. The two single-year
    // cases mark the lower limit: 1996 is ten years before 2006, 1995 eleven.
    const Case cases[] = {
        {{"2003", "2005"}, 2006, "2005"},
        {{"2003", "2005", "2008"}, 2007, "2005"},
        {{"1995"}, 2006, ""},
        {{"1996"}, 2006, "1996"},  // ten years back is still searched
        {{"2006", "2007"}, 2006, ""},  // the open year and later ones never
        {{}, 2006, ""},
    };
    for (const Case& c : cases) {
        std::map<CString, CString> files;
        for (const char* y : c.years) files[y] = CString("/账套/") + y + ".zpf";
        // Filled beforehand, so the cases without a source prove that both results are emptied and
        // not merely left alone.
        CString path = "x", year = "x";
        const BOOL found = CYearEndCarry::FindSourceYearFile(files, c.open, path, year);
        EXPECT_EQ(found, *c.source != 0) << c.open;
        EXPECT_EQ(year, CString(c.source));
        EXPECT_EQ(path, *c.source ? CString("/账套/") + c.source + ".zpf" : CString());
    }
    // The host lists the files of the open file's folder.
    host.files = {{"2004", "/账套/2004.zpf"}};
    CYearEndCarry carry(&host);
    CString path, year;
    EXPECT_TRUE(carry.FindSourceYearFile("/账套", 2006, path, year));
    EXPECT_EQ(path, CString("/账套/2004.zpf"));
    EXPECT_EQ(host.searched, std::vector<CString>{"/账套"});
}

TEST_F(YearEndCarryTest, AGroupIsEmptyWhenNoneOfItsTablesHoldsARow) {
    target.Execute("INSERT INTO WB VALUES('USD')");
    EXPECT_TRUE(CYearEndCarry::IsGroupEmpty(&target, "CK"));
    EXPECT_FALSE(CYearEndCarry::IsGroupEmpty(&target, "CK WB"));
    // Leading, doubled and trailing spaces must not hide WB, the only table with a row.
    EXPECT_FALSE(CYearEndCarry::IsGroupEmpty(&target, "  CK   WB "));
    EXPECT_TRUE(CYearEndCarry::IsGroupEmpty(&target, ""));
    EXPECT_TRUE(CYearEndCarry::IsGroupEmpty(&target, "NOSUCH CK"));  // a table the file lacks holds none

    CYearEndCarry carry(&host);
    carry.LoadGroups();
    ASSERT_EQ(carry.GetGroupCount(), 3);
    EXPECT_EQ(carry.m_names[1], CString("外币"));
    EXPECT_EQ(carry.GetGroupImage(0, &target), 0);
    EXPECT_EQ(carry.GetGroupImage(1, &target), 1);
    // Image 1 marks a group that holds rows. CK is still empty here, but the row in WB is enough
    // for the group of both tables.
    EXPECT_EQ(carry.GetGroupImage(2, &target), 1);
}

TEST_F(YearEndCarryTest, TheChosenGroupsAreCarriedInListOrder) {
    CYearEndCarry carry(&host);
    carry.LoadGroups();
    EXPECT_EQ(carry.GetGroupImage(0, &target), 0);
    CString error = "x";
    // The numbers are indexes into the loaded list: 0 is code 7001 and 2 is code 1002. Both copy
    // into CK, hence the two rows counted below.
    EXPECT_TRUE(carry.Carry({0, 2}, "101", &source, &target, nullptr, error));
    EXPECT_EQ(error, CString());
    EXPECT_EQ(host.copied, (std::vector<LONG>{7001, 1002}));
    EXPECT_EQ(Rows("CK"), 2);
    EXPECT_EQ(carry.GetGroupImage(0, &target), 1);

    // Any other operator is refused below the dialog, and nothing is carried.
    host.copied.clear();
    EXPECT_FALSE(carry.Carry({0, 2}, "102", &source, &target, nullptr, error));
    EXPECT_EQ(error, CString("只有系统管理员才能进行年度结转！"));
    EXPECT_TRUE(host.copied.empty());

    // Every group, as for a new year file.
    host.copied.clear();
    EXPECT_TRUE(carry.CarryAll(&source, &target, nullptr, error));
    EXPECT_EQ(host.copied, (std::vector<LONG>{7001, 7100, 1002}));
}

TEST_F(YearEndCarryTest, AnEngineErrorUndoesTheWholeRunAndNamesTheGroup) {
    host.copy = [this](LONG code, CDaoDatabase*, CDaoDatabase* to) {
        // Written before the second group fails, so the rollback has a row of 7001 and one of 7100
        // to remove.
        to->Execute("INSERT INTO CK VALUES('01')");
        if (code == 7100) to->Execute("INSERT INTO NOSUCH VALUES(1)", dbFailOnError);
    };
    CYearEndCarry carry(&host);
    carry.LoadGroups();
    CString error;
    EXPECT_FALSE(carry.Carry({0, 1, 2}, "101", &source, &target, nullptr, error));
    EXPECT_EQ(host.copied, (std::vector<LONG>{7001, 7100}));  // the run stops at the error
    EXPECT_EQ(error.Find("“外币”："), 0);
    EXPECT_GT(error.GetLength(), CString("“外币”：").GetLength());
    EXPECT_EQ(Rows("CK"), 0);  // the group carried before is undone too
    // A later run works on the file as it was.
    host.copy = nullptr;
    EXPECT_TRUE(carry.Carry({0}, "101", &source, &target, nullptr, error));
}

TEST_F(YearEndCarryTest, NothingIsCarriedFromOrIntoADamagedFile) {
    for (const bool damageSource : {true, false}) {
        SCOPED_TRACE(damageSource);
        CDaoDatabase& damaged = damageSource ? source : target;
        const CString name = damaged.GetName();
        {
            CDaoTransaction transaction(&damaged);
            // The repeated marker text fills data pages; the same marker is handed to
            // FlipBitsInDataPages below.
            for (int i = 0; i < 300; ++i) damaged.Execute(FormatString("INSERT INTO WB VALUES('坏页%d')", i));
            transaction.Commit();
        }
        damaged.Close();
        ASSERT_GT(vxtest::FlipBitsInDataPages(vx::NativePath(name), u8"坏页"), 0);
        damaged.Open(name);
        CYearEndCarry carry(&host);
        carry.LoadGroups();
        CString error;
        // Group 0 names only CK while the marker rows are in WB, so damage outside the carried
        // table must stop the run too, before the host is asked to copy.
        EXPECT_FALSE(carry.Carry({0}, "101", &source, &target, nullptr, error));
        EXPECT_EQ(error, DamagedDatabaseMessage(name, "结转"));
        EXPECT_TRUE(host.copied.empty());
        EXPECT_EQ(Rows("CK"), 0);
        // A sound pair again for the next round.
        damaged.Close();
        ASSERT_TRUE(DaoDeleteDatabaseFile(name));
        damaged.Create(name);
        // A rebuilt source has no CK row any more. The second round does not miss it, because the
        // copy callback would insert a row even for a count of 0.
        damaged.Execute("CREATE TABLE CK(CODE CHAR(10))");
        damaged.Execute("CREATE TABLE WB(CODE CHAR(10))");
    }
}

}  // namespace
