// The log-in dialog as the application's log-in uses it: what it is built
// with, and what it answers after OK or a cancel.
#include <gtest/gtest.h>

#include "admin/ui/AdminServices.h"
#include "admin/ui/login/LogInDlg.h"
#include "app/YearFileFixture.h"
#include "support/qt/TestPrompts.h"

namespace {

TEST(LogInDlg, TakesARootThatHoldsTheFileWithoutItsTrailingSlash) {
    vxtest::NamedApp<> app;
    struct Case {
        const char* root;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/数据/", "/数据/甲/2006.zpf", "/数据"},
        {"/数据/", "/其他/乙/2006.zpf", "/其他/乙"},  // the file's folder
        {"/数据", "", "/数据"},
        {"", "", ""},
        {"/数据/", "/2006.zpf", "/"},
        {"/数据/", "2006.zpf", ""},  // a file of the current folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CLogInDlg dlg("102", c.path, c.root, nullptr);
        EXPECT_EQ(dlg.GetRootFolder(), c.expected);
        EXPECT_EQ(dlg.GetYearFile().m_strRootFolder, c.expected);
        EXPECT_EQ(dlg.GetYearFile().GetFilePath(), c.path);
        EXPECT_EQ(dlg.GetYearFile().GetOperatorNo(), "102");
        EXPECT_EQ(dlg.GetOperatorNo(), "102");
        EXPECT_FALSE(dlg.m_bEnterMovesFocus);
    }
}

TEST(LogInDlg, AnswersTheChosenFileOperatorAndRootAfterOk) {
    vxtest::NamedApp<> app;
    vxtest::TestPrompts prompts;
    CAdminServices services;
    prompts.modalDrivers.push_back([](CDialog& d) {
        auto& dlg = dynamic_cast<CLogInDlg&>(d);
        EXPECT_EQ(dlg.GetPreviousOperator().m_strNumber, "101");
        EXPECT_EQ(dlg.GetPreviousOperator().m_strName, "管理员");
        EXPECT_EQ(dlg.GetPreviousOperator().m_strPassword, "$argon2id$x");
        dlg.GetYearFile().SetFile("/账套/乙/2007.zpf", "103");
        dlg.SetRootFolder("/账套/");
        dlg.EndDialog(IDOK);
    });
    CString file = "/账套/甲/2006.zpf", opno = "101", root = "/账套/";
    ASSERT_TRUE(services.RunLogInDialog(file, opno, root, "101", "管理员", "$argon2id$x"));
    EXPECT_EQ(file, "/账套/乙/2007.zpf");
    EXPECT_EQ(opno, "103");
    EXPECT_EQ(root, "/账套");
    ASSERT_EQ(prompts.modalTemplates.size(), 1u);
    EXPECT_EQ(prompts.modalTemplates[0], CLogInDlg::kTemplateId);

    // A cancel changes nothing.
    EXPECT_FALSE(services.RunLogInDialog(file, opno, root, "", "", ""));
    EXPECT_EQ(file, "/账套/乙/2007.zpf");
    EXPECT_EQ(opno, "103");
    EXPECT_EQ(root, "/账套");
}

}  // namespace
