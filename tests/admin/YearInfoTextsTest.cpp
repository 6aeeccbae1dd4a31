// The describing texts of a year file and the log switch row: their check
// and their write.
#include <gtest/gtest.h>

#include "admin/YearInfoTexts.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

// Checks CYearInfoTexts in two steps: FindBlankRequired on plain values, then Write and
// WriteLogSwitch on a database file that the fixture creates without tables, so each database test
// makes its own. The helper here builds the value object in the order entity, legal
// representative, supervisor and code, the code being empty by default.
CYearInfoTexts Texts(const char* entity, const char* legal, const char* supervisor, const char* code = "") {
    return CYearInfoTexts(entity, legal, supervisor, code);
}

TEST(YearInfoTextsTest, EntityLegalRepresentativeAndSupervisorMustHoldText) {
    struct Case {
        CYearInfoTexts texts;
        CYearInfoTexts::Field field;
        const char* message;
    };
    // The third case has all three texts blank and reports only the entity, so the first blank one
    // in order wins. Tabs and line ends count as blank, but beside real text they do no harm.
    const Case cases[] = {
        {Texts("甲公司", "张三", "李四"), CYearInfoTexts::kNoField, ""},
        {Texts("", "张三", "李四"), CYearInfoTexts::kEntity, "主体名不能为空！"},
        {Texts(" \t\r\n", "", ""), CYearInfoTexts::kEntity, "主体名不能为空！"},
        {Texts("甲公司", "  ", "李四"), CYearInfoTexts::kLegalRepresentative, "法人代表名不能为空！"},
        {Texts("甲公司", "张三", "    "), CYearInfoTexts::kSupervisor, "业务主管名不能为空！"},
        {Texts(" 甲 ", "\t张三", "李四\n"), CYearInfoTexts::kNoField, ""},
    };
    for (const Case& c : cases) {
        CString message = "x";
        EXPECT_EQ(c.texts.FindBlankRequired(message), c.field) << c.message;
        EXPECT_EQ(message, CString(c.message));
    }
}

class YearInfoTextsDbTest : public ::testing::Test {
protected:
    void SetUp() override { db.Create(dir.file("2006.zpf").c_str()); }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(YearInfoTextsDbTest, TheTextsGoUntrimmedIntoEverySysTabRow) {
    db.Execute("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,MM LONG,JT CHAR(3),T1 CHAR(8),T13 "
               "CHAR(8))");
    // Two rows, because Write has to reach both of them; T13 is not among its columns and must
    // keep its value.
    db.Execute("INSERT INTO SYSTAB(NA,KJ,PY,T13) VALUES('旧','旧',2006,'保留')");
    db.Execute("INSERT INTO SYSTAB(NA,KJ,PY) VALUES('旧二','旧二',2006)");
    // The quote must not end the SQL text early, and the leading space has to be stored.
    Texts(" 甲'公司", "张三", "李四", "").Write(&db);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SYSTAB WHERE NA=' 甲''公司' AND KJ='李四' AND T1='张三' AND AN=''"),
              2);
    EXPECT_EQ(QueryText(&db, "SELECT RTrim(T13) FROM SYSTAB WHERE T13='保留'"), CString("保留"));
}

TEST_F(YearInfoTextsDbTest, TheLogSwitchIsOffWhileItsRowSaysSo) {
    db.Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    db.Execute("INSERT INTO SysCsTab VALUES(0,1,'其他','1')");
    CYearInfoTexts::WriteLogSwitch(&db, FALSE);
    CSysCsTabRecordArray rows;
    // The switch row was inserted second yet is expected first, so the list has to come in CSN
    // order.
    ASSERT_EQ(CSysCsTabRecord(&db).SelectList(0, rows), 2);
    EXPECT_EQ(rows[0].CsN, 0);
    EXPECT_EQ(rows[0].CsNa, CString("日志开关"));
    EXPECT_EQ(rows[0].CsVal, CString("0"));
    CYearInfoTexts::WriteLogSwitch(&db, FALSE);  // never twice
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SysCsTab WHERE CS=0 AND CSN=0"), 1);
    CYearInfoTexts::WriteLogSwitch(&db, TRUE);
    EXPECT_EQ(QueryLong(&db, "SELECT COUNT(*) FROM SysCsTab WHERE CS=0 AND CSN=0"), 0);
    EXPECT_EQ(CSysCsTabRecord(&db).GetValue(0, 1), CString("1"));
}

}  // namespace
