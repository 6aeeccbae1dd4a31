// The default business-month calendar of a year file.
#include <gtest/gtest.h>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

class BusinessMonthsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Create(dir.file("2008.zpf").c_str());
        db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))");
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(BusinessMonthsTest, ResetWritesTheCalendarMonthsOfTheYear) {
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
}

TEST_F(BusinessMonthsTest, AFailedResetKeepsTheOldCalendar) {
    // A table whose dates hold 8 characters refuses the dates of a five-digit year.
    db.Execute("DROP TABLE SYSCSTAB");
    db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(8))");
    db.Execute("INSERT INTO SysCsTab VALUES(4,1,'一月起始日','20071226')");
    EXPECT_THROW(CBusinessMonths().Reset(&db, 20080), CDaoException);
    EXPECT_EQ(CSysCsTabRecord(&db).GetValue(4, 1), CString("20071226"));
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SysCsTab WHERE CS=4"), 1);
}

}  // namespace
