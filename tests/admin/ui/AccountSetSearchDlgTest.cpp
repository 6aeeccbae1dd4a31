// The account-set search: folders with year files on one tree or every drive,
// the years of the folder chosen, and the year file opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "AdminFixture.h"
#include "admin/ui/AccountSetSearchDlg.h"
#include "app/OperationLog.h"
#include "res/AdminResources.h"
#include "support/qt/QtTestUtil.h"

namespace {

// The drives and mounts of the test's own tree.
class TestSearchDlg : public CAccountSetSearchDlg {
public:
    using CAccountSetSearchDlg::CAccountSetSearchDlg;
    std::vector<CString> drives;
    std::vector<vx::MountEntry> mounts;

protected:
    // Hands the dialog the list the test filled in, so an empty location searches those trees and
    // the result does not depend on the machine's own drives.
    std::vector<CString> ListDrives() const override { return drives; }
    std::vector<vx::MountEntry> ReadMounts() const override { return mounts; }
};

// Builds a fresh tree for each test. Of the folders under `root`, the searches expect just 甲 (two
// years) and 乙/子 (an upper-case extension); 丙, 虚 and 链 are each there to be left out for a reason
// of their own.
class AccountSetSearchDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        root = CString(dir.path().c_str()) + "/盘";
        vxtest::MakeYearFile(app, root + "/甲", 2005);
        vxtest::MakeYearFile(app, root + "/甲", 2006);
        vxtest::MakeYearFile(app, root + "/乙/子", "2006.ZPF", 2006);
        vx::CreateFolderTree(root + "/丙");
        // The name fits a year file but the content is plain text, so a search going by names
        // alone would list 丙.
        std::ofstream(vx::NativePath(root + "/丙/2007.zpf")) << "no database";
        vxtest::MakeYearFile(app, root + "/虚", 2001);  // a pseudo file system
        // 外 lies beside `root`, not under it. A search of `root` could reach 丁 through the link
        // alone; the second test names 外 as a drive of its own.
        vxtest::MakeYearFile(app, CString(dir.path().c_str()) + "/外/丁", 2004);
        symlink(vx::NativePath(CString(dir.path().c_str()) + "/外").c_str(), vx::NativePath(root + "/链").c_str());
        dlg.drives = {root};
        vx::MountEntry pseudo;
        // On disk 虚 is an ordinary folder with a real year file. Just this mount entry marks it as
        // a pseudo file system, and without it the folder would be listed.
        pseudo.path = root + "/虚";
        pseudo.type = "proc";
        dlg.mounts = {pseudo};
    }
    static std::vector<CString> Items(const CListBox& list) {
        std::vector<CString> items;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            items.push_back(text);
        }
        return items;
    }
    static CString Selected(const CListBox& list) {
        CString text;
        // With no selection the index is negative and the text stays empty, so a test can compare
        // the result without asking first.
        if (list.GetCurSel() >= 0) list.GetText(list.GetCurSel(), text);
        return text;
    }
    static void Search(CAccountSetSearchDlg& d, const CString& location) {
        d.SetDlgItemText(vxres::IDC_SEARCH_LOCATION, location);
        // The tests read the lists right after this call, so they rely on the search being
        // finished when the command returns.
        d.SendMessage(WM_COMMAND, vxres::IDC_SEARCH_START);
    }
    // Chooses the folder by a click on its item.
    static void Choose(CAccountSetSearchDlg& d, const CString& folder) {
        const auto items = Items(d.m_folderList);
        const auto at = std::find(items.begin(), items.end(), folder);
        // An ASSERT leaves this helper alone, not the test that called it. It also keeps the click
        // below from going to an index one past the last item.
        ASSERT_NE(at, items.end()) << folder;
        ASSERT_TRUE(vxtest::ClickListItem(&d.m_folderList, static_cast<int>(at - items.begin())));
    }

    CString root;
    TestSearchDlg dlg{1};
};

TEST_F(AccountSetSearchDlgTest, FindsEachAccountSetOnceAndOpensItsChosenYear) {
    // The template argument must be written out: the object is a TestSearchDlg while the driver
    // takes its base class, and a lambda gives the compiler no `std::function` type to deduce
    // from.
    EXPECT_EQ(RunDialog<CAccountSetSearchDlg>(dlg, [this](CAccountSetSearchDlg& d) {
                  EXPECT_EQ(d.GetWindowText(), CString("建立新账套"));
                  EXPECT_TRUE(d.GetDlgItem(vxres::IDC_SEARCH_OPEN)->IsWindowEnabled());
                  // The trailing slash stays in the field but is not doubled in the results, which
                  // read `root` + "/甲".
                  Search(d, root + "/");
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_SEARCH_LOCATION)->GetWindowText(), root + "/");
                  EXPECT_TRUE(d.GetDlgItem(vxres::IDC_SEARCH_START)->IsWindowEnabled());
                  EXPECT_TRUE(d.GetDlgItem(IDCANCEL)->IsWindowEnabled());
                  // Not the link, not the pseudo file system, not the file that is no year file.
                  EXPECT_EQ(Items(d.m_folderList), (std::vector<CString>{root + "/甲", root + "/乙/子"}));

                  Choose(d, root + "/甲");
                  EXPECT_EQ(Items(d.m_yearList), (std::vector<CString>{"2005", "2006"}));
                  // Choosing a folder selects its latest year: 2006 out of 2005 and 2006.
                  EXPECT_EQ(Selected(d.m_yearList), CString("2006"));
                  EXPECT_EQ(d.GetDlgItem(vxres::IDC_SEARCH_LOCATION)->GetWindowText(), root + "/甲");

                  d.m_yearList.SetCurSel(-1);
                  d.SendMessage(WM_COMMAND, vxres::IDC_SEARCH_OPEN);  // no year: stays
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_EQ(d.GetResult(), CString());

                  Choose(d, root + "/乙/子");  // the extension in any case
                  EXPECT_EQ(Selected(d.m_yearList), CString("2006"));
                  d.SendMessage(WM_COMMAND, vxres::IDC_SEARCH_OPEN);
              }),
              IDOK);
    EXPECT_EQ(dlg.GetResult(), root + "/乙/子/2006.ZPF");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AccountSetSearchDlgTest, AnEmptyLocationSearchesEveryDriveAndFindsTheOpenFile) {
    const CString outside = CString(dir.path().c_str()) + "/外";
    dlg.drives = {root, outside};
    // Makes 甲/2006.zpf the open file; the search is then expected to select its folder and year
    // without a click.
    ASSERT_TRUE(LogIn(root + "/甲/2006.zpf", "101"));
    app.m_logTask.BeginWork("");
    RunDialog<CAccountSetSearchDlg>(dlg, [&](CAccountSetSearchDlg& d) {
        Search(d, "");
        // Each drive once: the link from the first drive to the second is not followed.
        EXPECT_EQ(Items(d.m_folderList), (std::vector<CString>{root + "/甲", root + "/乙/子", outside + "/丁"}));
        EXPECT_EQ(Selected(d.m_folderList), root + "/甲");
        EXPECT_EQ(Selected(d.m_yearList), CString("2006"));
        // The folder selected by the search is not written into the location; a click on a folder
        // does write it, as the first test shows.
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_SEARCH_LOCATION)->GetWindowText(), CString());
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(dlg.GetResult(), CString());
    CLogEntryArray entries;
    COperationLog::ReadEntries(app.m_logTask.nTask, entries, &app.m_logDatabase);
    ASSERT_GE(entries.GetSize(), 1);
    bool logged = false;
    // Collects over all entries, so the search's entry may stand anywhere among others of the same
    // task.
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) logged |= entries[i].nTaskID == 4 && entries[i].sNote == "搜索账套";
    EXPECT_TRUE(logged);
}

TEST_F(AccountSetSearchDlgTest, WithoutOpenModeNothingIsOpened) {
    // The fixture's dialog is made with 1 and may open a file. With 0 the search and the lists
    // work the same, but the open button is disabled.
    TestSearchDlg viewer(0);
    viewer.drives = dlg.drives;
    EXPECT_EQ(RunDialog<CAccountSetSearchDlg>(viewer, [this](CAccountSetSearchDlg& d) {
                  EXPECT_FALSE(d.GetDlgItem(vxres::IDC_SEARCH_OPEN)->IsWindowEnabled());
                  Search(d, root + "\\甲");  // a backslash reads as "/"
                  EXPECT_EQ(Items(d.m_folderList), std::vector<CString>{root + "/甲"});
                  Choose(d, root + "/甲");
                  // The command is sent straight to the dialog, past the disabled button, so the
                  // handler itself has to refuse it.
                  d.SendMessage(WM_COMMAND, vxres::IDC_SEARCH_OPEN);
                  EXPECT_FALSE(d.IsEnded());
                  d.SendMessage(WM_COMMAND, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(viewer.GetResult(), CString());
}

}  // namespace
