// Rights tests on the logged-in operator's rights string.
#include <gtest/gtest.h>

#include "app/Rights.h"
#include "app/YearFileFixture.h"
#include "support/TempDir.h"

namespace {

TEST(Rights, EveryTestFailsBeforeALogIn) {
    vxtest::NamedApp<> app;
    // The single blank is tested because blanks separate the codes in the rights string.
    for (const char* code : {"0001", "0101", " "}) EXPECT_FALSE(HasRight(code)) << code;
    EXPECT_FALSE(HasModuleRight(0, "01"));
    EXPECT_FALSE(app.CanExportDocument());
    EXPECT_FALSE(HasActiveChild());
}

TEST(Rights, MatchWholeGrantedCodesOnly) {
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2006);
    vxtest::ExecuteOn(path, {"INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','出纳','')",
                             "INSERT INTO PWR(OPNO,PWR) VALUES('103','0101')",
                             "INSERT INTO PWR(OPNO,PWR) VALUES('103','0102')"});
    CYearFileSession& file = app.GetYearFileSession();
    ASSERT_EQ(file.Open(path, "103", FALSE, "zpf"), 1);
    // Open does not replace this call in the tests: the rights are read after each log-in, before
    // any of them is tested.
    ASSERT_TRUE(file.ReadRights());
    // Each code is followed by a blank, the last one too. Without the blanks the text would be
    // 01010102, which contains 1010.
    EXPECT_EQ(file.GetRights(), "0101 0102 ");
    EXPECT_TRUE(HasRight("0101"));
    EXPECT_TRUE(app.HasRight("0102"));
    EXPECT_FALSE(HasRight("1010"));  // across the two codes
    EXPECT_FALSE(HasRight("0001"));
    // Module 1 and 01 combine to 0101, one of the granted codes.
    EXPECT_TRUE(HasModuleRight(1, "01"));
    // Exporting needs 0012, which operator 103 was not given.
    EXPECT_FALSE(app.CanExportDocument());

    // Operator 102 holds every right but 0001, among them 0012 (export).
    ASSERT_EQ(file.Open(path, "102", FALSE, "zpf"), 1);
    file.ReadRights();
    EXPECT_TRUE(app.CanExportDocument());
    EXPECT_FALSE(HasRight("0001"));
}

// The module number fills two digits in front of the code: 7 and 31 give 0731, and module 0 gives
// 0012.
TEST(Rights, ModuleRightCodesCompleteTheModuleNumber) {
    EXPECT_EQ(ModuleRightCode(7, "31"), "0731");
    EXPECT_EQ(ModuleRightCode(1, "14"), "0114");
    EXPECT_EQ(ModuleRightCode(0, "12"), "0012");
    vxtest::TempDir dir;
    vxtest::NamedApp<> app;
    const CString path = vxtest::MakeYearFile(app, CString(dir.path().c_str()), 2006);
    vxtest::ExecuteOn(path, {"INSERT INTO PWR(OPNO,PWR) VALUES('101','0731')"});
    CYearFileSession& file = app.GetYearFileSession();
    ASSERT_EQ(file.Open(path, "101", FALSE, "zpf"), 1);
    file.ReadRights();
    EXPECT_TRUE(HasModuleRight(7, "31"));
    // This asks for 0317, which is not the granted 0731.
    EXPECT_FALSE(HasModuleRight(3, "17"));
}

}  // namespace
