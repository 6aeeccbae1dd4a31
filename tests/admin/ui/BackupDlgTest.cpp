// The backup and restore dialog, worked through its own operations.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>
#include <QWidget>

#include "admin/ui/AdminFixture.h"
#include "admin/ui/AppBackupSet.h"
#include "admin/ui/BackupDlg.h"
#include "app/OperationLog.h"
#include "app/QxDataType.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/PathHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "res/BackupResources.h"
#include "support/qt/QtTestUtil.h"

namespace {

// A module whose tables a year file gets too, so that a restore rebuilds them.
class StockModule : public CQxDataType {
public:
    void Register() override {
        m_nModule = 7;
        RegisterDocTemplate(nullptr);
    }
    void UpgradeDatabase(CDaoDatabase* pDatabase) override {
        // Without the test for the table, a second run on a file that already has STOCK would fail
        // at CREATE TABLE.
        if (!TableExists(pDatabase, "STOCK")) pDatabase->Execute("CREATE TABLE STOCK(NO LONG,NA CHAR(20))");
    }
    void GetTableGroups(CLongArray& numbers, CStringArray& titles, CStringArray& tables) override {
        // The three arrays run in parallel: the number, title and table of one group stand at the
        // same index, so each call has to add to all three.
        numbers.Add(1);
        titles.Add("库存");
        tables.Add("STOCK");
    }
};

// Test prompts that run a hook when a message shows the text.
class HookedPrompts : public vxtest::TestPrompts {
public:
    int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) override {
        // The hook runs before the base class handles the message, so before the dialog gets its
        // answer. Whatever the hook changes is already in force when the dialog goes on.
        if (onMessage) onMessage(text);
        return TestPrompts::MessageBox(owner, text, caption, type);
    }
    std::function<void(const CString&)> onMessage;
};

// Gives each test an open year file with one STOCK row, an empty media folder and a parameter
// database. The dialogs are made anew for each run, so what one run leaves to the next is in the
// files and in that database, such as the remembered folder.
class BackupDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        // The module has to be registered before the year file is made: STOCK comes from its
        // UpgradeDatabase, and the INSERT below needs the table.
        app.InitializeDataType(std::make_unique<StockModule>());
        path = vxtest::MakeYearFile(app, folder, 2006);
        // These values are what the tests recognise later: the name goes into the proposed file
        // name, A01 is the identification code written into a set, and 钢材 marks the data as it was
        // at the backup.
        vxtest::ExecuteOn(path, {"UPDATE SYSTAB SET AN='A01',NA='甲公司'", "INSERT INTO STOCK(NO,NA) VALUES(1,'钢材')"});
        ASSERT_TRUE(LogIn(path, "101"));
        db = app.GetCurrentDatabase();
        media = CString(dir.path().c_str()) + "/介质";
        vx::CreateFolderTree(media);
        ASSERT_TRUE(CreateDatabase(app.GetParamDatabase(), CString(dir.path().c_str()) + "/vexlor.PST"));
        // The new parameter database has no tables, and the dialog keeps the folder of the last
        // copy in this one.
        app.GetParamDatabase()->Execute("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))");
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT stopped SetUp, and then the database may not have been
        // opened yet.
        if (app.GetParamDatabase()->IsOpen()) app.GetParamDatabase()->Close();
    }
    // Runs the dialog in the mode; the driver works it and ends it when it stays open.
    INT_PTR Show(int mode, std::function<void(CBackupDlg&)> work) {
        CBackupDlg dlg(mode);
        return RunDialog<CBackupDlg>(dlg, [work](CBackupDlg& d) {
            work(d);
            // A driver may end the dialog itself, as the restore's last step does. Just a dialog
            // still open is cancelled, so the result of DoModal stays the one the driver brought
            // about.
            if (!d.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }
    // Browses to the folder (the folder chooser answered with it).
    void Browse(CBackupDlg& d, const CString& to) {
        // The chooser is modal and runs inside the SendMessage below, so its driver must be queued
        // first. Field 1013 takes the folder.
        prompts.modalDrivers.push_back([to](CDialog& f) {
            f.SetDlgItemText(1013, to);
            f.SendMessage(WM_COMMAND, IDOK);
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_BACKUP_BROWSE);
    }
    static CString OkCaption(CBackupDlg& d) { return d.GetDlgItem(IDOK)->GetWindowText(); }
    static bool Enabled(CBackupDlg& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static std::vector<CString> Sets(CBackupDlg& d) {
        std::vector<CString> sets;
        CComboBox* list = static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_BACKUP_SETS));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetLBText(i, text);
            sets.push_back(text);
        }
        return sets;
    }
    std::vector<CString> Texts() {
        std::vector<CString> texts;
        for (const auto& m : prompts.messages) texts.push_back(m.text);
        return texts;
    }
    // A set of the open year file written with other facts.
    CString SetOfYear(int year, const CString& at) {
        // Starts from the facts of the open file and changes the year alone. The set's rows still
        // come from `db`, so a set "of 2005" differs from a good one in its stated year, not in
        // its data.
        CBackupSetFacts facts = CAppBackupSet::Facts();
        facts.nYear = year;
        CQxMDBBak set(db, facts);
        EXPECT_TRUE(set.Backup(at));
        return at;
    }

    // Holds the time at 5 March 2006, which is why the expected names contain 20060305 on whatever
    // day the tests run.
    vxtest::FixedClock clock{CTime(2006, 3, 5, 10, 0, 0)};
    CString path, media;
    CDaoDatabase* db = nullptr;
};

TEST_F(BackupDlgTest, ProposesADatedNameOfTheEntityAndYear) {
    CBackupDlg dlg(0);
    // The parts are the entity's name from SYSTAB, the clock's date 20060305, the year 2006 of the
    // open file, and the extension zpf turned into "_zpf.bak".
    EXPECT_EQ(dlg.GetProposedName(), "甲公司20060305_2006_zpf.bak");
    // A backup goes from state 0 to 1 once the data is unloaded and to 2 once it is copied. A
    // restore starts at 10 and reaches 11 when the year file has been replaced.
    EXPECT_EQ(dlg.GetState(), 0);
    EXPECT_EQ(CBackupDlg(1).GetState(), 10);
}

TEST_F(BackupDlgTest, UnloadsThenCopiesAndAsksBeforeOverwritingTheSecondCopy) {
    const CString target = media + "/甲公司20060305_2006_zpf.bak";
    Show(0, [&](CBackupDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("数据备份"));
        EXPECT_EQ(OkCaption(d), CString("&S.卸出数据"));
        EXPECT_FALSE(Enabled(d, vxres::IDC_BACKUP_BROWSE));
        EXPECT_FALSE(d.GetDlgItem(vxres::IDC_BACKUP_SETS)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_BACKUP_TARGET)->GetWindowText(), path + ".bak");
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_BACKUP_FOLDER)->GetWindowText(), folder + "/");

        // OK does the next step of the dialog rather than closing it: the first press unloads
        // beside the year file, the second copies to the target, the third would copy again.
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.GetState(), 1);
        EXPECT_TRUE(vx::FileExists(path + ".bak"));
        EXPECT_EQ(OkCaption(d), CString("&S.拷贝"));
        EXPECT_TRUE(Enabled(d, vxres::IDC_BACKUP_BROWSE));
        // Left counts two for each Chinese character: 4 spaces and 9 characters make 4 + 18 = 22.
        // The prompt goes on after that, so just its start is compared.
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_BACKUP_PROMPT)->GetWindowText().Left(22), CString("    已成功地卸出数据！"));
        // The remembered folder's default: the scheduled backup's folder.
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_BACKUP_FOLDER)->GetWindowText(), CYearFileSession::DefaultBackupFolder() + "/");

        Browse(d, media);
        // Browsing replaces the folder and keeps the proposed name, so the target is the chosen
        // folder plus that name.
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_BACKUP_TARGET)->GetWindowText(), target);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(d.GetState(), 2);
        EXPECT_TRUE(vx::FileExists(target));
        EXPECT_TRUE(prompts.messages.empty());

        // The second copy finds the first one in its place. Without an answer set beforehand the
        // question would not be declined.
        prompts.messageAnswers = {IDNO};
        d.SendMessage(WM_COMMAND, IDOK);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, FormatString("“%s”已存在，覆盖它吗？", target.GetString()));
        EXPECT_FALSE(d.IsEnded());
    });
    // The folder is remembered for the next time.
    CSysCsTabRecord record(app.GetParamDatabase());
    // The folder is stored with its trailing slash under group 9006, row 1, and RememberedFolder
    // reads the same text back.
    EXPECT_EQ(record.GetValue(9006, 1), media + "/");
    EXPECT_EQ(CBackupDlg::RememberedFolder(), media + "/");
}

TEST_F(BackupDlgTest, ReturnInTheTargetMovesOnToBrowseWithoutPressingIt) {
    Show(0, [&](CBackupDlg& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        ASSERT_EQ(d.GetState(), 1);
        ASSERT_TRUE(Enabled(d, vxres::IDC_BACKUP_BROWSE));
        QWidget* top = d.GetWidget();
        // Keyboard focus needs an active window; without this wait the focus checks below could
        // fail for reasons outside the dialog.
        vxtest::WaitUntilActive(top);
        d.GotoDlgCtrl(d.GetDlgItem(vxres::IDC_BACKUP_TARGET));
        ASSERT_TRUE(vxtest::WaitUntil([&] { return FocusId() == vxres::IDC_BACKUP_TARGET; }));
        // Taken before the key press, because dialogs opened earlier may already be counted. The
        // test compares against this number and not against zero.
        const size_t dialogs = prompts.modalTemplates.size();
        vxtest::KeyAsTyped(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, "Return");
        EXPECT_TRUE(vxtest::WaitUntil([&] { return FocusId() == vxres::IDC_BACKUP_BROWSE; }));
        // The condition is never true, so this waits out its 100 ms and lets late events arrive.
        // Without it, a chooser opened just after the focus moved would go unnoticed.
        vxtest::WaitUntil([] { return false; }, 100);
        EXPECT_EQ(prompts.modalTemplates.size(), dialogs) << "the folder chooser opened";
        EXPECT_EQ(d.GetState(), 1);
        EXPECT_FALSE(d.IsEnded());
    });
}

TEST_F(BackupDlgTest, TheDefaultFolderIsMadeAtTheFirstCopyAndTheRestoreFindsTheSetThere) {
    const CString fallback = CYearFileSession::DefaultBackupFolder();
    std::filesystem::remove_all(vx::NativePath(fallback));  // as on a new machine
    Show(0, [&](CBackupDlg& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        // Nothing was browsed or typed, so after the unload the target is already the default
        // folder with the proposed name.
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_BACKUP_TARGET)->GetWindowText(), fallback + "/" + d.GetProposedName());
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(d.GetState(), 2);
    });
    // No message here means the missing default folder was made without a question. A missing
    // folder chosen by the user leads to a warning instead, as ACopyToAMissingFolderWarns shows.
    EXPECT_EQ(MessageTexts(), std::vector<CString>{});
    const CString made = fallback + "/甲公司20060305_2006_zpf.bak";
    EXPECT_TRUE(vx::FileExists(made));
    // The restore's chooser opens on that folder and, taken as it is, lists the set.
    Show(1, [&](CBackupDlg& d) {
        // This driver sets no folder and just confirms. That proves the chooser itself starts on
        // the folder of the last copy.
        prompts.modalDrivers.push_back([&](CDialog& f) {
            EXPECT_EQ(f.GetDlgItem(1013)->GetWindowText(), fallback + "/");
            f.SendMessage(WM_COMMAND, IDOK);
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_BACKUP_BROWSE);
        EXPECT_EQ(Sets(d), std::vector<CString>{made});
    });
    EXPECT_EQ(MessageTexts(), std::vector<CString>{});
}

TEST_F(BackupDlgTest, ATypedTargetIsWhereTheCopyGoesAndTheRestoreLooks) {
    vx::CreateFolderTree(media + "/盘二");
    const CString proposed = CBackupDlg(0).GetProposedName();
    struct Case {
        bool beforeUnload;  // typed in place of the unload file, before 卸出数据
        CString typed, expected;
    };
    // A folder gets the proposed name added, with one slash whether or not it was typed with one;
    // a path that names a file is taken as it is. Each case has its own target, so the overwrite
    // question does not come up.
    const Case cases[] = {
        {true, media, media + "/" + proposed},
        {false, media + "/盘二/", media + "/盘二/" + proposed},
        {false, media + "/盘二/我的.zpf.bak", media + "/盘二/我的.zpf.bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.GetString());
        Show(0, [&](CBackupDlg& d) {
            // Text typed before the unload survives it: the first OK still reaches state 1, and
            // the second copies to the typed folder.
            if (c.beforeUnload) d.SetDlgItemText(vxres::IDC_BACKUP_TARGET, c.typed);
            d.SendMessage(WM_COMMAND, IDOK);
            ASSERT_EQ(d.GetState(), 1);
            if (!c.beforeUnload) d.SetDlgItemText(vxres::IDC_BACKUP_TARGET, c.typed);
            d.SendMessage(WM_COMMAND, IDOK);
            EXPECT_EQ(d.GetState(), 2);
            EXPECT_EQ(d.GetDlgItem(vxres::IDC_BACKUP_TARGET)->GetWindowText(), c.expected);
        });
        EXPECT_TRUE(vx::FileExists(c.expected));
        // GetFolderPart gives the folder without its final slash, while the remembered folder has
        // one.
        EXPECT_EQ(CBackupDlg::RememberedFolder(), GetFolderPart(c.expected) + "/");
    }
    EXPECT_EQ(MessageTexts(), std::vector<CString>{});
    // The restore starts where the last copy went.
    Show(1, [&](CBackupDlg& d) {
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_BACKUP_FOLDER)->GetWindowText(), media + "/盘二/");
    });
}

TEST_F(BackupDlgTest, ACopyToAMissingFolderWarns) {
    Show(0, [&](CBackupDlg& d) {
        d.SendMessage(WM_COMMAND, IDOK);
        prompts.messageAnswers = {IDNO};  // the chooser may not create it
        Browse(d, media + "/没有");
        d.SendMessage(WM_COMMAND, IDOK);
        // The copy was not made, so the dialog stays at state 1 and the user can choose another
        // target.
        EXPECT_EQ(d.GetState(), 1);
    });
    ASSERT_FALSE(prompts.messages.empty());
    // The last message is compared because the chooser's own question about creating the folder
    // may come before it.
    EXPECT_EQ(prompts.messages.back().text, FormatString("“%s/没有/”不存在！", media.GetString()));
}

TEST_F(BackupDlgTest, TheSearchListsSetsOfThisYearOnlyAndNeverTheSafetyCopy) {
    vx::CreateFolderTree(media + "/旧");
    // One set lies in a subfolder and one in the folder itself, both with another year, so an
    // empty list cannot come from looking in the wrong depth alone.
    SetOfYear(2005, media + "/旧/甲公司20050305_2005_zpf.bak");
    SetOfYear(2007, media + "/甲公司20070305_2007_zpf.bak");
    Show(1, [&](CBackupDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("数据恢复"));
        EXPECT_FALSE(Enabled(d, IDOK));
        EXPECT_EQ(OkCaption(d), CString("&S.拷贝"));
        Browse(d, media);
        EXPECT_TRUE(Sets(d).empty());
        EXPECT_FALSE(Enabled(d, IDOK));
        // With nothing found, browsing stays possible so that another folder can be tried. Once a
        // set is listed, the button is disabled and OK becomes the restore.
        EXPECT_TRUE(Enabled(d, vxres::IDC_BACKUP_BROWSE));
    });
    EXPECT_TRUE(prompts.messages.empty());

    // The unload set is found; an empty file and the safety copy are not.
    SetOfYear(2006, path + ".bak");
    std::ofstream(vx::NativePath(folder + "/空的.zpf.bak")).flush();
    // Written the same way and for the same year as the unload set above, so its name is what
    // keeps it out of the list.
    SetOfYear(2006, CBackupDlg::SafetyCopyOf(path));
    Show(1, [&](CBackupDlg& d) {
        Browse(d, folder);
        EXPECT_EQ(Sets(d), (std::vector<CString>{path + ".bak"}));
        EXPECT_TRUE(Enabled(d, IDOK));
        EXPECT_FALSE(Enabled(d, vxres::IDC_BACKUP_BROWSE));
        EXPECT_EQ(OkCaption(d), CString("&S.恢复数据"));
        const CString prompt = d.GetDlgItem(vxres::IDC_BACKUP_PROMPT)->GetWindowText();
        // Two for each Chinese character again: 4 spaces and 10 characters make 4 + 20 = 24.
        EXPECT_EQ(prompt.Left(24), CString("    这是一个可用备份件："));
        EXPECT_GE(prompt.Find(FormatString("    原始数据文件名：%s\r\n", path.GetString())), 0);
        EXPECT_GE(prompt.Find("    数据文件的主体：甲公司\r\n"), 0);
    });
}

TEST_F(BackupDlgTest, RestoresFromTheUnloadSetAndAsksToLogInAgain) {
    Show(0, [](CBackupDlg& d) { d.SendMessage(WM_COMMAND, IDOK); });
    // Empties the table after the unload, so the 钢材 read at the end can have come from the set and
    // from nowhere else.
    db->Execute("DELETE FROM STOCK");
    const INT_PTR result = Show(1, [&](CBackupDlg& d) {
        Browse(d, folder);
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(d.GetState(), 11);
        EXPECT_EQ(OkCaption(d), CString("&S.重新注册"));
        // After the replacement the one way on is to log in again: Cancel is disabled, and OK ends
        // the dialog with IDOK.
        EXPECT_FALSE(Enabled(d, IDCANCEL));
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Texts(), (std::vector<CString>{"数据恢复成功！\n  请退出重新注册。"}));
    // The restore closes and replaces the file under this same object, so `db` has to be open
    // again for the caller.
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(QueryText(db, "Select Max(NA) From STOCK"), "钢材");
    // The unload set survives its restore; the safety copy stands beside it.
    EXPECT_TRUE(vx::FileExists(path + ".bak"));
    EXPECT_TRUE(vx::FileExists(CBackupDlg::SafetyCopyOf(path)));
}

TEST_F(BackupDlgTest, AFailedRestorePutsTheSafetyCopyBackAndReopensTheYearFile) {
    Show(0, [](CBackupDlg& d) { d.SendMessage(WM_COMMAND, IDOK); });
    db->Execute("UPDATE STOCK SET NA='铝材'");
    // Another holder of the year file makes the replacement fail; it lets go
    // once the failure is reported, so that the safety copy can go back.
    auto holder = std::make_unique<CDaoDatabase>();
    HookedPrompts hooked;
    // Releasing the holder at this message gives the order the test needs: the replacement has
    // already failed, and putting the safety copy back has not begun.
    hooked.onMessage = [&](const CString& text) {
        if (text == "删除当前数据文件失败！") holder.reset();
    };
    CBackupDlg dlg(1);
    // Show would queue its driver on the fixture's `prompts`. Here both drivers go to `hooked`,
    // the chooser's from inside the dialog's.
    hooked.modalDrivers.push_back([&](CDialog& d) {
        auto& b = dynamic_cast<CBackupDlg&>(d);
        hooked.modalDrivers.push_back([&](CDialog& f) {
            f.SetDlgItemText(1013, folder);
            f.SendMessage(WM_COMMAND, IDOK);
        });
        b.SendMessage(WM_COMMAND, vxres::IDC_BACKUP_BROWSE);
        // Opened after the set is listed and just before the restore, so the search is not
        // disturbed and the replacement meets a file in use.
        ASSERT_TRUE(OpenDatabase(holder.get(), path));
        b.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(b.GetState(), 10);
        b.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    std::vector<CString> texts;
    for (const auto& m : hooked.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<CString>{"删除当前数据文件失败！", "数据恢复失败！\n  系统将试图复原原数据！"}));
    ASSERT_TRUE(db->IsOpen());
    // 铝材 was written after the unload. Reading it here shows the file is the one from before the
    // restore and not the set's, which holds 钢材.
    EXPECT_EQ(QueryText(db, "Select Max(NA) From STOCK"), "铝材");
}

TEST_F(BackupDlgTest, EveryFailedRestoreIsLoggedAlsoWhenTheYearFileWasNotTouched) {
    // Every way a restore stops short of the file, after a restore that touched it.
    app.m_logTask.BeginWork("");
    Show(0, [](CBackupDlg& d) { d.SendMessage(WM_COMMAND, IDOK); });
    // The set was unloaded without this table, so the table counts differ in case 1. At the end
    // its presence shows that none of the three restores replaced the file.
    db->Execute("CREATE TABLE EXTRA(NO LONG)");
    const auto restore = [&](std::function<void()> before) {
        Show(1, [&](CBackupDlg& d) {
            Browse(d, folder);
            // Runs after the set is listed and before OK, so each case changes the files at a
            // moment when the dialog already offers the restore.
            before();
            d.SendMessage(WM_COMMAND, IDOK);
            EXPECT_EQ(d.GetState(), 10);
        });
    };
    // 1. The table count differs and the user answers No.
    prompts.messageAnswers.push_back(IDNO);
    restore([] {});
    // 2. The safety copy cannot be made (a folder stands under its name).
    restore([&] {
        std::filesystem::remove(vx::NativePath(CBackupDlg::SafetyCopyOf(path)));
        // The folder is given a child so that it is not empty and cannot simply be removed to make
        // room for the copy.
        vx::CreateFolderTree(CBackupDlg::SafetyCopyOf(path) + "/x");
    });
    // Clears the way again, so that case 3 fails for the missing set and not for the safety copy.
    std::filesystem::remove_all(vx::NativePath(CBackupDlg::SafetyCopyOf(path)));
    // 3. The set went between the list and the restore.
    restore([&] { std::filesystem::remove(vx::NativePath(path + ".bak")); });
    const std::vector<CString> texts = Texts();
    // Three restores give three messages, so case 2 stopped before the question about the table
    // count: the safety copy is made ahead of that comparison.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？");
    EXPECT_EQ(texts[1].Left(18), "复制当前数据文件：");
    EXPECT_EQ(texts[2], "所选择源文件，不是可用备份件！");
    EXPECT_EQ(LogNotes(23), (std::vector<CString>{"数据恢复失败。", "数据恢复失败。", "数据恢复失败。"}));
    EXPECT_TRUE(TableExists(db, "EXTRA"));
}

// A set whose table head reads otherwise (as a damaged copy can): the bytes
// `from` rewritten as `to`, of the same length, once.
void RewriteTableHead(const CString& set, const std::string& from, const std::string& to) {
    // Equal lengths keep all other bytes of the set where they were, so the damage is limited to
    // the table head.
    ASSERT_EQ(from.size(), to.size());
    std::string bytes;
    {
        // The block closes the input file before the same file is opened for writing and
        // truncated.
        std::ifstream in(vx::NativePath(set), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    // A second match would leave it open which place gets changed. The checks come before the
    // write, so a failed one leaves the set as it was.
    ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    std::ofstream(vx::NativePath(set), std::ios::binary | std::ios::trunc) << bytes;
}

// Starts each test with an unload set already written and a log task begun. A test then damages
// the set or changes the year file, and restores with RestoreAnswering.
class DamagedSetTest : public BackupDlgTest {
protected:
    void SetUp() override {
        BackupDlgTest::SetUp();
        app.m_logTask.BeginWork("");
        Show(0, [](CBackupDlg& d) { vxtest::ClickButton(&d, IDOK); });
        ASSERT_TRUE(vx::FileExists(path + ".bak"));
    }
    // Restores the unload set through the dialog as the user does: 浏览 to its
    // folder, then 恢复数据, the questions answered in order; the state after.
    int RestoreAnswering(std::deque<int> answers) {
        // Stays -1 when an ASSERT leaves the driver early, a value that no test expects as a
        // state.
        int state = -1;
        Show(1, [&](CBackupDlg& d) {
            prompts.modalDrivers.push_back([&](CDialog& f) {
                f.SetDlgItemText(1013, folder);
                vxtest::ClickButton(&f, IDOK);
            });
            vxtest::ClickButton(&d, vxres::IDC_BACKUP_BROWSE);
            ASSERT_EQ(OkCaption(d), CString("&S.恢复数据"));
            // Set after browsing and in place of older answers, so the first one goes to the
            // restore's first question.
            prompts.messageAnswers = answers;
            vxtest::ClickButton(&d, IDOK);
            state = d.GetState();
        });
        return state;
    }
};

TEST_F(DamagedSetTest, ARebuildWithoutTheAdministratorNeverReplacesTheYearFile) {
    // Every operator row of the set fails: its head names a column the file lacks.
    ASSERT_EQ(QueryLong(db, "Select Count(*) From OPR"), 2);
    // NA becomes NX, a column OPR lacks, so the INSERT of each of its two rows fails, among them
    // operator 101.
    RewriteTableHead(path + ".bak", "OPR(OPNO,NA,PSD)", "OPR(OPNO,NX,PSD)");
    db->Execute("UPDATE STOCK SET NA='铝材'");
    // The user agrees to go on without the rows, yet the state stays 10: without operator 101 the
    // rebuilt file is not allowed to replace the year file.
    EXPECT_EQ(RestoreAnswering({IDYES}), 10);
    const std::vector<CString> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Asked once for the table, naming it and the rows that go with it.
    EXPECT_EQ(texts[0].Find("执行下列语句出错：\nInsert Into OPR(OPNO,NX,PSD)Values('101',"), 0) << texts[0];
    const CString tail = "\n备份件中OPR表的2行数据都将不能恢复！\n\t继续吗？";
    // Start and end are compared apart, because the text between them depends on the failing
    // statement and the database's error.
    EXPECT_EQ(texts[0].Right(tail.GetLength()), tail) << texts[0];
    EXPECT_EQ(prompts.messages[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(texts[1], "恢复出的数据中没有系统管理员（101），不能用它替换当前数据文件！\n  当前数据文件未作改动。");
    EXPECT_EQ(prompts.messages[1].type, UINT(MB_ICONERROR));
    EXPECT_EQ(LogNotes(23), std::vector<CString>{"数据恢复失败。"});
    // The year file is the one it was: its operators, and the change made after the backup.
    ASSERT_TRUE(db->IsOpen());
    EXPECT_EQ(QueryLong(db, "Select Count(*) From OPR Where OPNO='101'"), 1);
    EXPECT_EQ(QueryText(db, "Select Max(NA) From STOCK"), "铝材");
    // The set is rebuilt in a work file first. It has to be gone after a refusal as well.
    EXPECT_FALSE(vx::FileExists(RestoreWorkFileOf(path)));
}

TEST_F(DamagedSetTest, ARestoreThatLostRowsSaysWhatAndWhereTheOldFileIs) {
    RewriteTableHead(path + ".bak", "STOCK(NO,NA)", "STOCK(NX,NA)");
    db->Execute("UPDATE STOCK SET NA='铝材'");
    // The same kind of damage as in the OPR test, but operator 101 is restored here, so the
    // replacement goes through and the state is 11.
    EXPECT_EQ(RestoreAnswering({IDYES}), 11);
    const CString safety = CBackupDlg::SafetyCopyOf(path);
    const std::vector<CString> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    const CString tail = "\n备份件中STOCK表的1行数据都将不能恢复！\n\t继续吗？";
    EXPECT_EQ(texts[0].Right(tail.GetLength()), tail) << texts[0];
    EXPECT_EQ(texts[1], "数据恢复不完整！\n  下列数据未能恢复：\n    STOCK表：1行\n  恢复前的数据文件已保存为：\n" + safety +
                            "\n  若要复原原数据，请退出系统后用该文件替换当前数据文件。\n  否则请退出重新注册。");
    EXPECT_EQ(prompts.messages[1].type, UINT(MB_ICONWARNING));
    EXPECT_EQ(LogNotes(23), std::vector<CString>{"数据恢复不完整，未能恢复STOCK表1行。"});
    // The file is the set's, less the lost rows; the safety copy holds what was there.
    ASSERT_TRUE(db->IsOpen());
    // The set's one row was lost, and the 铝材 row went with the replaced file, so the table is
    // empty.
    EXPECT_EQ(QueryLong(db, "Select Count(*) From STOCK"), 0);
    EXPECT_EQ(QueryLong(db, "Select Count(*) From OPR Where OPNO='101'"), 1);
    CDaoDatabase before;
    ASSERT_TRUE(OpenDatabase(&before, safety));
    EXPECT_EQ(QueryText(&before, "Select Max(NA) From STOCK"), "铝材");
    before.Close();
}

TEST_F(DamagedSetTest, ARestoreDeclinedAtTheIdentificationCodeIsNotLogged) {
    // The set was unloaded with A01, so the two identification codes now differ and the restore
    // asks before going on.
    db->Execute("UPDATE SYSTAB SET AN='B02'");
    EXPECT_EQ(RestoreAnswering({IDNO}), 10);
    EXPECT_EQ(Texts(), std::vector<CString>{"当前数据文件的标识码为：“B02”，\n备份件的标识码为：“A01”，\n两者不一致！\n"
                                            "用备份件替换当前数据文件吗？"});
    // A No to this question leaves no log entry, whereas a No to the table count question is
    // logged as a failed restore.
    EXPECT_EQ(LogNotes(23), std::vector<CString>{});
}

TEST_F(BackupDlgTest, AnEmptySetIsNoUsableSet) {
    const CString empty = media + "/甲公司20060305_2006_zpf.bak";
    std::ofstream(vx::NativePath(empty)).flush();
    Show(1, [&](CBackupDlg& d) {
        Browse(d, media);
        EXPECT_TRUE(Sets(d).empty());
        // Chosen all the same (the list filled by hand), it is refused.
        static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_BACKUP_SETS))->AddString(empty);
        static_cast<CComboBox*>(d.GetDlgItem(vxres::IDC_BACKUP_SETS))->SetCurSel(0);
        // No message so far, so those checked after the dialog come from RestoreSelected.
        EXPECT_TRUE(prompts.messages.empty());
        d.RestoreSelected();
        EXPECT_EQ(d.GetState(), 10);
    });
    ASSERT_FALSE(prompts.messages.empty());
    for (const CString& text : Texts()) EXPECT_EQ(text, "所选择源文件，不是可用备份件！");
    EXPECT_EQ(QueryLong(db, "Select Count(*) From STOCK"), 1);
}

}  // namespace
