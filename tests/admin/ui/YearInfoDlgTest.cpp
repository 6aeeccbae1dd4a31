// The year file information dialog on a real year file: what it shows, the
// required texts, and what OK writes: SYSTAB, the year file object, the log,
// the log switch and the backup settings.
#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "admin/ui/YearInfoDlg.h"
#include "app/OperationLog.h"
#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "res/YearDialogResources.h"

namespace {

// Runs the dialog against a real year file and drives it from inside with window messages, then
// reads back what it stored in the file, the session object, the log and the parameter database.
// SetUp builds the parameter database and a 2006 year file, fills SYSTAB and only then logs in.
// Show makes a new dialog for each call, so a second Show in one test sees the state the first one
// left in the application. Work that leaves its dialog open is ended with Cancel.
class YearInfoDlgTest : public ::testing::Test, public admintest::AdminFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDatabase(&app.m_paramDatabase, CString(dir.path().c_str()) + "/vexlor.PST"));
        // The log switch is kept as a row of this table. It starts empty, and with no row the
        // dialog shows the log as switched on.
        app.m_paramDatabase.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
        path = vxtest::MakeYearFile(app, folder, 2006);
        // Each column gets a different value, so a dialog field bound to the wrong column shows
        // up. T13 has no field in these tests and serves to prove that OK leaves it alone.
        vxtest::ExecuteOn(path, {"UPDATE SYSTAB SET NA='甲公司',KJ='李四',AN='A01',T1='张三',T13='T13'"});
        ASSERT_TRUE(LogIn(path, "101"));
        app.m_logTask.BeginWork("");
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an assertion in SetUp has failed, so the database
        // may not be open here.
        if (app.m_paramDatabase.IsOpen()) app.m_paramDatabase.Close();
    }
    CYearFileSession& File() { return app.GetYearFileSession(); }
    // The column name is pasted into the SQL, so pass plain column names only. RTrim takes off
    // trailing blanks but keeps leading ones, which the test of OK relies on.
    CString SysTab(const char* column) {
        return QueryText(app.GetCurrentDatabase(), FormatString("SELECT RTrim(%s) FROM SYSTAB", column));
    }
    // Counts the entries logged under task 2, where the dialog writes its change of names. A
    // closed log gives -1, so it cannot pass for an open log with 0 entries.
    int InfoEntries() {
        return app.m_logDatabase.IsOpen()
                   ? QueryLong(&app.m_logDatabase, "SELECT COUNT(*) FROM QxLog WHERE nTaskID=2")
                   : -1;
    }
    // Types the texts and presses OK.
    static void Ok(CYearInfoDlg& d, const char* entity, const char* legal, const char* supervisor) {
        d.SetDlgItemText(vxres::IDC_INFO_ENTITY, entity);
        d.SetDlgItemText(vxres::IDC_INFO_LEGAL, legal);
        d.SetDlgItemText(vxres::IDC_INFO_SUPERVISOR, supervisor);
        // SendMessage returns after the dialog has handled the command, so callers can check the
        // outcome at once. The dialog may still be open, as it is when a text is refused.
        d.SendMessage(WM_COMMAND, IDOK);
    }
    INT_PTR Show(std::function<void(CYearInfoDlg&)> work) {
        CYearInfoDlg dlg(&File());
        return RunDialog<CYearInfoDlg>(dlg, [work](CYearInfoDlg& d) {
            work(d);
            // Without this, work that only looks at the dialog would leave it running.
            if (!d.IsEnded()) d.SendMessage(WM_COMMAND, IDCANCEL);
        });
    }

    CString path;
};

TEST_F(YearInfoDlgTest, ItShowsTheYearFileTheLogSwitchAndTheBackupSettings) {
    Show([this](CYearInfoDlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("年度文件信息"));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_INFO_YEAR)->GetWindowText(), CString("2006"));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_INFO_FILE)->GetWindowText(), File().GetFilePath());
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_INFO_ENTITY)->GetWindowText(), CString("甲公司"));
        // The supervisor comes from SYSTAB.KJ, and the legal representative below from T1.
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_INFO_SUPERVISOR)->GetWindowText(), CString("李四"));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_INFO_CODE)->GetWindowText(), CString("A01"));
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_INFO_LEGAL)->GetWindowText(), CString("张三"));
        EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_INFO_LOG_ON), UINT(BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_INFO_LOG_OFF), UINT(BST_UNCHECKED));
        ASSERT_EQ(d.m_periodList.GetCount(), 3);
        CString text;
        d.m_periodList.GetLBText(2, text);
        EXPECT_EQ(text, CString("每月一次"));
        // Nothing has saved backup settings yet, so the second period, automatic backup and the
        // default folder are the values a new year file starts with.
        EXPECT_EQ(d.m_periodList.GetCurSel(), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_INFO_BACKUP_AUTO), UINT(BST_CHECKED));
        EXPECT_EQ(d.m_strFolder, CYearFileSession::DefaultBackupFolder());
        EXPECT_TRUE(d.m_folderEdit.IsWindowEnabled());
        // The edits refuse what SQL or a path cannot hold.
        EXPECT_FALSE(d.m_entityEdit.IsTextValid("甲'公司"));
        EXPECT_FALSE(d.m_supervisorEdit.IsTextValid("[李]"));
        EXPECT_FALSE(d.m_folderEdit.IsTextValid("/备份/*"));
        EXPECT_EQ(d.m_entityEdit.GetLimitText(), 40u);
        EXPECT_EQ(d.m_legalEdit.GetLimitText(), 8u);
        // 手动 disables the period, the folder and its button.
        d.CheckRadioButton(vxres::IDC_INFO_BACKUP_AUTO, vxres::IDC_INFO_BACKUP_MANUAL, vxres::IDC_INFO_BACKUP_MANUAL);
        // CheckRadioButton only moves the mark. The command has to be sent as a click would send
        // it, or the dialog would not update its controls.
        d.SendMessage(WM_COMMAND, vxres::IDC_INFO_BACKUP_MANUAL);
        EXPECT_FALSE(d.m_periodList.IsWindowEnabled());
        EXPECT_FALSE(d.m_folderEdit.IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(vxres::IDC_INFO_BACKUP_BROWSE)->IsWindowEnabled());
    });
    EXPECT_EQ(SysTab("NA"), CString("甲公司"));
}

TEST_F(YearInfoDlgTest, BlankRequiredTextsAreRefusedWithTheirMessageAndFocus) {
    struct Case {
        const char* entity;
        const char* legal;
        const char* supervisor;
        const char* message;
        int focus;
    };
    // Each case blanks one text and keeps the other two valid, so the message and the focus can
    // only come from that text. Blanks alone count as empty, both one and four of them.
    const Case cases[] = {
        {"", "张三", "李四", "主体名不能为空！", vxres::IDC_INFO_ENTITY},
        {"乙公司", " ", "李四", "法人代表名不能为空！", vxres::IDC_INFO_LEGAL},
        {"乙公司", "张三", "    ", "业务主管名不能为空！", vxres::IDC_INFO_SUPERVISOR},
    };
    Show([this, &cases](CYearInfoDlg& d) {
        for (const Case& c : cases) {
            // All cases run in the same open dialog, so the messages of the case before must go
            // for the count of 1 to hold.
            prompts.messages.clear();
            Ok(d, c.entity, c.legal, c.supervisor);
            EXPECT_FALSE(d.IsEnded());
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text, CString(c.message));
            EXPECT_EQ(prompts.messages[0].type, UINT(MB_OK | MB_ICONERROR));
            EXPECT_EQ(FocusId(), c.focus);
        }
    });
    // Two of the cases typed 乙公司, yet the file still holds the old name: the texts are checked
    // before anything is written. The count of 0 also shows that the log is open, since a closed
    // one would give -1.
    EXPECT_EQ(SysTab("NA"), CString("甲公司"));
    EXPECT_EQ(SysTab("KJ"), CString("李四"));
    EXPECT_EQ(InfoEntries(), 0);
}

TEST_F(YearInfoDlgTest, OkWritesTheTextsTheYearFileObjectTheLogAndTheBackupSettings) {
    EXPECT_EQ(Show([](CYearInfoDlg& d) {
                  // The identification code is the one text here that may be left empty.
                  d.SetDlgItemText(vxres::IDC_INFO_CODE, "");
                  d.CheckRadioButton(vxres::IDC_INFO_BACKUP_AUTO, vxres::IDC_INFO_BACKUP_MANUAL,
                                     vxres::IDC_INFO_BACKUP_MANUAL);
                  // The command for 手动 is not sent, so the period and folder stay enabled and can
                  // be given values that differ from the defaults.
                  d.m_periodList.SetCurSel(2);
                  d.SetDlgItemText(vxres::IDC_INFO_BACKUP_FOLDER, "/备份二");
                  Ok(d, " 乙公司", "王五", "赵六");
              }),
              IDOK);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(SysTab("NA"), CString(" 乙公司"));  // as entered
    EXPECT_EQ(SysTab("KJ"), CString("赵六"));
    EXPECT_EQ(SysTab("T1"), CString("王五"));
    EXPECT_EQ(SysTab("AN"), CString());
    // The open session must follow the file, or the rest of the program would go on showing the
    // old names.
    EXPECT_EQ(File().GetEntityName(), CString(" 乙公司"));
    EXPECT_EQ(File().GetSupervisor(), CString("赵六"));
    EXPECT_EQ(File().GetSysTabT1(), CString("王五"));
    EXPECT_EQ(File().GetIdentificationCode(), CString());
    EXPECT_EQ(File().GetSysTabT13(), CString("T13"));
    // The entry names the entity and the supervisor but not the legal representative, although
    // that changed too. The blank after the colon is the one typed before 乙公司.
    EXPECT_EQ(QueryText(&app.m_logDatabase, "SELECT RTrim(sNote) FROM QxLog WHERE nTaskID=2"),
              CString("修改主体及主管名为： 乙公司 和 赵六"));
    // Starting at -1 shows whether LoadBackupSettings really filled the values in.
    int mode = -1, period = -1;
    CString backupFolder;
    File().LoadBackupSettings(mode, period, backupFolder);
    EXPECT_EQ(mode, 0);  // manual, its period and folder kept all the same
    EXPECT_EQ(period, 2);
    EXPECT_EQ(backupFolder, CString("/备份二"));
}

TEST_F(YearInfoDlgTest, TheLogSwitchOffLeavesItsRowAndOnRemovesIt) {
    Show([](CYearInfoDlg& d) {
        d.CheckRadioButton(vxres::IDC_INFO_LOG_ON, vxres::IDC_INFO_LOG_OFF, vxres::IDC_INFO_LOG_OFF);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_FALSE(app.m_bLogSwitch);
    EXPECT_FALSE(app.m_logDatabase.IsOpen());
    CSysCsTabRecordArray rows;
    // Switching off stores one row with Cs=0, CsN=0 and the value "0".
    ASSERT_EQ(CSysCsTabRecord(&app.m_paramDatabase).SelectList(0, rows), 1);
    EXPECT_EQ(rows[0].CsN, 0);
    EXPECT_EQ(rows[0].CsNa, CString("日志开关"));
    EXPECT_EQ(rows[0].CsVal, CString("0"));

    Show([](CYearInfoDlg& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(vxres::IDC_INFO_LOG_OFF), UINT(BST_CHECKED));
        d.CheckRadioButton(vxres::IDC_INFO_LOG_ON, vxres::IDC_INFO_LOG_OFF, vxres::IDC_INFO_LOG_ON);
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_TRUE(app.m_bLogSwitch);
    EXPECT_TRUE(app.m_logDatabase.IsOpen());
    // The state "on" is stored as the absence of the row, not as a row with "1".
    EXPECT_EQ(QueryLong(&app.m_paramDatabase, "SELECT COUNT(*) FROM SysCsTab WHERE Cs=0 AND CsN=0"), 0);
    // The entry written while switching off is kept, the one while switching on is lost.
    EXPECT_EQ(InfoEntries(), 1);
}

TEST_F(YearInfoDlgTest, TheFolderChooserStartsAtTheBackupFolderAndSetsIt) {
    const CString chosen = CString(dir.path().c_str()) + "/备份三";
    vx::CreateFolderTree(chosen);
    Show([this, chosen](CYearInfoDlg& d) {
        // The driver must be queued before the browse command, because that command opens the
        // chooser and does not return until it has closed.
        prompts.modalDrivers.push_back([chosen](CDialog& f) {
            EXPECT_EQ(f.GetTemplateID(), 804u);
            EXPECT_EQ(f.GetDlgItem(1013)->GetWindowText(), CYearFileSession::DefaultBackupFolder());
            f.SetDlgItemText(1013, chosen);
            f.SendMessage(WM_COMMAND, IDOK);
        });
        d.SendMessage(WM_COMMAND, vxres::IDC_INFO_BACKUP_BROWSE);
        EXPECT_EQ(d.GetDlgItem(vxres::IDC_INFO_BACKUP_FOLDER)->GetWindowText(), chosen);
    });
}

}  // namespace
