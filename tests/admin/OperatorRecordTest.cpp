// Operator records of a year file and the rights lookups.
#include <gtest/gtest.h>

#include "admin/login/OperatorRecord.h"
#include "core/db/DbFiles.h"
#include "platform/dao/DaoDatabase.h"
#include "support/TempDir.h"

namespace {

// Checks how operators are listed, found by number and loaded from table OPR, and how their rights
// are looked up in table PWR. Each test starts from the same three operators in a new year file.
// Operator 101 is the administrator, whom the list leaves out unless asked, and 103 has no rights
// at all.
class OperatorRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDatabase(&db, CString(dir.path().c_str()) + "/2006.zpf"));
        db.Execute("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(128))");
        db.Execute("CREATE TABLE PWR(OPNO CHAR(4),PWR CHAR(6))");  // room for blanks around the texts
        // The rows go in out of number order, so a sorted list can only come from the loading.
        db.Execute("INSERT INTO OPR VALUES('103','李四','" "\b" "pw')");
        db.Execute("INSERT INTO OPR VALUES('101','管理员','')");
        db.Execute("INSERT INTO OPR VALUES('102','张三','abc')");
        db.Execute("INSERT INTO PWR VALUES('101','0001')");
        db.Execute("INSERT INTO PWR VALUES(' 102','0114')");
        db.Execute("INSERT INTO PWR VALUES('102',' 0006 ')");
    }
    vxtest::TempDir dir;
    CDaoDatabase db;
};

TEST_F(OperatorRecordTest, ListsOperatorsInNumberOrderTheAdministratorOnRequest) {
    COperatorRecordArray records;
    EXPECT_EQ(LoadOperatorList(records, &db, FALSE), 2);
    EXPECT_EQ(records[0].m_strNumber, CString("102"));
    EXPECT_EQ(records[0].m_strName, CString("张三"));
    EXPECT_EQ(records[0].m_strPassword, CString("abc"));
    EXPECT_EQ(records[1].m_strNumber, CString("103"));
    EXPECT_EQ(records[1].m_strPassword, CString("\bpw"));

    COperatorRecordArray all;
    all.Add(COperatorRecord("999", "旧", ""));  // appended to
    // The result is the size of the array, not the number of rows read: one record was there and
    // three are added.
    EXPECT_EQ(LoadOperatorList(all, &db, TRUE), 4);
    EXPECT_EQ(all[1].m_strNumber, CString("101"));
    EXPECT_EQ(FindOperatorIndex("103", all), 3);
    // An index of 0 can thus mean no match as well as a match in the first row.
    EXPECT_EQ(FindOperatorIndex("104", all), 0);  // none: the first row
    COperatorRecord copy = all[2];
    EXPECT_EQ(copy.m_strName, CString("张三"));
}

TEST_F(OperatorRecordTest, LoadingAMissingOperatorKeepsNameAndPassword) {
    COperatorRecord record("102", "旧名", "旧口令");
    EXPECT_FALSE(LoadOperator("105", record, &db));
    // The number sought is put into the record even when no row is found.
    EXPECT_EQ(record.m_strNumber, CString("105"));
    EXPECT_EQ(record.m_strName, CString("旧名"));
    EXPECT_EQ(record.m_strPassword, CString("旧口令"));
    EXPECT_TRUE(LoadOperator("103", record, &db));
    EXPECT_EQ(record.m_strName, CString("李四"));
    // The password is loaded as stored, here with its mark, so it is compared by
    // CheckOperatorPassword and not by equality.
    EXPECT_TRUE(CheckOperatorPassword(record.m_strPassword, "pw"));
    EXPECT_FALSE(LoadOperator("1' Or '1'='1", record, &db));  // a quote cannot widen the query
}

TEST_F(OperatorRecordTest, RightsIgnoreBlanksAroundTheStoredTexts) {
    // This right is stored under ' 102', so the blank before the operator number must be ignored;
    // for 0006 below it is the blanks around the right.
    EXPECT_EQ(OperatorHasRight("102", "0114", &db), 1);
    EXPECT_EQ(OperatorHasRight("102", "0006", &db), 1);
    EXPECT_EQ(OperatorHasRight("102", "0001", &db), 0);
    EXPECT_EQ(OperatorHasRight("101", "0001", &db), 1);
    EXPECT_EQ(OperatorHasRight("103", "0001", &db), 0);
}

}  // namespace
