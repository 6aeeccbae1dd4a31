// The product's log-in on real year files: what the dialog is offered in each
// case, what a log-in leaves in the file and the program, and the scheduled
// backup, under a set clock. The dialog is answered by the test.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>

#include "admin/login/OperatorPassword.h"
#include "admin/ui/login/LogInDlg.h"
#include "app/Rights.h"
#include "app/YearFileFixture.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/FileNames.h"
#include "formula/CaculateChild.h"
#include "main/QxvdApp.h"
#include "platform/base/File.h"
#include "platform/base/FileFind.h"
#include "support/TempDir.h"
#include "support/qt/TestPrompts.h"

namespace {

// The product application, recording an exit instead of ending the test.
class ProductApp : public CQxvdApp {
public:
    // Starts from empty registry trees, so nothing an earlier run stored under them can reach this
    // one. The product names, version texts and modules are set up here because the tests call
    // LogIn directly on the object.
    ProductApp() {
        CRegistryKey().DeleteTree(HKEY_CURRENT_USER, "Software\\DaVediv\\Qxvd");
        CRegistryKey().DeleteTree(HKEY_CURRENT_USER, "Software\\ZuDoro\\25");
        SetProductNames();
        ComposeVersionTexts();
        RegisterModules();
    }
    // Returns to its caller, so LogIn runs on to its own return value after an exit; a test can
    // then check both that value and the recorded codes.
    void ExitProgram(int nCode) override { exitCodes.push_back(nCode); }
    // The main frame's steps, as a frame of 1200 x 900 would take them.
    void RecomposeFrameTitle() override { frameSteps.Add("title"); }
    // The fixed size makes the accepted bar places predictable: a sixth to five sixths of it is
    // 200 to 1000 across and 150 to 750 down.
    BOOL GetFrameClientRect(CRect& rect) override {
        rect = CRect(0, 0, 1200, 900);
        return TRUE;
    }
    void PlaceModuleTabBar(const CSize& size, UINT dock) override {
        frameSteps.Add(FormatString("bar %d %d %u", static_cast<int>(size.cx), static_cast<int>(size.cy), dock));
    }
    void ShowModuleTabBar() override { frameSteps.Add("show"); }
    std::vector<int> exitCodes;
    // One list for all three overrides, so that a test can check the order of the steps as well as
    // their values.
    CStringArray frameSteps;
};

// What the log-in dialog was offered.
struct Offered {
    // Filled while the dialog is still running, so the tests can look at it after LogIn has
    // returned.
    CString file, operatorNo, root;
    COperatorRecord previous;
};

// Each test queues an answer with AnswerDialog before it calls LogIn, because LogIn returns only
// once the dialog has ended. What the dialog held on opening is then in offered, one element for
// each dialog answered.
class LogInTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = CString(dir.path().c_str()) + "/甲公司";
        path = vxtest::MakeYearFile(app, folder, 2006);
        backupFolder = CString(dir.path().c_str()) + "/备份";
        // Mode 1 and period 1 make a weekly backup: nothing after six days, a backup after seven.
        // The folder itself is not made here, which lets a test put a file in its place.
        app.GetYearFileSession().SaveBackupSettings(1, 1, backupFolder);
    }
    // A test whose log-ins are all cancelled may never open the log, hence the check.
    void TearDown() override {
        if (app.m_logDatabase.IsOpen()) app.m_logDatabase.Close();
    }
    // Answers the next log-in dialog: OK with the file and operator (and the
    // offered root), or a cancel when no file is given. Records what it was offered.
    void AnswerDialog(std::optional<CString> file, const CString& operatorNo = CString()) {
        // File and operator are captured by value, since the answer runs later, from inside LogIn,
        // when the arguments of this call are gone.
        prompts.modalDrivers.push_back([this, file, operatorNo](CDialog& d) {
            auto& dlg = dynamic_cast<CLogInDlg&>(d);
            // Must be read before SetFile below, which would replace the offered file and operator
            // with the answer.
            offered.push_back({dlg.GetYearFile().GetFilePath(), dlg.GetOperatorNo(), dlg.GetRootFolder(),
                               dlg.GetPreviousOperator()});
            if (!file) return dlg.EndDialog(IDCANCEL);
            // The choice goes straight into the dialog's year file and EndDialog closes it without
            // passing through the OK button. No password is typed, so LogInAs works for an
            // operator who has one.
            dlg.GetYearFile().SetFile(*file, operatorNo);
            dlg.EndDialog(IDOK);
        });
    }
    BOOL LogInAs(const CString& operatorNo, const CString& given = CString()) {
        AnswerDialog(path, operatorNo);
        return app.LogIn(given);
    }
    CDaoDatabase* Db() { return app.GetCurrentDatabase(); }
    // Reads the value of one SysCsTab row in the current database, so a year file must be open.
    // Unless exactly one row is found the answer is "(none)", which keeps a missing row apart from
    // one with an empty value.
    CString Row(LONG cs, LONG csN) {
        CSysCsTabRecord row;
        return CSysCsTabRecord().Select(cs, csN, row, Db()) == 1 ? row.CsVal : CString("(none)");
    }
    CStringArray Backups() {
        CStringArray names;
        CFileFind find;
        // FindNextFile has to come before GetFileName, and its result tells whether another file
        // follows. The last name is therefore still added in the turn where more becomes FALSE. A
        // folder that does not exist gives an empty list.
        for (BOOL more = find.FindFile(backupFolder + "/*"); more;) {
            more = find.FindNextFile();
            if (!find.IsDots()) names.Add(find.GetFileName());
        }
        return names;
    }

    // Declared before app and so destroyed after it: the program object is gone before its folder
    // is.
    vxtest::TempDir dir;
    ProductApp app;
    // The backup dates and file names expected below are counted from this moment; time moves only
    // when a test adds to it.
    vxtest::FixedClock clock{CTime(2006, 3, 14, 9, 30, 0)};
    vxtest::TestPrompts prompts;
    std::vector<Offered> offered;
    CString folder, path, backupFolder;
};

TEST_F(LogInTest, AFirstStartOffersNothingButTheDefaultRoot) {
    AnswerDialog(std::nullopt);
    EXPECT_FALSE(app.LogIn(""));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].file, "");
    EXPECT_EQ(offered[0].operatorNo, "");
    EXPECT_EQ(offered[0].root, GetDefaultDataFolder());
    EXPECT_EQ(offered[0].previous.m_strNumber, "");
    EXPECT_FALSE(app.GetYearFileSession().GetDatabase()->IsOpen());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LogInTest, ARememberedFileThatIsGoneOffersAnEmptyDialogSilently) {
    // SetUp makes only the file of 2006, so 2005.zpf does not exist. Its operator 102 is dropped
    // along with it, while the remembered root is still offered.
    ASSERT_TRUE(app.GetYearFileSession().SaveLoginSettings(folder + "/2005.zpf", "102", "Qxvd", app.m_strEditionLabel,
                                                           folder, 1, 0));
    AnswerDialog(std::nullopt);
    EXPECT_FALSE(app.LogIn(""));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].file, "");
    EXPECT_EQ(offered[0].operatorNo, "");
    EXPECT_EQ(offered[0].root, folder);
    EXPECT_TRUE(prompts.messages.empty());

    // A remembered file that opens is offered with its operator.
    app.GetYearFileSession().SaveLoginSettings(path, "101", "Qxvd", app.m_strEditionLabel, folder, 1, 0);
    AnswerDialog(std::nullopt);
    EXPECT_FALSE(app.LogIn(""));
    EXPECT_EQ(offered[1].file, path);
    EXPECT_EQ(offered[1].operatorNo, "101");
}

TEST_F(LogInTest, AGivenFileThatCannotOpenShowsItsMessageWithoutTheDialog) {
    // No answer is queued for this call, as the refusal has to come before any dialog.
    EXPECT_FALSE(app.LogIn(folder + "/1989"));
    EXPECT_TRUE(prompts.modalTemplates.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "该文件不存在！");

    // A given file that opens is offered, without an operator.
    AnswerDialog(std::nullopt);
    EXPECT_FALSE(app.LogIn(folder + "/2006.zpf"));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].file, folder + "/2006.zpf");
    EXPECT_EQ(offered[0].operatorNo, "");
    // Nothing was remembered in this test, so the root is not the default one of a first start but
    // the folder the given file stands in.
    EXPECT_EQ(offered[0].root, folder);
}

TEST_F(LogInTest, ALogInLeavesTheFileReadyForWork) {
    // Each statement prepares one repair for the log-in to make: a password in the clear, one
    // stored with a leading backspace character, a month value of six characters instead of eight,
    // and missing version rows.
    vxtest::ExecuteOn(path, {"UPDATE OPR SET PSD='abc' WHERE OPNO='101'",
                             "UPDATE OPR SET PSD='" "\b" "x9' WHERE OPNO='102'",
                             "UPDATE SysCsTab SET CsVal='200601' WHERE Cs=4 AND CsN=3",
                             "DELETE FROM SysCsTab WHERE Cs=9133"});
    ASSERT_TRUE(LogInAs("102"));
    CYearFileSession& file = app.GetYearFileSession();
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(file.GetOperatorNo(), "102");
    EXPECT_EQ(file.GetOperatorName(), "×××");
    EXPECT_TRUE(HasRight("0012"));
    EXPECT_FALSE(HasRight("0001"));

    // No password stays in the clear; each still opens with its password proper.
    QX_Dbset rs(0, 0, 2, Db());
    // The columns of the query are expressions without an alias, so they are bound by the names
    // the engine gives them, numbered from Expr1000 in their order. The names have to be set
    // before Open.
    rs.m_TextName[0] = "Expr1000";
    rs.m_TextName[1] = "Expr1001";
    // The order matters to the checks: 101 with "abc" comes first, then 102 with "x9".
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT RTrim(Opno),RTrim(Psd) FROM Opr ORDER BY Opno");
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_TRUE(IsOperatorPasswordHash(rs.m_Text[1]));
    EXPECT_TRUE(CheckOperatorPassword(rs.m_Text[1], "abc"));
    EXPECT_FALSE(CheckOperatorPassword(rs.m_Text[1], "ABC"));
    rs.MoveNext();
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_TRUE(CheckOperatorPassword(rs.m_Text[1], "x9"));
    rs.Close();

    // Business months rebuilt (one row was not 8 characters), version rows written.
    EXPECT_EQ(QueryLong(Db(), "Select Count(*) From SysCsTab Where CS=4 And Len(RTrim(CsVal))=8"), 13);
    // The rebuilt value is the first day of the third month, not something completed from the
    // stored "200601".
    EXPECT_EQ(Row(4, 3), "20060301");
    EXPECT_EQ(Row(9133, 1), "7   42");
    EXPECT_EQ(Row(9133, 2), "Vexlor财务软件（A4.6.42企业版）");

    // Remembered for the next start, and the work started in the log.
    CString remembered, opno, root;
    int mode = 0, style = 0;
    EXPECT_TRUE(file.LoadLoginSettings(remembered, opno, "Qxvd", app.m_strEditionLabel, root, mode, style));
    EXPECT_EQ(remembered, path);
    EXPECT_EQ(opno, "102");
    EXPECT_EQ(mode, 1);
    CLogEntryArray entries;
    ASSERT_EQ(COperationLog::ReadEntries(1, entries, &app.m_logDatabase), 1);
    EXPECT_EQ(entries[0].sNote, "操作员：×××(102) 开始工作");

    // The next log-in's dialog is given the stored hash, never a password.
    AnswerDialog(std::nullopt);
    // Cancelling still returns TRUE here because a file was already open and stays in use; on a
    // first start the same cancel returns FALSE.
    ASSERT_TRUE(app.LogIn(""));
    EXPECT_EQ(offered.back().previous.m_strNumber, "102");
    EXPECT_TRUE(IsOperatorPasswordHash(offered.back().previous.m_strPassword));
}

TEST_F(LogInTest, FormulasSeeTheLoggedInOperatorAndTheYearFile) {
    ASSERT_TRUE(LogInAs("102"));
    CCaculateChild calc;
    CString result;
    int type = 0;
    // The evaluator is handed neither session nor database; it has to find the logged-in operator
    // and the open file by itself.
    ASSERT_TRUE(calc.Evaluate("co(3, zw())", result, type));
    EXPECT_EQ(result, CString("×××"));
    ASSERT_TRUE(calc.Evaluate("sql(\"Select Count(*) From OPR\", 0, zw())", result, type));
    EXPECT_EQ(result, CString("2"));
}

TEST_F(LogInTest, LetsTheMainFramePlaceAndShowTheModuleBar) {
    ASSERT_TRUE(CreateDatabase(&app.m_paramDatabase, CString(dir.path().c_str()) + "/vexlor.PST"));
    app.m_paramDatabase.Execute("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(200),CsVal CHAR(200))");
    // 300 and 200 lie inside the accepted 200 to 1000 and 150 to 750, so the stored place is
    // expected back unchanged in the "bar" step.
    app.m_paramDatabase.Execute("INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(1201,-1,'','300 200 59421')");
    ASSERT_TRUE(LogInAs("101"));
    ASSERT_EQ(app.frameSteps.GetSize(), 3);
    EXPECT_EQ(app.frameSteps[0], "title");
    EXPECT_EQ(app.frameSteps[1], "bar 300 200 59421");
    EXPECT_EQ(app.frameSteps[2], "show");
    // TearDown closes only the log database, so the test closes this one itself.
    app.m_paramDatabase.Close();
}

TEST_F(LogInTest, KeepsGoodMonthsAndAProductTextInOtherLetterCase) {
    // Eight characters are enough for a month to be kept, even though the fifth is not the first
    // day of the month.
    vxtest::ExecuteOn(path, {"UPDATE SysCsTab SET CsVal='20060305' WHERE Cs=4 AND CsN=3",
                             "INSERT INTO SysCsTab(Cs,CsN,CsNa,CsVal) VALUES(9133,2,'','vexlor财务软件（a4.6.42企业版）')"});
    ASSERT_TRUE(LogInAs("101"));
    EXPECT_EQ(Row(4, 3), "20060305");
    EXPECT_EQ(Row(9133, 2), "vexlor财务软件（a4.6.42企业版）");
    // One row for each of the numbers 1 and 2: the text in other letter case was accepted as it
    // stood and no second copy was added.
    EXPECT_EQ(QueryLong(Db(), "Select Count(*) From SysCsTab Where Cs=9133"), 2);
}

TEST_F(LogInTest, ACancelledChangeOfOperatorKeepsThePreviousFileAndOperator) {
    ASSERT_TRUE(LogInAs("102"));
    AnswerDialog(std::nullopt);
    ASSERT_TRUE(app.LogIn(""));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].file, path);
    EXPECT_EQ(offered[1].operatorNo, "102");
    EXPECT_EQ(offered[1].previous.m_strName, "×××");
    CYearFileSession& file = app.GetYearFileSession();
    EXPECT_TRUE(file.GetDatabase()->IsOpen());
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(file.GetOperatorNo(), "102");
    EXPECT_TRUE(app.exitCodes.empty());

    // Another operator on the same file: the task goes on with the change noted.
    clock.AddSeconds(1);
    ASSERT_TRUE(LogInAs("101"));
    CLogEntryArray entries;
    // The three entries are the start of 102, its end and the start of 101. The cancelled dialog
    // in between left none.
    ASSERT_EQ(COperationLog::ReadEntries(1, entries, &app.m_logDatabase), 3);
    EXPECT_EQ(entries[1].sNote, "操作员：×××(102) 结束工作");
    EXPECT_EQ(entries[2].sNote, "操作员：管理员(101) 开始工作");
}

TEST_F(LogInTest, AFileThatCannotBeReopenedEndsTheProgram) {
    ASSERT_TRUE(LogInAs("102"));
    // After a cancel the previous file has to be opened again, and a read-only file is refused.
    // With no file left to work on, LogIn fails and asks for an exit with code 0.
    chmod(vx::NativePath(path).c_str(), 0444);
    AnswerDialog(std::nullopt);
    EXPECT_FALSE(app.LogIn(""));
    EXPECT_EQ(app.exitCodes, std::vector<int>{0});
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().text, "Vexlor账务数据文件不能是只读文件！");
    chmod(vx::NativePath(path).c_str(), 0644);
}

TEST_F(LogInTest, BacksUpWeeklyAfterTheFirstLogInStartedTheCount) {
    // The slashes in the company name test the backup's file name, which is built from it.
    vxtest::ExecuteOn(path, {"UPDATE SYSTAB SET NA='甲/../公司'"});
    ASSERT_TRUE(LogInAs("101"));  // only records today
    EXPECT_EQ(Row(0, 1), "20060314");
    EXPECT_EQ(Backups().GetSize(), 0);

    // 14 March plus six days is the 20th, one day short of the week, so the recorded date stays as
    // it was.
    clock.AddDays(6);
    AnswerDialog(std::nullopt);
    ASSERT_TRUE(app.LogIn(""));
    EXPECT_EQ(Row(0, 1), "20060314");
    EXPECT_EQ(Backups().GetSize(), 0);
    EXPECT_TRUE(prompts.messages.empty());

    clock.AddDays(1);
    AnswerDialog(std::nullopt);
    ASSERT_TRUE(app.LogIn(""));
    EXPECT_EQ(Row(0, 1), "20060321");
    const CStringArray backups = Backups();
    ASSERT_EQ(backups.GetSize(), 1);
    // The name joins the company with each slash turned into an underscore, the clock's time (14
    // March plus seven days, 09:30:00) and the year file's name with its dot replaced.
    EXPECT_EQ(backups[0], "甲_.._公司20060321093000_2006_zpf.bak");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "按例执行备份成功，备件：\n" + backupFolder + "/" + backups[0]);
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_ICONINFORMATION));

    // A period of 5 backs up at every log-in; mode 0 never.
    app.GetYearFileSession().SaveBackupSettings(1, 5, backupFolder);
    // Backup names carry the time to the second; without this step the new backup would get the
    // name of the one before it.
    clock.AddSeconds(1);
    AnswerDialog(std::nullopt);
    ASSERT_TRUE(app.LogIn(""));
    EXPECT_EQ(Backups().GetSize(), 2);
    app.GetYearFileSession().SaveBackupSettings(0, 5, backupFolder);
    clock.AddSeconds(1);
    AnswerDialog(std::nullopt);
    ASSERT_TRUE(app.LogIn(""));
    EXPECT_EQ(Backups().GetSize(), 2);
}

TEST_F(LogInTest, AFailedBackupKeepsTheDateForTheNextLogIn) {
    ASSERT_TRUE(LogInAs("101"));
    // The backup folder cannot be made: a file stands in its place.
    {
        // The inner block closes the file before the log-in. It can be created because the first
        // log-in only recorded the date and made no backup folder.
        CFile blocker(backupFolder, CFile::modeCreate | CFile::modeWrite);
    }
    clock.AddDays(7);
    AnswerDialog(std::nullopt);
    // A failed backup does not fail the log-in. The recorded date stays at the 14th, so the backup
    // is still due next time.
    ASSERT_TRUE(app.LogIn(""));
    EXPECT_EQ(Row(0, 1), "20060314");
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().text, "按例执行备份失败！");
    EXPECT_EQ(prompts.messages.back().type, static_cast<UINT>(MB_ICONERROR));
}

TEST(ModuleBar, TakesTheStoredPlaceOnlyInsideTheMiddleOfTheWindow) {
    struct Case {
        const char* stored;
        int width, height;
        UINT dock;
    };
    // For this window the accepted area runs from 200 up to but not including 1000 across, and
    // from 150 up to but not including 750 down. One value outside it replaces both by 250 and
    // 150, so "300 750" loses its 300 too, while the dock number is kept. A missing value takes
    // its own default: "400" gives 400 and 150 with dock 59420. A dock of 65535 becomes 59423.
    const Case cases[] = {
        {"1100 300 59420", 250, 150, 59420},  // 1100 is not below five sixths of 1200
        {"300 200 59421", 300, 200, 59421},
        {"200 150 59422", 200, 150, 59422},  // the left and top edges count
        {"199 150 59419", 250, 150, 59419},
        {"300 750 59419", 250, 150, 59419},  // the bottom edge does not
        {"", 250, 150, 59420},
        {"400", 400, 150, 59420},
        {"300 300 65535", 300, 300, 59423},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CSize size;
        // No case expects 0, so a call that left dock untouched would be noticed.
        UINT dock = 0;
        CQxWinApp::ModuleBarPlacement(c.stored, CRect(0, 0, 1200, 900), size, dock);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
        EXPECT_EQ(dock, c.dock);
    }
}

}  // namespace
