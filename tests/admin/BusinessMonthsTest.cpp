// The business-month calendar of a year file: its default rows, the first and
// last days of its months, and the month of a date.
#include <gtest/gtest.h>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

// The table starts empty here; a test fills group 4 itself, mostly through Reset. Rows 1 to 12
// hold the month starts and row 13 the last day of the year.
class BusinessMonthsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2008.zpf").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))");
    }
    // Writes the date past the checks of a month change, so a test can store a short or
    // out-of-order one. A row that does not exist stays missing.
    void SetStart(int row, const char* date) {
        db.Execute(FormatString("Update SysCsTab Set CsVal='%s' Where CS=4 And CSN=%d", date, row));
    }
    CString Start(int month) { return CBusinessMonths::GetMonthDateText(&db, month, 0); }
    CString End(int month) { return CBusinessMonths::GetMonthDateText(&db, month, 1); }
    int MonthOf(const char* date) { return CBusinessMonths::GetMonthOfDate(date, &db); }

    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(BusinessMonthsTest, ResetWritesTheCalendarMonthsOfTheYear) {
    // Row 1 with another date and the surplus row 14 must be replaced, as both belong to group 4;
    // the row of group 5 must survive.
    db.Execute("INSERT INTO SysCsTab VALUES(4,1,'一月起始日','20071226')");
    db.Execute("INSERT INTO SysCsTab VALUES(4,14,'损坏','x')");
    db.Execute("INSERT INTO SysCsTab VALUES(5,1,'其他','保留')");
    CBusinessMonths().Reset(&db, 2008);

    CSysCsTabRecordArray rows;
    ASSERT_EQ(CSysCsTabRecord(&db).SelectList(4, rows), 13);
    const char* const labels[] = {"一月起始日", "二月起始日", "三月起始日",   "四月起始日",   "五月起始日",
                                  "六月起始日", "七月起始日", "八月起始日",   "九月起始日",   "十月起始日",
                                  "十一月起始日", "十二月起始日", "十二月结束日"};
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rows[n - 1].CsN, n);
        EXPECT_EQ(rows[n - 1].CsNa, CString(labels[n - 1]));
    }
    EXPECT_EQ(rows[0].CsVal, CString("20080101"));
    EXPECT_EQ(rows[8].CsVal, CString("20080901"));
    EXPECT_EQ(rows[11].CsVal, CString("20081201"));
    EXPECT_EQ(rows[12].CsVal, CString("20081231"));
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SysCsTab WHERE CS=4 AND LEN(RTRIM(CsVal))=8"), 13);
    EXPECT_EQ(CSysCsTabRecord(&db).GetValue(5, 1), CString("保留"));

    CBusinessMonths months;
    // An entry put in beforehand shows that Load replaces the contents: 13 entries, not 14.
    months.Add(CBusinessMonth());
    months.Load(&db);
    ASSERT_EQ(months.GetSize(), 13);
    EXPECT_EQ(months[1].m_nNumber, 2);
    EXPECT_EQ(months[1].m_strLabel, CString("二月起始日"));
    EXPECT_EQ(months[12].m_strDate, CString("20081231"));
}

TEST_F(BusinessMonthsTest, AFailedResetKeepsTheOldCalendar) {
    // A table whose dates hold 8 characters refuses the dates of a five-digit year.
    db.Execute("DROP TABLE SYSCSTAB");
    db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(8))");
    db.Execute("INSERT INTO SysCsTab VALUES(4,1,'一月起始日','20071226')");
    // Year 20080 gives dates such as 200800101, nine characters for a column of eight. The old row
    // must still be there afterwards, so removing the old rows and writing the new ones succeed or
    // fail together.
    EXPECT_THROW(CBusinessMonths().Reset(&db, 20080), CDaoException);
    EXPECT_EQ(CSysCsTabRecord(&db).GetValue(4, 1), CString("20071226"));
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SysCsTab WHERE CS=4"), 1);
}

TEST_F(BusinessMonthsTest, TheDefaultCalendarIsTheCalendarYear) {
    CBusinessMonths::Reset(&db, 2006);
    EXPECT_EQ(Start(1), CString("20060101"));
    // No end is stored for months 1 to 11: it is the day before the next row's start, here
    // 20060201 less a day. Month 12 instead takes the date of row 13 as it stands.
    EXPECT_EQ(End(1), CString("20060131"));
    EXPECT_EQ(Start(2), CString("20060201"));
    EXPECT_EQ(End(2), CString("20060228"));
    EXPECT_EQ(Start(12), CString("20061201"));
    EXPECT_EQ(End(12), CString("20061231"));
    // Month numbers outside 1..12 read as the nearest month.
    EXPECT_EQ(Start(0), CString("20060101"));
    EXPECT_EQ(End(13), CString("20061231"));
    EXPECT_EQ(Start(-5), Start(1));
    int year = 0, month = 0, day = 0;
    CBusinessMonths::GetMonthDate(year, month, day, &db, 3, 1);
    EXPECT_EQ(year * 10000 + month * 100 + day, 20060331);
}

TEST_F(BusinessMonthsTest, MonthsStartingOnOtherDays) {
    CBusinessMonths::Reset(&db, 2006);
    SetStart(1, "20051226");
    SetStart(2, "20060126");
    EXPECT_EQ(Start(1), CString("20051226"));
    EXPECT_EQ(End(1), CString("20060125"));
    struct Case {
        const char* date;
        int month;
    };
    // A month runs up to the day before the next start, so 20060125 is still month 1. A date
    // before row 1 gives 0; the year end itself is month 12, and a later date gives 13.
    const Case cases[] = {
        {"20051225", 0},  {"20051226", 1}, {"20051231", 1}, {"20060125", 1}, {"20060126", 2},
        {"20061130", 11}, {"20061201", 12}, {"20061230", 12}, {"20061231", 12}, {"20070101", 13},
    };
    for (const Case& c : cases) EXPECT_EQ(MonthOf(c.date), c.month) << c.date;

    // A successor on the first of a month ends its predecessor on the last day
    // of the month before: February 29 in a leap year, December 31 across a year.
    SetStart(4, "20080301");
    // The year of the calendar plays no part: the end of month 3 follows from the date in row 4
    // alone.
    EXPECT_EQ(End(3), CString("20080229"));
    SetStart(4, "20070301");
    EXPECT_EQ(End(3), CString("20070228"));
    SetStart(2, "20060101");
    EXPECT_EQ(End(1), CString("20051231"));
}

TEST_F(BusinessMonthsTest, AMissingOrDamagedRowIsNoDate) {
    CBusinessMonths::Reset(&db, 2006);
    db.Execute("Delete From SysCsTab Where CS=4 And CSN=3");
    SetStart(5, "2006");
    // Starting at -1 shows that a missing row sets the three results to 0 rather than leaving them
    // untouched.
    int year = -1, month = -1, day = -1;
    CBusinessMonths::GetMonthDate(year, month, day, &db, 3, 0);
    EXPECT_EQ(year, 0);
    EXPECT_EQ(month, 0);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(Start(3), CString());
    EXPECT_EQ(End(2), CString());  // ends the day before the missing start
    EXPECT_EQ(Start(5), CString());
    // Damage stays local: row 4 is read although rows 3 and 5 give no date.
    EXPECT_EQ(Start(4), CString("20060401"));
    db.Execute("Delete From SysCsTab Where CS=4");
    EXPECT_EQ(End(12), CString());
    EXPECT_EQ(MonthOf("20060601"), 0);
    // Reading an absent calendar must not write default rows.
    EXPECT_EQ(SelectLong("Select Count(*) From SysCsTab", &db), 0);
}

}  // namespace
