// The year-end carry-forward dialog on real year files: the source year file,
// the groups and their images, a run, its log entry and its failures.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "AdminFixture.h"
#include "YearTestModule.h"
#include "admin/ui/YearEndDlg.h"
#include "app/OperationLog.h"
#include "res/ResourceIds.h"
#include "res/YearDialogResources.h"

namespace {

// Each test first calls Open, which makes the other year files, then 2006, and logs in there, so
// 2006 is the target and an earlier file the source. The dialog then runs through Show or DoModal
// and is driven by window messages, as a user would. The registered module records what it is
// asked to copy and can observe or fail a run, while the fixture collects the message boxes.
// Afterwards the tests compare that record, the messages and the rows of the open database.
class YearEndDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        // The application takes ownership of the module; the pointer kept here is for reading its
        // record and setting its hooks.
        module = static_cast<admintest::YearTestModule*>(
            app.InitializeDataType(std::make_unique<admintest::YearTestModule>()));
    }
    // Year files of the years, then the log-in to 2006 with the log on.
    void Open(std::initializer_list<int> others) {
        for (int year : others) vxtest::MakeYearFile(app, folder, year);
        path = vxtest::MakeYearFile(app, folder, 2006);
        // A failed ASSERT leaves this helper alone, not the test that called it.
        ASSERT_TRUE(LogIn(path, "101"));
        app.m_logTask.BeginWork("");
    }
    int Rows(const char* table) {
        return QueryLong(app.GetCurrentDatabase(), FormatString("SELECT COUNT(*) FROM %s", table));
    }
    // Image numbers in row order: 0 for a group not yet holding data in the target year, 1 for one
    // that does.
    static std::vector<int> Images(CYearEndDlg& d) {
        std::vector<int> images;
        for (int i = 0; i < d.m_list.GetItemCount(); ++i) images.push_back(d.m_list.GetItemImage(i));
        return images;
    }
    static void Select(CYearEndDlg& d, int row) { d.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }
    // Runs the dialog; the driver works it and it is closed with 关闭.
    INT_PTR Show(std::function<void(CYearEndDlg&)> work) {
        CYearEndDlg dlg(&app.GetYearFileSession());
        // An ASSERT that fails inside the work returns from that lambda alone, so IDCANCEL is
        // still sent and the modal loop ends. Show therefore yields IDCANCEL after a normal run.
        return RunDialog<CYearEndDlg>(dlg, [work](CYearEndDlg& d) {
            work(d);
            d.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }

    admintest::YearTestModule* module = nullptr;
    CString path;
};

TEST_F(YearEndDlgTest, TheNearestEarlierYearIsTheSourceAndTheGroupsShowWhatTheFileHolds) {
    Open({2003, 2005});
    // One row in WB is enough to give the second group image 1, while CK stays empty and keeps
    // image 0.
    app.GetCurrentDatabase()->Execute("INSERT INTO WB VALUES('USD')", dbFailOnError);
    app.GetCurrentDatabase()->Execute("UPDATE SYSTAB SET NA='乙公司'", dbFailOnError);
    // The UPDATE goes straight to the table, so the session is given the same name separately.
    app.GetYearFileSession().SetSysTabTexts("乙公司", "", "", "");
    EXPECT_EQ(Show([](CYearEndDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("年末转账"));
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_CARRY_SOURCE_YEAR)->GetWindowText(), CString("2005"));
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_CARRY_YEAR)->GetWindowText(), CString("2006"));
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_CARRY_ENTITY)->GetWindowText(), CString("乙公司"));
                  EXPECT_TRUE(d.m_source.IsOpen());
                  // Of 2003 and 2005, the later one is nearer to 2006 and is the file opened.
                  EXPECT_EQ(d.m_source.GetName().Right(8), CString("2005.zpf"));
                  ASSERT_EQ(d.m_list.GetItemCount(), 2);
                  EXPECT_EQ(d.m_list.GetItemText(0, 0), CString("仓库"));
                  EXPECT_EQ(d.m_list.GetItemText(1, 0), CString("外币"));
                  EXPECT_EQ(Images(d), (std::vector<int>{0, 1}));
                  EXPECT_FALSE(d.m_progress.IsWindowVisible());
                  EXPECT_TRUE(d.GetDlgItem(vxres::IDC_CARRY_ARROW)->IsWindowVisible());
              }),
              IDCANCEL);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(YearEndDlgTest, ACarriedGroupTurnsItsImageAndTheRunIsLogged) {
    Open({2003, 2005});
    CString seen;
    // The hook is called in the middle of the copy, the one moment when the busy state can be
    // seen. The status sink is the dialog itself, hence the casts. The text is stored in seen and
    // compared after the dialog has closed.
    module->onStatus = [&seen](CCopyStatusSink* status) {
        seen = dynamic_cast<CYearEndDlg*>(status)->GetDlgItem(vxres::IDC_CARRY_STATUS)->GetWindowText();
        EXPECT_TRUE(dynamic_cast<CYearEndDlg*>(status)->m_progress.IsWindowVisible());
        EXPECT_FALSE(dynamic_cast<CYearEndDlg*>(status)->GetDlgItem(IDOK)->IsWindowEnabled());
    };
    Show([this](CYearEndDlg& d) {
        // With row 0 alone selected, its image goes from 0 to 1 and the second group stays
        // untouched.
        Select(d, 0);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Images(d), (std::vector<int>{1, 0}));
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_FALSE(d.m_progress.IsWindowVisible());
        EXPECT_TRUE(d.GetDlgItem(vxres::IDC_CARRY_ARROW)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_CARRY_STATUS)->GetWindowText(), CString());
        // The bar is hidden again but keeps its position, which shows that the run moved it.
        EXPECT_GT(d.m_progress.GetPos(), 0);
        EXPECT_EQ(MessageTexts(), std::vector<CString>{"结转完毕！"});
        EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK));
    });
    EXPECT_EQ(module->copied, std::vector<CString>{"0/1"});
    EXPECT_EQ(seen, CString("结转第1组"));
    // The note in the carried row names the source year, so the copy did read from the 2005 file.
    EXPECT_EQ(QueryText(app.GetCurrentDatabase(), "SELECT RTrim(NOTE) FROM CK"), CString("2005"));
    EXPECT_EQ(Rows("WB"), 0);
    EXPECT_EQ(LogNotes(6), std::vector<CString>{"转账：2005到2006"});
}

TEST_F(YearEndDlgTest, NothingSelectedCarriesNothing) {
    Open({2005});
    Show([this](CYearEndDlg& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(MessageTexts(), std::vector<CString>{"未选择结转项目！"});
        EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK));
    });
    // The run stops at the message: the module is not called and no log entry is written.
    EXPECT_TRUE(module->copied.empty());
    EXPECT_TRUE(LogNotes(6).empty());
}

TEST_F(YearEndDlgTest, WithoutAYearFileOfTheTenYearsBeforeTheDialogCancelsItself) {
    // The ten years before 2006 are 1996 to 2005. 1995 is one year too old, 2007 is later, and the
    // 2004 file made below does not open.
    Open({1995, 2007});
    std::ofstream(vx::NativePath(folder + "/2004.zpf")) << "no database";  // not a year file
    // DoModal is called directly because the dialog ends by itself, with nothing for a driver to
    // work.
    CYearEndDlg dlg(&app.GetYearFileSession());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(MessageTexts(), std::vector<CString>{"无最近十年内的年度数据文件，无法结转!"});
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(prompts.modalTemplates.empty());
}

TEST_F(YearEndDlgTest, AYearFileThatDoesNotOpenIsPassedOver) {
    Open({2003});
    std::ofstream(vx::NativePath(folder + "/2005.zpf")) << "no database";
    // 2005 would be nearer, but it cannot be opened, so the search goes on back to 2003 without a
    // message.
    Show([](CYearEndDlg& d) { EXPECT_EQ(d.m_strSourceYear, CString("2003")); });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(YearEndDlgTest, AnEngineErrorIsShownTheRunUndoneAndTheDialogRestored) {
    Open({2005});
    module->failGroup = 0;  // the shared group 100
    Show([this](CYearEndDlg& d) {
        Select(d, 0);
        Select(d, 1);
        d.SendMessage(WM_COMMAND, IDOK);
        ASSERT_EQ(prompts.messages.size(), 1u);
        // Find returning 0 means that the text starts with this heading and the title of the
        // failing group; what follows is left open.
        EXPECT_EQ(prompts.messages[0].text.Find("数据结转未能完成！\n“外币”："), 0) << prompts.messages[0].text;
        EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
        // The first group was copied before the second failed. Both images are 0 because the whole
        // run is rolled back, not just the failing group.
        EXPECT_EQ(Images(d), (std::vector<int>{0, 0}));
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_FALSE(d.m_progress.IsWindowVisible());
        EXPECT_TRUE(d.GetDlgItem(vxres::IDC_CARRY_ARROW)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_CARRY_STATUS)->GetWindowText(), CString());
        // The run may be repeated once the fault is gone.
        module->failGroup = -1;
        Select(d, 0);
        Select(d, 1);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(Images(d), (std::vector<int>{1, 1}));
    });
    // The module records a group before it fails, so the failed run and the repeated one each
    // leave two entries.
    EXPECT_EQ(module->copied, (std::vector<CString>{"0/1", "1/0", "0/1", "1/0"}));
    EXPECT_EQ(prompts.messages.back().text, CString("结转完毕！"));
    EXPECT_EQ(LogNotes(6), std::vector<CString>{"转账：2005到2006"});
    // CK was copied twice but holds one row, since the first copy was undone. For the same reason
    // the log has a single entry.
    EXPECT_EQ(Rows("CK"), 1);
}

TEST_F(YearEndDlgTest, TheListMenuCarriesFromTheSelectAllPartOn) {
    Open({2005});
    // The callback checks the menu as it would appear and returns the command to choose. An id of
    // 0 marks the separator between 结转 and the select-all item.
    prompts.menuChoices.push_back([](const std::vector<vxtest::MenuItemSeen>& items) {
        std::vector<CString> texts;
        for (size_t i = 0; i < 4 && i < items.size(); ++i) texts.push_back(items[i].text);
        EXPECT_EQ(texts[0], CString("结转"));
        EXPECT_EQ(items[1].id, 0u);
        EXPECT_EQ(items[2].id, UINT(ID_EDIT_SELECT_ALL));
        return vxres::ID_OPEN;
    });
    Show([](CYearEndDlg& d) {
        // Row 1 is the shared group, recorded as 1/0, so the menu command carries the selected row
        // just as the button does.
        Select(d, 1);
        d.m_list.OnContextMenu(&d.m_list, CPoint(10, 10));
    });
    EXPECT_EQ(module->copied, std::vector<CString>{"1/0"});
    EXPECT_EQ(MessageTexts(), std::vector<CString>{"结转完毕！"});
}

}  // namespace
