// A change of one business-month date without its window: the checks of the
// new date and the change with the modules' consent.
#include <gtest/gtest.h>

#include "FakeAdminHost.h"
#include "admin/BusinessMonthChange.h"
#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "support/TempDir.h"

namespace {

// Each test gets a database file of its own with the default 2006 calendar, already loaded into
// months, so index n - 1 of months is row n of the table until a test deletes rows.
class BusinessMonthChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2006.zpf").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))");
        CBusinessMonths::Reset(&db, 2006);
        // months is a copy in memory: after changing rows by SQL a test must load it again before
        // Check sees the change.
        months.Load(&db);
    }
    CBusinessMonthChange::Result Check(int index, const char* date) {
        return CBusinessMonthChange::Check(months, index, date, 2006, message);
    }
    // Group 4 holds the calendar. row is the one-based CSN, unlike the zero-based index that Check
    // takes.
    CString Stored(int row) { return CSysCsTabRecord(&db).GetValue(4, row); }

    vxtest::TempDir dir;
    CDaoDatabase db;
    CBusinessMonths months;
    CString message;
    admintest::FakeAdminHost host;
};

TEST_F(BusinessMonthChangeTest, NewDatesAreCheckedInTheirOrder) {
    using R = CBusinessMonthChange;
    struct Case {
        int index;
        const char* date;
        CBusinessMonthChange::Result result;
        const char* message;
    };
    const char* const eightDigits = "设置无效,时期应为8位数字!";
    const char* const badYear = "所设置的年份无效!";
    const char* const beforeNext = "设置无效\n本月份起始日已大于或等于所设置的下月起始!";
    const char* const afterPrevious = "设置无效\n本月份起始日已小于或等于上月份起始日!";
    // Check leaves months as it is, so each case is measured against the default starts. The cases
    // also fix which message wins: 20050215 for month 2 lies before month 1 as well, yet the year
    // is reported; 20061301 for month 4 lies after 20060501, yet its day range is reported, so the
    // day is tested before the neighbours.
    const Case cases[] = {
        {0, "20051226", R::kAccepted, ""},  // month 1 may start in the year before
        {0, "20041226", R::kRefused, badYear},
        {0, "20060101", R::kIgnored, ""},  // its own date again
        {0, "2006011", R::kRefused, eightDigits},
        {0, "2006a101", R::kRefused, eightDigits},
        {0, "20060201", R::kRefused, beforeNext},
        {1, "20050215", R::kRefused, badYear},  // months 2 to 12 lie in the year
        {3, "20060431", R::kRefused, "设置无效\n2006年4月份的有效时期范围是1日～30日"},
        {3, "20060400", R::kRefused, "设置无效\n2006年4月份的有效时期范围是1日～30日"},
        {1, "20060229", R::kRefused, "设置无效\n2006年2月份的有效时期范围是1日～28日"},
        {3, "20061301", R::kRefused, "设置无效\n2006年13月份的有效时期范围是1日～31日"},
        {3, "20060410", R::kAccepted, ""},
        {3, "20060501", R::kRefused, beforeNext},
        {3, "20060301", R::kRefused, afterPrevious},  // a month of no days
        {3, "20060215", R::kRefused, afterPrevious},  // before the previous month's start
        {11, "20061231", R::kRefused, "设置无效\n12月份起始日已大于或等于所设置的年终日!"},
        {11, "20061130", R::kAccepted, ""},
        {12, "20070125", R::kAccepted, ""},  // the year end may lie in the next year
        {12, "20081231", R::kRefused, badYear},
        {12, "20061201", R::kRefused, "设置无效\n12月结束日已小于或等于12月份起始日!"},
        {-1, "20060110", R::kIgnored, ""},
        {13, "20060110", R::kIgnored, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(c.index, c.date), c.result) << c.index << " " << c.date;
        // An accepted or ignored date must also clear the text that a refusal before it left.
        EXPECT_EQ(message, CString(c.message)) << c.index << " " << c.date;
    }
}

TEST_F(BusinessMonthChangeTest, NeighboursAreFoundByRowNumber) {
    // A damaged calendar of five rows: row 5 has no next month to compare with.
    db.Execute("Delete From SysCsTab Where CS=4 And CSN>5");
    months.Load(&db);
    // Index 4 is row 5, which starts on 20060501. With no row 6 a late date passes, but 20060401
    // equals the start of row 4 and is still refused.
    EXPECT_EQ(Check(4, "20061130"), CBusinessMonthChange::kAccepted);
    EXPECT_EQ(Check(4, "20060401"), CBusinessMonthChange::kRefused);
    // Without row 1, the start of row 2 is compared with row 3 only.
    db.Execute("Delete From SysCsTab Where CS=4 And CSN=1");
    months.Load(&db);
    // Index 0 now means row 2: the index counts loaded entries, while neighbours are looked up by
    // number.
    EXPECT_EQ(Check(0, "20060102"), CBusinessMonthChange::kAccepted);
}

TEST_F(BusinessMonthChangeTest, AModuleThatRefusesChangesNothing) {
    host.allowMonths = false;
    EXPECT_FALSE(CBusinessMonthChange::Apply(&host, &db, 1, "20051226", "20060101"));
    // The text is row, new date, old date. Asking comes first, so a refusal leaves the modules and
    // the stored row alone.
    EXPECT_EQ(host.asked, std::vector<CString>{"1 20051226 20060101"});
    EXPECT_TRUE(host.applied.empty());
    EXPECT_EQ(Stored(1), CString("20060101"));
}

TEST_F(BusinessMonthChangeTest, WithConsentTheModulesApplyAndTheRowIsWritten) {
    EXPECT_TRUE(CBusinessMonthChange::Apply(&host, &db, 1, "20051226", "20060101"));
    EXPECT_EQ(host.applied, std::vector<CString>{"1 20051226 20060101"});
    EXPECT_EQ(Stored(1), CString("20051226"));
    EXPECT_EQ(Stored(2), CString("20060201"));
    // The new start counts at once: 20051231 lies between 20051226 and 20060201, so it falls in
    // month 1.
    EXPECT_EQ(CBusinessMonths::GetMonthOfDate("20051231", &db), 1);
}

TEST_F(BusinessMonthChangeTest, AnEngineErrorWhileApplyingUndoesEverything) {
    db.Execute("CREATE TABLE PZ(RQ CHAR(8))");
    host.apply = [this] {
        // This insert succeeds and the next one fails, as NOSUCH does not exist. The callback
        // writes through the same db as Apply, so the first row is gone afterwards only if one
        // transaction covers the modules' work too.
        db.Execute("INSERT INTO PZ VALUES('20051226')", dbFailOnError);
        db.Execute("INSERT INTO NOSUCH VALUES(1)", dbFailOnError);
    };
    EXPECT_THROW(CBusinessMonthChange::Apply(&host, &db, 1, "20051226", "20060101"), CDaoException);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM PZ"), 0);
    EXPECT_EQ(Stored(1), CString("20060101"));
}

}  // namespace
