// The employee list's clipboard text: what is written reads back, codes fit
// the code length, and only whole texts are read.
#include <gtest/gtest.h>

#include "payroll/EmployeeClipboard.h"

namespace {

using namespace vx::payroll;

TEST(EmployeeClipboardTest, WrittenTextsReadBackAndOnlyWholeTextsAreRead) {
    CGzMenRecordArray employees;
    CGzMenRecord r;
    r.KNO = "0012";
    r.NA = "张三";
    r.BANK = "6222";
    employees.Add(r);
    r.KNO = "7";
    r.NA = "李四";
    r.BANK = "";
    employees.Add(r);
    const CString text = EmployeeClipboardText("/d/2023.zpf", "03", employees);
    EXPECT_EQ(text, CString("/d/2023.zpf\n03\n0012\n张三\n6222\n7\n李四\n\n"));
    CString path, month;
    CGzMenRecordArray read;
    ASSERT_TRUE(ParseEmployeeClipboard(text, path, month, read));
    EXPECT_EQ(path, CString("/d/2023.zpf"));
    EXPECT_EQ(month, CString("03"));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[1].NA, CString("李四"));

    // Not whole: a triple cut short, bytes after the last line feed, a line
    // feed that is the second byte of a character, no month.
    for (const char* broken : {"/d/2023.zpf\n03\n0012\n张三\n", "/d/2023.zpf\n03\n0012\n张三\n6222\n7",
                               "/d/2023.zpf\n03\n0012\n张三\n6222\xCE\n", "/d/2023.zpf\n", ""}) {
        EXPECT_FALSE(ParseEmployeeClipboard(broken, path, month, read)) << broken;
        EXPECT_TRUE(path.IsEmpty() && month.IsEmpty() && read.GetSize() == 0) << broken;
    }
}

TEST(EmployeeClipboardTest, CodesFitTheCodeLength) {
    EXPECT_EQ(FitEmployeeCode("7", 4), CString("0007"));
    EXPECT_EQ(FitEmployeeCode("123456", 4), CString("3456"));
    EXPECT_EQ(FitEmployeeCode("12", 0), CString("12"));
}

}  // namespace
